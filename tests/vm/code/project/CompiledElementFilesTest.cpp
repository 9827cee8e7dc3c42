// Elements of a test run taken from their compiled element files: beside
// their sources, placed in the project description's folder, the special
// kinds from the test run's project file, and the cache of their code.
#include <gtest/gtest.h>

#include "tests/common/errors/TestMessages.h"
#include "tests/vm/code/project/ProjectFixture.h"

namespace projecttest {
namespace {

// The length comes from nSize(), so a zero byte inside a part doesn't cut the text short.
std::string Text(const CBinaryStream& stream) {
  return std::string(reinterpret_cast<const char*>(stream.pData()), stream.nSize());
}

// A compiled window: its execution part and the code of a collection as
// its code part (the code's object identifier tells two writes apart).
Bytes CompiledWindow(const std::string& execution, uint64_t codeObject = 0x300) {
  // The execution text becomes part 1 byte for byte, which is why a test can compare what a lookup
  // delivers with the string it passed here. Part 4 reaches the project's code store instead,
  // where the object identifier serves as the key of its entries.
  Bytes part(execution.begin(), execution.end());
  return fixture::WriteElementFile(0x10002, {{1, part}, {4, CollectionDirectory(u"FEN_X", codeObject)}});
}

// The application of a test run: its description lives in \Dev (the
// development environment's project folder), its library in \App.
class CompiledElementFilesTest : public ProjectTest {
 protected:
  // gtest constructs the fixture, and with it the project member, before it calls SetUp. The run
  // flags set here still count because the project consults the environment it was built with when
  // it loads and looks things up. Nothing is loaded yet: a test first writes its files or changes
  // the environment, then calls Load().
  void SetUp() override {
    ProjectTest::SetUp();
    environment_.runFlags = kRunTest;
    fixture::ProjectDescriptionSpec description;
    description.name = u"Demo";
    description.folder = u"\\Dev";
    fixture::DescriptionElementSpec window;
    window.name = u"FEN_Main";
    window.path = u"\\Dev\\FEN_Main.kvw";
    window.kind = 2;
    description.elements.push_back(window);
    fixture::DescriptionComponentSpec component;
    component.name = u"Comp1";
    // Copied from the window above, so the kind stays 2 and only name and path tell the two apart.
    // One belongs to the project itself and the other to Comp1, which is what the link lookups
    // need.
    fixture::DescriptionElementSpec inComponent = window;
    inComponent.name = u"FEN_Comp";
    inComponent.path = u"\\Dev\\FEN_Comp.kvw";
    component.elements.push_back(inComponent);
    description.components.push_back(component);
    WriteDescription(description);
  }

  // Writes App.kvl anew with this description as its element. A test that needs another
  // description calls it again before Load(), replacing the one from SetUp.
  void WriteDescription(const fixture::ProjectDescriptionSpec& description) {
    fixture::KvlContainer app;
    app.elements.push_back(Element(u"Demo", 4097, fixture::WriteProjectDescription(description)));
    WriteHost("App/App.kvl", fixture::WriteContainer(app));
  }

  // A failed ASSERT here leaves this helper only; the calling test goes on and then fails in its
  // own checks.
  void Load() {
    CXError error;
    ASSERT_TRUE(project.bLoadFromFile(u"\\App\\App.kvl", 0, error)) << error.nCode;
  }

  struct Found {
    int32_t answer;
    std::string part;
    std::u16string path;
  };
  // Runs one lookup with the project's own link and returns copies of what it delivered, so the
  // request and its targets can end here. An empty logical name makes the test depend on the
  // physical name, and the other way round. The error is dropped: tests that care for its code
  // call the project directly.
  Found Find(const std::u16string& logicalName, const std::u16string& physicalName, uint32_t kind) {
    CBinaryStream part;
    std::u16string path;
    CElementRequest request;
    InitElementRequest(request, nullptr, 0);
    request.logicalName = logicalName;
    request.physicalName = physicalName;
    request.kind = kind;
    request.target = &part;
    request.foundPath = &path;
    CXError error;
    const int32_t answer = project.nLoadProjectElement(request, &project.OwnLink(), error);
    // Taken whatever the answer is, so a later Find replaces what an earlier one left here. A test
    // that compares two code sources has to copy the first one in between.
    last = request.codeSource;
    return {answer, Text(part), path};
  }

