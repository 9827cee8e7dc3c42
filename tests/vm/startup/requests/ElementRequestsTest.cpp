// Components ask the machine for an element of the running project by its
// names (the machine's interface, positions 8 and 9).
#include "vm/startup/requests/ElementRequests.h"

#include <gtest/gtest.h>

#include <string>

#include "common/binarystream/BinaryStream.h"
#include "tests/vm/code/project/ProjectFixture.h"
#include "vm/startup/messages/VmMessages.h"

namespace {

constexpr uint32_t kNation = 2;

// The fixture loads one application with one component, and the tests ask the loaded project for
// elements. project_ is built with the inherited environment_ and, being a member, is destroyed
// only after TearDown has run, while the base class still exists.
class ElementRequests : public projecttest::ProjectTest {
 protected:
  // Both containers must be on disk before the load, which reads them. The load reports into a
  // local error, so error_ is still untouched when a test makes its first request.
  void SetUp() override {
    ProjectTest::SetUp();
    InstallVmMessages();
    WriteApplication();
    WriteComponent("App/Comp.kvl");
    CXError error;
    ASSERT_TRUE(project_.bLoadFromFile(u"\\App\\App.kvl", 0, error)) << error.nCode;
  }
  // Undoes SetUp from the last layer to the first: the messages and the module information go
  // before the base fixture takes down its own state.
  void TearDown() override {
    ReleaseVmMessages();
    SetVmModuleInfo(nullptr);
    ProjectTest::TearDown();
  }
  // A null answer means the element was found; a failure answers with the address of error_, which
  // is why the tests compare pointers. error_ is shared by the requests of one test and is not
  // reset here.
  CXError* pRequest(const char16_t* logical, const char16_t* physical, CBinaryStream* part, uint32_t kind) {
    return pRequestElementByNames(&project_, kNation, error_, logical, physical, part, kind, 0);
  }
  // A null pszDebug becomes an empty string, since a std::u16string must not be built from a null
  // pointer.
  std::u16string Details() const { return error_.pszDebug ? error_.pszDebug : u""; }
  CProject project_{environment_, nullptr};
  CXError error_;
};

// The length is passed explicitly because the stream holds plain bytes with no terminating zero to
// rely on.
std::string Text(CBinaryStream& stream) {
  return std::string(reinterpret_cast<const char*>(stream.pData()), stream.nSize());
}

// The name is written in lower case although the other tests spell it FEN_Main, so this also pins
// down that the look-up ignores case.
TEST_F(ElementRequests, TheElementsExecutionPartIsReadIntoTheDestination) {
  for (uint32_t kind : {2u, 0u}) {  // its kind, or any
    CBinaryStream part;
    EXPECT_EQ(pRequest(u"fen_main", nullptr, &part, kind), nullptr) << kind;
    EXPECT_EQ(Text(part), "win") << kind;
    EXPECT_EQ(error_.nCode, 0u) << kind;
  }
}

// The physical name wins when both are given: the second row reports \App\Absent.kcw in the
// message and in the details, not FEN_Absent. With neither name the logical line is kept with
// nothing after it, and the message shows "<>".
TEST_F(ElementRequests, AnElementNoLibraryHoldsIsNotFoundByTheNameGiven) {
  const struct {
    const char16_t* logical;
    const char16_t* physical;
    const char16_t* line;  // the name line of the details
  } rows[] = {
      {u"FEN_Absent", nullptr, u"Nom logique : FEN_Absent"},
      {u"FEN_Absent", u"\\App\\Absent.kcw", u"Nom physique : \\App\\Absent.kcw"},
      {nullptr, nullptr, u"Nom logique : "},
  };
  for (const auto& row : rows) {
    CBinaryStream part;
    EXPECT_EQ(pRequest(row.logical, row.physical, &part, 2), &error_) << Text(part);
    EXPECT_EQ(error_.nCode, uint32_t(kErrExecutionPartNotFound));
    EXPECT_EQ(std::u16string(error_.pszMessage), std::u16string(u"La partie exécution de l'élément <") +
                                                     (row.physical ? row.physical : row.logical ? row.logical : u"") +
                                                     u"> est introuvable.");
    // The last line repeats the kind that was asked for, here 2. The texts are compared whole, so
    // line breaks and missing accents count too.
    EXPECT_EQ(Details(), std::u16string(u"Chargement de la partie execution d'un objet\r\n") + row.line +
                             u"\r\nType cherche : 2");
    EXPECT_EQ(part.nSize(), 0u);
  }
}

// FEN_Main exists and is found with kind 2, so the failure here comes from the kind alone. Its
// code must reach the caller as it is, not be replaced by kErrExecutionPartNotFound.
TEST_F(ElementRequests, TheSearchsOwnFailureIsReportedUnchanged) {
  CBinaryStream part;
  EXPECT_EQ(pRequest(u"FEN_Main", nullptr, &part, 258), &error_) << "a window of another kind";
  EXPECT_EQ(error_.nCode, uint32_t(kErrWrongWindowKind));
}

// A null project is accepted and treated as one that holds nothing. No fixture installs the
// messages here, so only the code is checked, not the text.
TEST(ElementRequestsWithoutProject, NothingIsFound) {
  CXError error;
  CBinaryStream part;
  EXPECT_EQ(pRequestElementByNames(nullptr, kNation, error, u"FEN_Main", nullptr, &part, 2, 0), &error);
  EXPECT_EQ(error.nCode, uint32_t(kErrExecutionPartNotFound));
}

// A logical name "library.element" or "component.element" searches the
// element in the library or component named before the last dot; a prefix
// that names neither keeps the whole name.
TEST_F(ElementRequests, AQualifiedNameIsSearchedInTheLibraryOrComponentItNames) {
  constexpr uint32_t kFound = 0;
  // In "app.kvl.FEN_Main" the cut at the last dot gives "app.kvl" and "FEN_Main"; a cut at the
  // first would look for "kvl.FEN_Main". COL_Comp shows the two failures apart: App does not hold
  // it, so it is not found, while Comp holds it but has nothing to load.
  const struct {
    const char16_t* logical;
    uint32_t kind;
    uint32_t code;  // the component's collection has no part to read
  } rows[] = {
      {u"App.FEN_Main", 2, kFound},
      {u"app.kvl.FEN_Main", 2, kFound},  // a library is also named by its file name
      {u"App.COL_Comp", 7, kErrExecutionPartNotFound},
      {u"Comp.COL_Comp", 7, kErrElementLoad},
      {u"Comp.FEN_Main", 2, kErrExecutionPartNotFound},
      {u"Nobody.FEN_Main", 2, kErrExecutionPartNotFound},
      {u".FEN_Main", 2, kErrExecutionPartNotFound},
      {u"App.", 2, kErrExecutionPartNotFound},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.logical, row.logical + std::char_traits<char16_t>::length(row.logical)));
    // Clears the code of the previous row, so that each row is judged on its own request.
    error_.Reset();
    CBinaryStream part;
    CXError* answer = pRequest(row.logical, nullptr, &part, row.kind);
    EXPECT_EQ(answer == nullptr, row.code == kFound);
    EXPECT_EQ(error_.nCode, row.code);
    const std::u16string details = Details();
    // A load error names the container that holds the element, which shows that the prefix led to
    // the component and not to the application.
    if (row.code == kErrElementLoad) EXPECT_NE(details.find(u"KVL : \\App\\Comp.kvl"), std::u16string::npos);
    if (row.code == kErrExecutionPartNotFound)
      EXPECT_NE(details.find(std::u16string(u"Nom logique : ") + row.logical), std::u16string::npos)
          << "the name as given";
  }
}

