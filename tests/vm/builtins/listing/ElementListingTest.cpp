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

fixture::DescriptionElementSpec Variant(const char16_t* name, uint32_t kind, uint32_t wordE) {
  fixture::DescriptionElementSpec element = Element(name, kind);
  element.wordE = wordE;
  return element;
}

// Windows (kind 2), a class (4), a query (5), a collection of procedures
// (7), a plain file (0), handheld windows (258, 259), reports (65538, one
// of variant 1), a page (3) and its template (21), kinds 65541 and 65542;
// a sub-project with a window and the main project's window again.
fixture::ProjectDescriptionSpec Project() {
  fixture::ProjectDescriptionSpec layout;
  layout.name = u"Demo";
  layout.folder = u"\\App";
  layout.elements = {Element(u"FEN_Main", 2),       Element(u"CLS_Client", 4),     Element(u"REQ_Liste", 5),
                     Element(u"COL_Outils", 7),     Element(u"Notes", 0),          Element(u"FEN_Saisie", 2),
                     Element(u"FEN_Mobile", 258),   Element(u"FEN_Fiche", 259),    Element(u"ETAT_Facture", 65538),
                     Variant(u"ETAT_Vue", 65538, 1), Element(u"PAGE_Accueil", 3), Element(u"MOD_Page", 21),
                     Element(u"ETAT_Modele", 65542), Element(u"ETAT_Source", 65541), Element(u"FEN_Interne", 8)};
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
  std::vector<std::u16string> List(int32_t kinds, const char16_t* prefix = nullptr, int32_t runMode = 0) {
    const SElementListingRequest request{kinds, prefix, runMode};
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

TEST_F(ElementListingTest, ListsTheKindsTheirFlagsSelectInTheListingsOrder) {
  const Names windows = {u"FEN_Main", u"FEN_Saisie", u"FEN_Sub"};  // FEN_Main of the sub-project not repeated
  const Names reports = {u"ETAT_Facture", u"ETAT_Vue"};  // every variant
  const Names all = {u"FEN_Main", u"FEN_Saisie", u"FEN_Sub", u"FEN_Interne", u"ETAT_Facture", u"ETAT_Vue",
                     u"ETAT_Modele", u"ETAT_Source", u"PAGE_Accueil", u"MOD_Page", u"REQ_Liste"};
  struct Case {
    int32_t kinds;
    int32_t runMode;
    Names expected;
  } cases[] = {
      {0x2, 0, windows},
      {0x20, 0, {u"FEN_Interne"}},
      {0x100, 0, {}},
      {0x10, 0, reports},
      {0x80, 0, {u"ETAT_Vue"}},  // the reports of variant 1 alone
      {0x90, 0, reports},        // once
      {0x40, 0, {u"ETAT_Modele"}},
      {0x200, 0, {u"ETAT_Source"}},
      {0x4, 0, {u"PAGE_Accueil"}},
      {0x400, 0, {u"MOD_Page"}},
      {0x8, 0, {u"REQ_Liste"}},
      {0x8 | 0x2, 0, {u"FEN_Main", u"FEN_Saisie", u"FEN_Sub", u"REQ_Liste"}},  // the table's order
      // The handheld platform's windows; none without a user interface.
      {0x2, 6, {u"FEN_Mobile"}},
      {0x20, 6, {u"FEN_Fiche"}},
      {0x12, 30, reports},
      {0, 0, {}},
      // A value with no flag of 0x7FE asks for every kind of 0x77E; -130 too.
      {1, 0, all},
      {1 << 12, 0, all},
      {0x77E, 0, all},
      {-130, 0, all},
  };
  for (const Case& c : cases) EXPECT_EQ(List(c.kinds, nullptr, c.runMode), c.expected) << "kinds " << c.kinds;
}

TEST_F(ElementListingTest, WritesThePrefixAndADotBeforeEachName) {
  EXPECT_EQ(List(0x8, u"Projet"), Names{u"Projet.REQ_Liste"});
  EXPECT_EQ(List(0x8, u""), Names{u"REQ_Liste"});
}

TEST_F(ElementListingTest, ReadsNothingBeforeAListingAndPastItsEnd) {
  EXPECT_EQ(std::u16string(pNextElementName(*m_object, &m_project, nullptr)), u"");
  const SElementListingRequest request{0x8, nullptr};
  EXPECT_EQ(std::u16string(pNextElementName(*m_object, &m_project, &request)), u"REQ_Liste");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(std::u16string(pNextElementName(*m_object, &m_project, nullptr)), u"");
}

TEST_F(ElementListingTest, ANewListingReplacesTheOldOne) {
  const SElementListingRequest windows{0x2, nullptr};
  EXPECT_EQ(std::u16string(pNextElementName(*m_object, &m_project, &windows)), u"FEN_Main");
  EXPECT_EQ(List(0x80), Names{u"ETAT_Vue"});
  const SElementListingRequest none{0x10, nullptr};
  EXPECT_EQ(std::u16string(pNextElementName(*m_object, nullptr, &none)), u"") << "no project: an empty listing";
}

}  // namespace
