/*
 * Writes small application and component libraries to the host folder, opens them through CProject
 * and checks the answers to lookups: folder paths, the cipher key, element kinds, qualified names
 * and component information. The files must exist before the project opens them, so the writing
 * comes first in the tests. bLoadFromFile brings the declared component in with the application,
 * while pOpenProjectLibrary leaves it unloaded until pComponentProject asks for it. The component
 * information tests rely on that difference to compare loaded and unloaded answers.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "tests/vm/code/project/ProjectFixture.h"
#include "vm/code/project/ComponentInfo.h"

namespace projecttest {
namespace {

class ProjectServicesTest : public ProjectTest {
 protected:
  // A component with a project of its own: its description (with an
  // element of identifier 0x77) and a class.
  void WriteComponentProject(const std::string& relative, const std::vector<fixture::LibraryListRecord>& uses = {}) {
    fixture::ProjectDescriptionSpec description;
    description.name = u"CompProj";
    fixture::DescriptionElementSpec page;
    page.name = u"PAGE_Inner";
    page.path = u"\\App\\PAGE_Inner.kvw";
    page.kind = 8;
    page.identifier = 0x77;
    description.elements.push_back(page);
    fixture::KvlContainer component;
    // The texts differ so that an answer shows which slot it came from: slot 4 comes back as item
    // 3 of nComponentCommand, slot 6 as its item 4, and slot 9 as number 4 of bComponentInfo2.
    component.texts[4] = u"10.0";
    component.texts[6] = u"9.0";
    component.texts[9] = u"Ninth";
    component.texts[14] = u"Fourteenth";
    component.shortText = u"Short";
    component.numberD = 42;
    component.identity = u"0102030405060708090A0B0C0D0E0F10";
    component.elements.push_back(Element(u"CompProj", 4097, fixture::WriteProjectDescription(description)));
    component.elements.push_back(Element(u"CInner", 4, {7}));
    // Without uses the component carries no library list at all, so it declares no components of
    // its own.
    if (!uses.empty()) component.libraryList = fixture::WriteLibraryList(3, uses);
    WriteHost(relative, fixture::WriteContainer(component));
  }
};

TEST_F(ProjectServicesTest, FolderPathsByNumber) {
  WriteApplication();
  WriteComponent("App/Comp.kvl");
  CProject project(environment_, nullptr);
  CXError error;
  ASSERT_TRUE(project.bLoadFromFile(u"\\App\\App.kvl", 0, error));
  // The run flags and the data folder are part of a case because the same number can give
  // different folders. Number 2 moves from the application's folder to the test-run folder under
  // kRunTest, while 5 stays with the application even then. Number 3 falls back to the
  // application's folder when the data folder is empty.
  struct Case {
    uint32_t folder;
    uint32_t runFlags;
    const char16_t* dataFolder;
    std::u16string expected;
  } cases[] = {
      {2, 0, u"", u"\\App\\f.txt"},
      {2, kRunTest, u"", u"\\Dev\\Run\\f.txt"},  // the test-run folder, separators normalised
      {3, 0, u"\\Data", u"\\Data\\f.txt"},
      {3, 0, u"", u"\\App\\f.txt"},
      {5, kRunTest, u"", u"\\App\\f.txt"},
      {6, 0, u"", u"f.txt"},  // no user data folder: the name stands alone
      {9, 0, u"", u"f.txt"},
  };
  environment_.testRunFolder = u"/Dev/Run";
  for (const Case& c : cases) {
    // The flags change on a project that is already loaded, so a path has to be worked out at the
    // call and not kept from the load.
    environment_.runFlags = c.runFlags;
    project.SetDataFolder(c.dataFolder);
    char16_t buffer[kPathBuffer] = {};
    EXPECT_EQ(std::u16string(project.pszFolderPath(buffer, u"f.txt", c.folder)), c.expected) << c.folder;
  }
}

TEST_F(ProjectServicesTest, TheCipherKeyCarriesTheIdentityTheSerialAndTheDescriptionName) {
  WriteApplication();
  WriteComponent("App/Comp.kvl");
  CProject project(environment_, nullptr);
  CXError error;
  ASSERT_TRUE(project.bLoadFromFile(u"\\App\\App.kvl", 0, error));  // sets the key with the description's name
  char serial[8] = {};
  // The mask leaves at most four hex digits, which fit the buffer with their terminator; %02X pads
  // to at least two. A serial of 0x1A gives the tail "1A|Demo#", 8 characters, and a key of 5 + 32
  // + 8 = 45.
  std::snprintf(serial, sizeof serial, "%02X", project.nSerial() & 0xFFFF);
  const std::u16string key = project.CipherKey();
  const std::u16string tail = std::u16string(serial, serial + std::strlen(serial)) + u"|Demo#";
  EXPECT_EQ(key.size(), 5 + 32 + tail.size());
  EXPECT_EQ(key.substr(5, 32), u"00000000000000000000000000000000");
  // The tail begins at 37, after the 5 leading characters and the 32 of the identity. The leading
  // 5 are counted in the size but their content is not checked.
  EXPECT_EQ(key.substr(37), tail);
}

// A component project's element kind: its description's record first,
// else its libraries', 0 for a name neither holds.
TEST_F(ProjectServicesTest, AComponentAnswersKindsFromItsDescriptionThenItsLibraries) {
  WriteApplication(u"\\App\\CompP.kvl");
  WriteComponentProject("App/CompP.kvl");
  CProject project(environment_, nullptr);
  CXError error;
  ASSERT_TRUE(project.bLoadFromFile(u"\\App\\App.kvl", 0, error)) << error.nCode;
  CProject* component = project.pComponentProject(u"Comp", error);
  ASSERT_NE(component, nullptr);
  struct Case {
    const char16_t* name;
    // CInner is absent from the description, so its kind 4 can only come from the component's
    // library. FEN_Main belongs to the application: a component answers 0 for it and does not
    // search its enclosing project.
    uint32_t kind;
  } const cases[] = {{u"PAGE_Inner", 8}, {u"page_inner", 8}, {u"CInner", 4}, {u"FEN_Main", 0}, {u"", 0}};
  for (const Case& c : cases)
    EXPECT_EQ(component->nFindComponentResource(c.name), c.kind)
        << std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name));
}

TEST_F(ProjectServicesTest, NamesQualifiedByAComponentReachItsProject) {
  WriteApplication(u"\\App\\CompP.kvl");
  WriteComponentProject("App/CompP.kvl");
  CProject project(environment_, nullptr);
  CXError error;
  ASSERT_TRUE(project.bLoadFromFile(u"\\App\\App.kvl", 0, error)) << error.nCode;
  ASSERT_EQ(project.pFindComponentLink(u"Comp")->kind, uint32_t{kLinkExternalProject});

  uint32_t kind = 0;
  // The component's name is matched without regard to case: "comp" reaches the component declared
  // as "Comp".
  EXPECT_TRUE(project.nElementKindByQualifiedName(u"comp.PAGE_Inner", kind, true, error));
  EXPECT_EQ(kind, 8u);  // from the component's description
  EXPECT_TRUE(project.nElementKindByQualifiedName(u"Comp.CInner", kind, false, error));
  EXPECT_EQ(kind, 4u);  // from the component's library
  EXPECT_TRUE(project.nElementKindByQualifiedName(u"FEN_Main", kind, false, error));
  EXPECT_EQ(kind, 2u);
  EXPECT_FALSE(project.nElementKindByQualifiedName(u"Nope.X", kind, true, error));
  EXPECT_EQ(error.nCode, int32_t{kErrComponentNameUnknown});

  // A fresh error object is used because the other one still holds the unknown component's code
  // from the lookup above.
  CXError classError;
  ASSERT_NE(project.pFindClassByQualifiedName(u"cclient", classError), nullptr);
  ASSERT_NE(project.pFindClassByQualifiedName(u"Comp.CInner", classError), nullptr);
  // The answer is the class's own name, without the component's qualifier.
  EXPECT_EQ(*project.pFindClassByQualifiedName(u"Comp.CInner", classError), u"CInner");
  EXPECT_EQ(project.pFindClassByQualifiedName(u"Comp.CMissing", classError), nullptr);
  EXPECT_EQ(classError.nCode, 2411);

  SDescriptionElement* element = nullptr;
  CProject& component = *project.pFindComponentLink(u"Comp")->project;
  // The result is a code and not a truth value: 0 means found and 1 means no element has that
  // identifier.
  EXPECT_EQ(component.nDescriptionElementById(0x77, &element, error), 0);
  EXPECT_EQ(element->name, u"PAGE_Inner");
  EXPECT_EQ(component.nDescriptionElementById(0x78, &element, error), 1);
  EXPECT_TRUE(project.bLoadComponentsRecursively(true, error));
}

TEST_F(ProjectServicesTest, AComponentProjectThatMissesItsOwnComponentNamesIt) {
  WriteApplication(u"\\App\\CompP.kvl");
  fixture::LibraryListRecord sub;
  sub.name = u"Sub";
  sub.path = u"\\App\\Sub.kvl";
  // Sub is declared in the component's library list but no file is written for it. The application
  // still loads; the missing library is reported only when Comp.Sub is asked for, and with a
  // different code from that of an undeclared name.
  WriteComponentProject("App/CompP.kvl", {sub});
  CProject project(environment_, nullptr);
  CXError error;
  ASSERT_TRUE(project.bLoadFromFile(u"\\App\\App.kvl", 0, error)) << error.nCode;
  EXPECT_EQ(project.pComponentProject(u"Comp.Sub", error), nullptr);
  EXPECT_EQ(error.nCode, int32_t{kErrComponentLibraryMissing});
}

TEST_F(ProjectServicesTest, ComponentCommandsAnswerItemsOfLoadedAndUnloadedComponents) {
  WriteApplication(u"\\App\\CompP.kvl");
  WriteComponentProject("App/CompP.kvl");
  struct Item {
    uint32_t number;
    SInfoValue::Type type;
    std::u16string text;
    int64_t value;
  } items[] = {
      {1, SInfoValue::kText, u"\\App\\CompP.kvl", 0},
      {3, SInfoValue::kText, u"10.0", 0},
      {4, SInfoValue::kText, u"9.0", 0},
      {9, SInfoValue::kText, u"Short", 0},
      {11, SInfoValue::kText, u"Comp", 0},
      {12, SInfoValue::kBoolean, u"", 1},
      {13, SInfoValue::kNumber, u"", 42},
      {14, SInfoValue::kBoolean, u"", 0},
      {99, SInfoValue::kNone, u"", 0},  // not handled: unchanged
  };
  // The same table is run against a component that is only declared and against one that is
  // loaded, so the answers must not depend on loading.
  for (bool loaded : {false, true}) {
    CProject project(environment_, nullptr);
    CXError error;
    bool attached = false;
    ASSERT_NE(project.pOpenProjectLibrary(u"\\App\\App.kvl", attached, error), nullptr);
    if (loaded) {
      ASSERT_NE(project.pComponentProject(u"Comp", error), nullptr) << error.nCode;
    }
    for (const Item& item : items) {
      SInfoValue value;
      // Success does not promise a value: item 99 returns true and leaves the type at kNone.
      // Callers have to look at the type.
      ASSERT_TRUE(nComponentCommand(project, u"Comp", u"", item.number, value, error)) << item.number;
      EXPECT_EQ(value.type, item.type) << item.number << " loaded " << loaded;
      if (item.type == SInfoValue::kText) {
        EXPECT_TRUE(bSameText(value.text.c_str(), item.text.c_str())) << item.number;
      } else {
        EXPECT_EQ(value.number, item.value) << item.number;
      }
    }
    SInfoValue undeclared;
    // An undeclared component is a failure with an error, unlike an unknown item number of a
    // declared one.
    EXPECT_FALSE(nComponentCommand(project, u"Nope", u"", 3, undeclared, error));
    EXPECT_EQ(error.nCode, int32_t{kErrComponentNameUnknown});
  }
  CProject project(environment_, nullptr);
  CXError error;
  bool attached = false;
  ASSERT_NE(project.pOpenProjectLibrary(u"\\App\\App.kvl", attached, error), nullptr);
  ASSERT_NE(project.pComponentProject(u"Comp", error), nullptr);
  CProject& component = *project.pFindComponentLink(u"Comp")->project;
  SInfoValue value;
  ASSERT_TRUE(bComponentInfo2(component, 0x87654321, value));
  EXPECT_EQ(value.text, u"0102030405060708090A0B0C0D0E0F10");
  ASSERT_TRUE(bComponentInfo2(component, 16, value));
  EXPECT_EQ(value.text, u"CompProj");
  ASSERT_TRUE(bComponentInfo(component, 10, value));  // command 10 is information: asked directly
  EXPECT_EQ(value.number, 5);
  // The two functions number their items separately: 4 gives "Ninth" here, but "9.0" through
  // nComponentCommand.
  ASSERT_TRUE(bComponentInfo2(component, 4, value));
  EXPECT_EQ(value.text, u"Ninth");
  EXPECT_FALSE(bComponentInfo(project, 1, value));  // the main project has no declaration of its own
}

TEST_F(ProjectServicesTest, InformationGivesTheStatusWithoutLoading) {
  // The declared path has no file behind it, so a status of 1 for Comp can be given only if the
  // command does not need the library.
  WriteApplication(u"\\App\\Missing.kvl");
  CProject project(environment_, nullptr);
  CXError error;
  bool attached = false;
  ASSERT_NE(project.pOpenProjectLibrary(u"\\App\\App.kvl", attached, error), nullptr);
  struct Case {
    const char16_t* name;
    int64_t status;
  } cases[] = {{u"", 5}, {u"Nope", 6}, {u"Comp", 1}};
  for (const Case& c : cases) {
    SInfoValue value;
    CXError commandError;
    // Item 10 reports an undeclared name as status 6 with no error set, whereas item 3 fails for
    // such a name with kErrComponentNameUnknown.
    ASSERT_TRUE(nComponentCommand(project, c.name, u"", 10, value, commandError));
    EXPECT_EQ(value.number, c.status);
    EXPECT_FALSE(commandError.bIsError());
  }
  SInfoValue value;
  EXPECT_TRUE(nComponentCommand(project, u"Comp", u"", 3, value, error));  // missing library: nothing, true
  EXPECT_EQ(value.type, SInfoValue::kNone);
}

}  // namespace
}  // namespace projecttest