  // Members of the derived fixture go before those of its base, so the project is destroyed while
  // environment_ still exists. The code source kept in last is released before the project.
  CProject project{environment_, nullptr};
  std::shared_ptr<CCodeSource> last;
};

// Both files exist and hold different texts. Getting "exe" shows that the part comes from the
// compiled file, whose name is the source's whole name with .kcw added, not with .kvw replaced.
TEST_F(CompiledElementFilesTest, AnElementWhoseSourceLiesBesideItsCompiledFileLoads) {
  WriteText("Dev/FEN_Main.kvw", "the window's source");
  WriteHost("Dev/FEN_Main.kvw.kcw", CompiledWindow("exe"));
  Load();
  const Found found = Find(u"FEN_Main", u"", 2);
  ASSERT_EQ(found.answer, kLookupFound);
  EXPECT_EQ(found.part, "exe");
  EXPECT_EQ(found.path, u"\\Dev\\FEN_Main.kvw.kcw");
  EXPECT_TRUE(last);
}

TEST_F(CompiledElementFilesTest, ACompiledFileWrittenAgainGivesNewCode) {
  WriteHost("Dev/FEN_Main.kvw.kcw", CompiledWindow("exe"));
  Load();
  ASSERT_EQ(Find(u"FEN_Main", u"", 2).answer, kLookupFound);
  // Holding the first source keeps it alive to the end of the test. Its address therefore can't be
  // reused by the new source, and the comparison of pointers below is meaningful. It also means
  // that the entry of 0x300 leaves the store although somebody still holds the old source.
  const std::shared_ptr<CCodeSource> first = last;
  ASSERT_EQ(Find(u"FEN_Main", u"", 2).answer, kLookupFound);
  EXPECT_EQ(last, first);  // the same file: the code read before
  WriteHost("Dev/FEN_Main.kvw.kcw", CompiledWindow("newer execution part", 0x301));
  const Found found = Find(u"FEN_Main", u"", 2);
  ASSERT_EQ(found.answer, kLookupFound);
  EXPECT_EQ(found.part, "newer execution part");
  EXPECT_NE(last, first);
  EXPECT_TRUE(project.CodeStore().pFindEntry(0x301, 0, 0xB0000));
  EXPECT_FALSE(project.CodeStore().pFindEntry(0x300, 0, 0xB0000));  // the old code's buffer is freed
}

TEST_F(CompiledElementFilesTest, AnElementOfAComponentDescriptionNamesItsLink) {
  Load();
  SDescriptionElement* element = nullptr;
  CProjectComponentLink* link = nullptr;
  CXError error;
  // Answer 3 stands for an element found in a component's description while asking with the
  // project's link; the reverse direction below gives 4. In both cases the link handed over is
  // that of the element's owner, not the one asked with.
  EXPECT_EQ(project.nDescriptionElementByName(u"FEN_Comp", &element, &project.OwnLink(), &link, error), 3);
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(element->name, u"FEN_Comp");
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link, project.pFindComponentLink(u"Comp1"));
  // Asked with the component's link, an element of the project itself
  // hands the project's own link over.
  link = nullptr;
  EXPECT_EQ(project.nDescriptionElementByName(u"FEN_Main", &element, project.pFindComponentLink(u"Comp1"), &link,
                                              error),
            4);
  EXPECT_EQ(link, &project.OwnLink());
}

TEST_F(CompiledElementFilesTest, PhysicalNamesArePlacedInTheDescriptionsFolder) {
  WriteHost("Dev/Sub/FEN_R.kvw.kcw", CompiledWindow("r"));
  Load();
  struct Case {
    std::u16string name;
    int32_t answer;
  } cases[] = {
      {u"Sub\\FEN_R.kvw", kLookupFound},
      {u"\\Sub\\FEN_R.kvw", kLookupFound},  // a leading backslash is not doubled
      {u"Sub\\FEN_R", kLookupFound},        // the source extension put on
      {u"Sub\\FEN_R.txt", kLookupFound},    // the extension replaced
      {u".\\Sub\\FEN_R.kvw", kLookupFound},  // resolved against the folder
      {u"Other\\FEN_R.kvw", kLookupNotHere},
  };
  for (const Case& c : cases) {
    const Found found = Find(u"", c.name, 2);
    // The names are plain ASCII, so narrowing each char16_t to a char gives a readable label.
    EXPECT_EQ(found.answer, c.answer) << std::string(c.name.begin(), c.name.end());
    // Every accepted spelling must end at the same file. For example, Sub\FEN_R.txt becomes
    // Sub\FEN_R.kvw, is placed under \Dev and gets .kcw added.
    if (c.answer == kLookupFound) EXPECT_EQ(found.path, u"\\Dev\\Sub\\FEN_R.kvw.kcw");
  }
}

TEST_F(CompiledElementFilesTest, OutsideATestRunTheDescriptionsFolderIsNotAsked) {
  // Cleared before Load(). The file and the name are ones that the test above finds, so the run
  // flags alone make the difference.
  environment_.runFlags = 0;
  WriteHost("Dev/Sub/FEN_R.kvw.kcw", CompiledWindow("r"));
  Load();
  EXPECT_EQ(Find(u"", u"Sub\\FEN_R.kvw", 2).answer, kLookupNotHere);
}

TEST_F(CompiledElementFilesTest, PlainFilesAreLookedForInTheDescriptionsFolderToo) {
  WriteText("Dev/Data/notes.txt", "in the folder");
  WriteText("Dev/only.txt", "by its file name");
  WriteText("Up/up.txt", "resolved");
  Load();
  struct Case {
    std::u16string name;
    std::string content;
  } cases[] = {
      {u"Data\\notes.txt", "in the folder"},
      {u"Elsewhere\\only.txt", "by its file name"},
      {u"..\\Up\\up.txt", "resolved"},
  };
  for (const Case& c : cases) {
    const Found found = Find(u"", c.name, kKindPlainFile);
    EXPECT_EQ(found.answer, kLookupFound) << std::string(c.name.begin(), c.name.end());
    EXPECT_EQ(found.part, c.content);
  }
  EXPECT_EQ(Find(u"", u"Data\\missing.txt", kKindPlainFile).answer, kLookupNotHere);
}

TEST_F(CompiledElementFilesTest, KindsNineAndTenAreParts15And16OfTheProjectFile) {
  environment_.testRunFile.projectFile = u"\\Dev\\Demo.kvp";
  // Seventeen entries make 16 the last valid index. The parts before 15 stay empty and only keep
  // the positions right, since these two kinds are found by position. No name is given in the
  // lookups: the kind alone selects the part.
  std::vector<fixture::ElementFilePart> parts(17);
  parts[15] = {5, {'n', 'i', 'n', 'e'}};
  parts[16] = {6, {'t', 'e', 'n'}};
  WriteHost("Dev/Demo.kvp.kcp", fixture::WriteElementFile(4097, parts));
  Load();
  EXPECT_EQ(Find(u"", u"", kKindSpecial9).part, "nine");
  const Found ten = Find(u"", u"", kKindSpecial10);
  EXPECT_EQ(ten.answer, kLookupFound);
  EXPECT_EQ(ten.part, "ten");
}

// An element that the description's configuration leaves out fails with
// 1126, naming the configuration the description was built for.
TEST_F(CompiledElementFilesTest, AnElementOutsideTheConfigurationFailsWith1126) {
  testmessages::ScopedVmModule vm;
  // The message number is the error code plus 30000. Insert 1 receives the element's name and
  // insert 2 the configuration's, which the expected text below depends on.
  testmessages::Set(31126, "%1!s! hors de %2!s!");
  fixture::ProjectDescriptionSpec description;
  description.name = u"Demo";
  description.folder = u"\\Dev";
  fixture::DescriptionElementSpec window;
  window.name = u"FEN_Phone";
  window.path = u"\\Dev\\FEN_Phone.kvw";
  window.kind = 2;
  window.identifier = 0x77;
  window.wordF = 0;
  description.elements.push_back(window);
  fixture::ConfigurationSpec android;
  android.name = u"Android 480x800";
  description.configurations = {android};
  WriteDescription(description);
  // The compiled file is there, so the failure can't come from a missing file.
  WriteHost("Dev/FEN_Phone.kvw.kcw", CompiledWindow("exe"));
  Load();
  for (bool byName : {true, false}) {
    // A new error for each round, so the lookup by identifier can't pass on the message left by
    // the lookup by name.
    CXError error;
    SDescriptionElement* element = nullptr;
    const int32_t answer = byName ? project.nDescriptionElementByName(u"FEN_Phone", &element, &project.OwnLink(),
                                                                       nullptr, error)
                                  : project.nDescriptionElementById(0x77, &element, error);
    EXPECT_EQ(answer, kLookupFailed);
    EXPECT_EQ(error.nCode, 1126);
    EXPECT_EQ(std::u16string(error.pszMessage ? error.pszMessage : u""), u"FEN_Phone hors de Android 480x800");
  }
  // The lookup stops there instead of going on to the libraries.
  EXPECT_EQ(Find(u"FEN_Phone", u"", 2).answer, kLookupFailed);
}

}  // namespace
}  // namespace projecttest