// A component with a project of its own, whose library holds a window of
// its own and one named as the application's.
class ElementRequestsOfSubProjects : public ElementRequests {
 protected:
  // Calls the base of the parent fixture directly: the parent's own SetUp would write the plain
  // component and load the project too early. The inherited TearDown still matches, as the
  // messages are installed here as well.
  void SetUp() override {
    projecttest::ProjectTest::SetUp();
    InstallVmMessages();
    fixture::ProjectDescriptionSpec description;
    description.name = u"CompProject";
    fixture::KvlContainer component;
    component.texts[4] = u"10.0";
    // The project description stored as an element is what gives the component a project of its
    // own.
    component.elements.push_back(projecttest::Element(u"CompProject", 4097, fixture::WriteProjectDescription(description)));
    component.elements.push_back(projecttest::Element(u"FEN_Comp", 2, {'c', 'o', 'm'}));
    component.elements.push_back(projecttest::Element(u"FEN_Main", 2, {'s', 'u', 'b'}));
    WriteHost("App/Comp.kvl", fixture::WriteContainer(component));
    WriteApplication();
    CXError error;
    ASSERT_TRUE(project_.bLoadFromFile(u"\\App\\App.kvl", 0, error)) << error.nCode;
    // Guards the premise of the tests: if the component shared project_, its windows would not be
    // reached through a sub-project at all.
    ASSERT_NE(project_.pFindComponentLink(u"Comp")->project, &project_);
  }
};

// A name the project does not find is searched again in its sub-projects;
// what the project finds itself comes first.
TEST_F(ElementRequestsOfSubProjects, ANameTheProjectLacksIsSearchedInItsSubProjects) {
  // FEN_Main is in both libraries: the plain name gives the application's "win", and only the
  // qualified one reaches "sub". FEN_Comp exists in the component alone and is found by the second
  // search.
  const struct {
    const char16_t* logical;
    std::string part;  // empty: not found
  } rows[] = {
      {u"FEN_Comp", "com"},
      {u"FEN_Main", "win"},
      {u"Comp.FEN_Main", "sub"},
      {u"FEN_Absent", ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.logical, row.logical + std::char_traits<char16_t>::length(row.logical)));
    error_.Reset();
    CBinaryStream part;
    CXError* answer = pRequest(row.logical, nullptr, &part, 2);
    EXPECT_EQ(answer == nullptr, !row.part.empty());
    EXPECT_EQ(Text(part), row.part);
    // For FEN_Comp the project's own search misses first, yet the code must end at 0: a miss made
    // good by a sub-project leaves no error behind.
    EXPECT_EQ(error_.nCode, row.part.empty() ? uint32_t(kErrExecutionPartNotFound) : 0u);
    if (row.part.empty()) EXPECT_NE(Details().find(u"Nom logique : FEN_Absent"), std::u16string::npos);
  }
}

}  // namespace
