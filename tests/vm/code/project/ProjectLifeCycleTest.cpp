// The project's life cycle with its component links: the links' steps by
// kind, the end notice, cached objects, checkers, error codes, the open
// request of a library, the first instance, the test run's information of
// internal components and the keys of an external component's project.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/binarystream/BinaryStream.h"
#include "vm/code/containers/SharedLibraryContainer.h"
#include "vm/code/project/ComponentInfo.h"
#include "tests/vm/code/project/ProjectFixture.h"

namespace projecttest {
namespace {

using Runs = std::vector<std::string>;

fixture::KvlElement Qualified(fixture::KvlElement element, const std::u16string& qualifier) {
  element.qualifier = qualifier;
  return element;
}

class Observer : public IProjectObserver {
 public:
  bool bProjectStarted(CProject&, CXError&) noexcept override { return true; }
  void ProjectReleased(CProject&) noexcept override { ++releases; }
  void VisitStaticData(CProject&, IStaticDataVisitor&) noexcept override {}
  int releases = 0;
};

class Cached : public ICachedObject {
 public:
  void Release() noexcept override { ++releases; }
  int releases = 0;
};

class Checker : public IProjectChecker {
 public:
  bool bCheck(CProject& project, bool projectFileNamed, CXError& error) noexcept override {
    asked.push_back(project.Name());
    named = projectFileNamed;
    if (!refuse) return true;
    error.SetError(VmModuleInfo(), 1139, project.Name().c_str());
    return false;
  }
  std::vector<std::u16string> asked;
  bool named = false;
  bool refuse = false;
};

// An application whose description holds an internal component with a
// project of its own (A), one with an analysis of its own in the library of
// the application (Own, component flag set) and one without the flag (Plain).
class ProjectLifeCycleTest : public ProjectTest {
 protected:
  void SetUp() override {
    ProjectTest::SetUp();
    fixture::ProjectDescriptionSpec description;
    description.name = u"Demo";
    description.folder = u"\\App";
    description.components = {{u"A", 0, {}}, {u"Own", 1, {}, u"", u"Own.wdd"}, {u"Plain", 0, {}, u"", u"Plain.wdd"}};
    fixture::KvlContainer app;
    app.elements.push_back(Element(u"Demo", 4097, fixture::WriteProjectDescription(description)));
    app.elements.push_back(Element(u"CMain", 4, {1}));
    app.elements.push_back(Qualified(Element(u"CInA", 4, {1}), u"A"));
    app.elements.push_back(Qualified(Element(u"COwn", 4, {1}), u"Own"));
    app.elements.push_back(Qualified(Element(u"CPlain", 4, {1}), u"Plain"));
    app.elements.push_back(Qualified(Element(u"COL_Own", 7, {}, CollectionCode(u"COL_Own", 0x600)), u"Own"));
    WriteHost("App/App.kvl", fixture::WriteContainer(app));
  }
  CProject project{environment_, nullptr};
};

TEST_F(ProjectLifeCycleTest, EachLinkKindTakesItsStepsOnce) {
  CXError error;
  ASSERT_TRUE(project.bLoadFromFile(u"\\App\\App.kvl", 0, error)) << error.nCode;
  CProjectComponentLink* a = project.pFindComponentLink(u"A");
  CProjectComponentLink* own = project.pFindComponentLink(u"Own");
  CProjectComponentLink* plain = project.pFindComponentLink(u"Plain");
  ASSERT_TRUE(a && own && plain);
  EXPECT_EQ(own->kind, uint32_t{kLinkInternalLibrary});
  EXPECT_EQ(plain->kind, uint32_t{kLinkInternalOwnLibrary});
  // Components without a project of their own bring their qualified
  // classes and collections into the application's project.
  std::vector<std::u16string> classes = project.Classes();
  std::sort(classes.begin(), classes.end());
  EXPECT_EQ(classes, (std::vector<std::u16string>{u"CMain", u"COwn", u"CPlain"}));
  EXPECT_NE(project.pFindCollection(u"COL_Own"), nullptr);
  EXPECT_EQ(a->project->Classes(), std::vector<std::u16string>{u"CInA"});
  // Every link made with the library heard that it was loaded.
  EXPECT_TRUE(a->loaded && own->loaded && plain->loaded);

  runtime_.runs.clear();
  ASSERT_TRUE(project.bStartProject(error));
  // Only the component with a project of its own has start steps of its own.
  EXPECT_EQ(std::count(runtime_.runs.begin(), runtime_.runs.end(), "init"), 2);
  EXPECT_EQ(std::count(runtime_.runs.begin(), runtime_.runs.end(), "class/CInA"), 1);
}

TEST_F(ProjectLifeCycleTest, TheEndNoticeDestroysAnInternalComponentsProject) {
  CXError error;
  ASSERT_TRUE(project.bLoadFromFile(u"\\App\\App.kvl", 0, error));
  Observer observer;
  project.pFindComponentLink(u"A")->project->SetObserver(&observer);
  // The link's state holds its texts and its project's state.
  CBinaryStream state;
  EXPECT_EQ(project.pFindComponentLink(u"A")->nSaveState(state, error), 0);
  EXPECT_GT(state.nSize(), fixture::StringRecord(u"A").size() * 2 + 4);
  project.ReleaseProject();
  EXPECT_EQ(observer.releases, 1);
  EXPECT_TRUE(project.LoadedLinks().empty());
  EXPECT_TRUE(project.Classes().empty());
}

TEST_F(ProjectLifeCycleTest, CachedObjectsAreReleasedWhenTheProjectEnds) {
  Cached first, second, replaced;
  project.SetCachedObject(0, &replaced);
  project.SetCachedObject(0, &first);
  project.SetCachedObject(7, &second);
  project.SetCachedObject(8, &second);  // no such place
  EXPECT_EQ(replaced.releases, 1);
  project.EndProject();
  EXPECT_EQ(first.releases, 1);
  EXPECT_EQ(second.releases, 1);
  project.EndProject();
  EXPECT_EQ(first.releases, 1);
}

// A counted member takes a reference on its new object and gives back the
// one it held; setting the same object again keeps one reference.
TEST(CountedMember, TakesTheNewObjectAndReleasesTheOld) {
  struct SCounted {
    int refs = 1;
    void AddRef() noexcept { ++refs; }
    void Release() noexcept { --refs; }
  } first, second;
  SCounted* member = nullptr;
  CProject::SetCountedMember(member, &first);
  EXPECT_EQ(member, &first);
  EXPECT_EQ(first.refs, 2);
  CProject::SetCountedMember(member, &first);
  EXPECT_EQ(first.refs, 2);
  CProject::SetCountedMember(member, &second);
  EXPECT_EQ(first.refs, 1);
  EXPECT_EQ(second.refs, 2);
  CProject::SetCountedMember<SCounted>(member, nullptr);
  EXPECT_EQ(member, nullptr);
  EXPECT_EQ(second.refs, 1);
}

TEST_F(ProjectLifeCycleTest, ErrorCodesComeFromTheOwnTableThenTheComponents) {
  CXError error;
  ASSERT_TRUE(project.bLoadFromFile(u"\\App\\App.kvl", 0, error));
  CProject& inner = *project.pFindComponentLink(u"A")->project;
  project.AddErrorCode(70, 7);
  inner.AddErrorCode(80, 8);
  EXPECT_EQ(project.nErrorOfCode(70), 7u);
  EXPECT_EQ(project.nErrorOfCode(80), 8u);  // a component project's answer
  EXPECT_EQ(project.nErrorOfCode(90), 0u);
  EXPECT_EQ(inner.nErrorOfCode(70), 7u);  // an internal component asks its enclosing project
}

TEST_F(ProjectLifeCycleTest, TheOpenRequestOfALibraryAnswersThroughItsContainer) {
  CXError error;
  ASSERT_TRUE(project.bLoadFromFile(u"\\App\\App.kvl", 0, error));
  CProjectLibrary& library = *project.pLibraryAt(0);
  std::u16string path;
  CElementRequest request;
  InitElementRequest(request, nullptr, 0);
  request.logicalName = u"CMain";
  request.kind = kKindClass;
  EXPECT_EQ(project.nRequestFromLibrary(library, &path, request, error), kLookupFound);
  EXPECT_EQ(path, u"\\App\\App.kvl");
  EXPECT_EQ(request.whereFound, uint32_t{kFoundInLibrary});
  request.logicalName = u"Missing";
  EXPECT_EQ(project.nRequestFromLibrary(library, nullptr, request, error), kLookupFailed);
}

class StartUp : public IFirstInstanceHost {
 public:
  void ApplyWindowSettings(const void*, void*) noexcept override { steps.push_back("settings"); }
  bool bRegisterInstance(void*, CXError&) noexcept override {
    steps.push_back("register");
    return registers;
  }
  std::u16string PathOfName(const std::u16string& name) noexcept override { return u"\\App\\" + name; }
  bool bOpenPath(CProject&, const std::u16string& path, CXError&) noexcept override {
    steps.push_back("open " + std::string(path.begin(), path.end()));
    return true;
  }
  Runs steps;
  bool registers = true;
};

TEST_F(ProjectLifeCycleTest, TheFirstInstanceTakesItsSettingsRegistersAndOpens) {
  CXError error;
  EXPECT_FALSE(project.bStartFirstInstance(nullptr, nullptr, u"FEN_Main", error));  // no start-up road
  StartUp host;
  environment_.firstInstanceHost = &host;
  const int description = 0;
  EXPECT_TRUE(project.bStartFirstInstance(&description, nullptr, u"FEN_Main", error));
  EXPECT_EQ(host.steps, (Runs{"settings", "register", "open \\App\\FEN_Main"}));
  host.steps.clear();
  EXPECT_TRUE(project.bStartFirstInstance(nullptr, nullptr, u"", error));
  EXPECT_EQ(host.steps, Runs{"register"});
  host.registers = false;
  EXPECT_FALSE(project.bStartFirstInstance(nullptr, nullptr, u"FEN_Main", error));
}

// An internal component without a library copies the application's type
// records, takes its test-run information and joins the virtual machine's
// list of test-run component projects.
TEST_F(ProjectLifeCycleTest, AnInternalComponentWithoutALibraryTakesTheTestRun) {
  environment_.runFlags = kRunTest;
  environment_.testRunFile.projectFile = u"\\Dev\\Demo.kvp";
  environment_.keepsTestRunComponents = true;
  fixture::ProjectDescriptionSpec spec;
  spec.name = u"Demo";
  spec.components = {{u"A", 0, {}}};
  fixture::DescriptionFileSpec file;
  file.path = u"\\App\\Ext.kvl";
  file.name = u"Ext";
  spec.files = {file};
  const Bytes bytes = fixture::WriteProjectDescription(spec);
  CProjectDescription description;
  CXError error;
  ASSERT_TRUE(description.bReadFromPart(bytes.data(), static_cast<uint32_t>(bytes.size()), error));
  {
    CProject test(environment_, nullptr);
    ASSERT_TRUE(test.bMakeInternalComponents(description, nullptr, error));
    CProject& inner = *test.pFindComponentLink(u"A")->project;
    EXPECT_EQ(inner.TestRunFile().projectFile, u"\\Dev\\Demo.kvp");
    EXPECT_EQ(inner.MainCodeSource()->pRecords != nullptr, true);
    EXPECT_EQ(environment_.testRunComponentProjects, std::vector<CProject*>{&inner});
    // In a test run the description's external components are declared.
    EXPECT_NE(test.pFindComponentDeclaration(u"Ext"), nullptr);
  }
  EXPECT_TRUE(environment_.testRunComponentProjects.empty());  // it left the list with its project
  environment_.runFlags = 0;
  CProject plain(environment_, nullptr);
  ASSERT_TRUE(plain.bMakeInternalComponents(description, nullptr, error));
  EXPECT_EQ(plain.pFindComponentDeclaration(u"Ext"), nullptr);
}

// An external component with a project of its own: the application's
// checkers are asked before it attaches, its description stream gets the
// second key, and its information items name its description.
class ExternalProjectTest : public ProjectTest {
 protected:
  void SetUp() override {
    ProjectTest::SetUp();
    fixture::ProjectDescriptionSpec description;
    description.name = u"CompProject";
    fixture::KvlContainer component;
    component.texts[4] = u"10.0";
    component.elements.push_back(Element(u"CompProject", 4097, fixture::WriteProjectDescription(description)));
    component.elements.back().path = u"C:\\Src\\CompProject.kvp";
    WriteHost("App/Comp.kvl", fixture::WriteContainer(component));
    WriteApplication();
  }
};

TEST_F(ExternalProjectTest, TheApplicationsCheckersDecide) {
  Checker checker;
  checker.refuse = true;
  CProject project(environment_, nullptr);
  project.AddChecker(&checker);
  CXError error;
  EXPECT_FALSE(project.bLoadFromFile(u"\\App\\App.kvl", 0, error));
  EXPECT_EQ(checker.asked, std::vector<std::u16string>{u"Comp"});
  EXPECT_FALSE(checker.named);
  EXPECT_EQ(project.pFindComponentLink(u"Comp"), nullptr);

  checker.refuse = false;
  CProject accepted(environment_, nullptr);
  accepted.AddChecker(&checker);
  ASSERT_TRUE(accepted.bLoadFromFile(u"\\App\\App.kvl", 0, error)) << error.nCode;
  CProject* component = accepted.pFindComponentLink(u"Comp")->project;
  ASSERT_NE(component, nullptr);
  SInfoValue value;
  ASSERT_TRUE(bComponentInfo2(*component, 3, value));
  EXPECT_EQ(value.text, u"CompProject");  // the file name of the description's path
}

TEST_F(ExternalProjectTest, AnEncipheredDescriptionStreamGetsTheSecondKey) {
  CBinaryStream plain;
  environment_.descriptionStream = &plain;
  CProject first(environment_, nullptr);
  CXError error;
  ASSERT_TRUE(first.bLoadFromFile(u"\\App\\App.kvl", 0, error));
  EXPECT_EQ(plain.nCipherMode(), 0u);  // a plain stream is left as it is

  auto keyAfterLoad = [&] {
    CBinaryStream stream;
    stream.Init(1, 1, 0, 0, nullptr);
    stream.SetPassword(u"before");
    std::vector<uint8_t> before(stream.pKey(), stream.pKey() + CBinaryStream::kKeySize);
    environment_.descriptionStream = &stream;
    CProject project(environment_, nullptr);
    CXError loadError;
    EXPECT_TRUE(project.bLoadFromFile(u"\\App\\App.kvl", 0, loadError));
    std::vector<uint8_t> after(stream.pKey(), stream.pKey() + CBinaryStream::kKeySize);
    EXPECT_NE(after, before);
    environment_.descriptionStream = nullptr;
    return after;
  };
  // Built from the component's name, versions and identity: the same each time.
  EXPECT_EQ(keyAfterLoad(), keyAfterLoad());
}

}  // namespace
}  // namespace projecttest
