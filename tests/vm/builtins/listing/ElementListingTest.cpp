// The listing of the project's element names: the kinds asked, the
// prefix, the sub-projects' elements, the order of the names and the
// calls that read past the end or before any listing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/errors/CXError.h"
#include "tools/fixturekit/DescriptionWriter.h"
#include "vm/builtins/library/VMLibraryObject.h"
#include "vm/builtins/listing/ElementListing.h"
#include "vm/code/project/ProjectDescription.h"

namespace {

struct Released {
  void operator()(CVMLibraryObject* object) const { object->Release(); }
};
using Object = std::unique_ptr<CVMLibraryObject, Released>;

fixture::DescriptionElementSpec Element(const char16_t* name, uint32_t kind) {
  fixture::DescriptionElementSpec element;
  element.name = name;
  element.path = std::u16string(u"\\App\\") + name;
  element.kind = kind;
  return element;
}

// Windows (kind 2), a class (4), a report (5), a collection of
// procedures (7), a plain file (0); a sub-project with a window and the
// main project's window again.
fixture::ProjectDescriptionSpec Project() {
  fixture::ProjectDescriptionSpec layout;
  layout.name = u"Demo";
  layout.folder = u"\\App";
  layout.elements = {Element(u"FEN_Main", 2), Element(u"CLS_Client", 4), Element(u"ETAT_Liste", 5),
                     Element(u"COL_Outils", 7), Element(u"Notes", 0), Element(u"FEN_Saisie", 2)};
  fixture::DescriptionComponentSpec sub{u"Sub", 0, {Element(u"FEN_Sub", 2), Element(u"fen_main", 2)}, u"Sub", u""};
  layout.components = {sub};
  return layout;
}

class ElementListingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CXError error;
    const fixture::Bytes stored = fixture::WriteProjectDescription(Project());
    ASSERT_TRUE(m_project.bReadFromPart(stored.data(), static_cast<uint32_t>(stored.size()), error));
    ASSERT_NE(m_object, nullptr);
  }

  // Every name of a listing started with the request.
  std::vector<std::u16string> List(int32_t kinds, const char16_t* prefix = nullptr) {
    const SElementListingRequest request{kinds, prefix};
    std::vector<std::u16string> names;
    for (const char16_t* name = pNextElementName(*m_object, &m_project, &request); *name;
         name = pNextElementName(*m_object, &m_project, nullptr))
      names.emplace_back(name);
    return names;
  }

  CProjectDescription m_project;
  Object m_object{pNewVMLibraryObject()};
};

using Names = std::vector<std::u16string>;

TEST_F(ElementListingTest, ListsTheKindsAskedByTheirBits) {
  struct Case {
    int32_t kinds;
    Names expected;
  } cases[] = {
      {1 << 2, {u"FEN_Main", u"FEN_Saisie", u"FEN_Sub"}},  // the sub-project's copy of FEN_Main is not repeated
      {1 << 4, {u"CLS_Client"}},
      {(1 << 4) | (1 << 5), {u"CLS_Client", u"ETAT_Liste"}},
      {1 << 7, {u"COL_Outils"}},
      {1 << 3, {}},
      {0, {}},
      // Without a bit of kinds 1-10 every kind but 0 and 7 is added.
      {1, {u"Notes", u"FEN_Main", u"FEN_Saisie", u"FEN_Sub", u"CLS_Client", u"ETAT_Liste"}},
      {1 << 12, {u"FEN_Main", u"FEN_Saisie", u"FEN_Sub", u"CLS_Client", u"ETAT_Liste"}},
      {0x77E, {u"FEN_Main", u"FEN_Saisie", u"FEN_Sub", u"CLS_Client", u"ETAT_Liste"}},
      {-130, {u"FEN_Main", u"FEN_Saisie", u"FEN_Sub", u"CLS_Client", u"ETAT_Liste"}},
  };
  for (const Case& c : cases) EXPECT_EQ(List(c.kinds), c.expected) << "kinds " << c.kinds;
}

TEST_F(ElementListingTest, WritesThePrefixAndADotBeforeEachName) {
  EXPECT_EQ(List(1 << 4, u"Projet"), Names{u"Projet.CLS_Client"});
  EXPECT_EQ(List(1 << 4, u""), Names{u"CLS_Client"});
}

TEST_F(ElementListingTest, ReadsNothingBeforeAListingAndPastItsEnd) {
  EXPECT_EQ(std::u16string(pNextElementName(*m_object, &m_project, nullptr)), u"");
  const SElementListingRequest request{1 << 4, nullptr};
  EXPECT_EQ(std::u16string(pNextElementName(*m_object, &m_project, &request)), u"CLS_Client");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(std::u16string(pNextElementName(*m_object, &m_project, nullptr)), u"");
}

TEST_F(ElementListingTest, ANewListingReplacesTheOldOne) {
  const SElementListingRequest windows{1 << 2, nullptr};
  EXPECT_EQ(std::u16string(pNextElementName(*m_object, &m_project, &windows)), u"FEN_Main");
  EXPECT_EQ(List(1 << 5), Names{u"ETAT_Liste"});
  const SElementListingRequest none{1 << 5, nullptr};
  EXPECT_EQ(std::u16string(pNextElementName(*m_object, nullptr, &none)), u"") << "no project: an empty listing";
}

}  // namespace
