/*
 * Checks how a project judges, loads, shares and releases the components its application declares.
 * Most tests write an application and a component library, then either open the application's
 * library alone, which leaves the component unloaded and lets its status be asked for, or load the
 * whole application, which loads the declared components too. Settings and observers are reached
 * through the fixture's environment, which outlives the projects made in a test. A test that puts
 * the address of a local object there therefore has to take it out again before that object goes.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/vm/code/project/ProjectFixture.h"

namespace projecttest {
namespace {

TEST_F(ProjectTest, VersionsAreComparedWithDigitRunsAsNumbers) {
  // Each case gives the library's version, the version the application declares and the oldest one
  // the library accepts. With 10.0 against 9.5 the runs 10 and 9 are compared as numbers, so the
  // library is newer, although as text "10" would sort before "9". In the same way 10.10 is newer
  // than 10.9. An empty declared or oldest version sets no limit.
  struct Case {
    const char16_t* library;
    const char16_t* declared;
    const char16_t* oldest;
    int32_t status;
    int32_t error;
  } cases[] = {
      {u"10.0", u"9.5", u"9.0", 4, 0},
      {u"10.0", u"8.0", u"9.0", 3, kErrDeclaredTooOld},
      {u"9.0", u"9.5", u"9.0", 2, kErrLibraryOlder},
      {u"10.10", u"10.9", u"", 4, 0},
      {u"10.0", u"", u"", 4, 0},
  };
  for (const Case& c : cases) {
    WriteApplication(u"\\App\\Comp.kvl", c.declared);
    WriteComponent("App/Comp.kvl", c.library, c.oldest);
    CProject project(environment_, nullptr);
    CXError error;
    bool attached = false;
    // Opens the library without loading components. After a full load the check would answer 5,
    // already loaded, and not the outcome of the comparison.
    ASSERT_NE(project.pOpenProjectLibrary(u"\\App\\App.kvl", attached, error), nullptr);
    EXPECT_EQ(project.nCheckComponent(u"Comp", u"", error), c.status) << std::string(c.library, c.library + 1);
    EXPECT_EQ(error.nCode, c.error);
  }
}

// The first argument is the oldest version accepted, the second the declared one. Equal versions
// are compatible, and an empty text on either side passes. For 10.10 and 10.9 the first runs are
// equal and 9 is less than 10, so the declared version is too old.
TEST(ComponentVersionsTest, TheDeclaredVersionMustReachTheOldestAccepted) {
  EXPECT_EQ(nCompareComponentVersions(u"9.0", u"9.5"), kVersionsCompatible);
  EXPECT_EQ(nCompareComponentVersions(u"9.0", u"9.0"), kVersionsCompatible);
  EXPECT_EQ(nCompareComponentVersions(u"9.0", u"8.0"), kVersionDeclaredTooOld);
  EXPECT_EQ(nCompareComponentVersions(u"10.10", u"10.9"), kVersionDeclaredTooOld);
  EXPECT_EQ(nCompareComponentVersions(u"", u"1.0"), kVersionsCompatible);
  EXPECT_EQ(nCompareComponentVersions(u"9.0", u""), kVersionsCompatible);
}

// The groupware component is ready when its link exists (by run mode) and
// the components it declares load.
TEST_F(ProjectTest, TheGroupwareComponentIsReadyWhenLinkedAndLoadable) {
  WriteApplication();
  CProject project(environment_, nullptr);
  CXError error;
  bool attached = false;
  ASSERT_NE(project.pOpenProjectLibrary(u"\\App\\App.kvl", attached, error), nullptr);
  EXPECT_FALSE(project.bGroupwareComponentReady(error));  // no link
  // The project's list holds the bare address of this local, which is destroyed before the
  // project. It is taken out of the list at the end for that reason.
  CProjectComponentLink groupware;
  groupware.name = u"kvzrm";
  groupware.project = &project;
  project.KnownLinks().push_back(&groupware);
  EXPECT_FALSE(project.bGroupwareComponentReady(error));  // its declared component is missing
  WriteComponent("App/Comp.kvl");
  // The error still holds the failure of the call before; without the reset it would carry over
  // into the successful one.
  error.Reset();
  EXPECT_TRUE(project.bGroupwareComponentReady(error)) << error.nCode;
  environment_.runMode = 30;  // the web mode asks for another link
  EXPECT_FALSE(project.bGroupwareComponentReady(error));
  environment_.runMode = 0;
  std::erase(project.KnownLinks(), &groupware);
}

TEST_F(ProjectTest, AComponentThatFailsItsVersionCheckStopsTheLoad) {
  // The application asks for 11.0 while the library written next has the helper's usual version,
  // 10.0. The check happens inside the load, so one unsuitable component makes the whole
  // application fail.
  WriteApplication(u"\\App\\Comp.kvl", u"11.0");
  WriteComponent("App/Comp.kvl");
  CProject project(environment_, nullptr);
  CXError error;
  EXPECT_FALSE(project.bLoadFromFile(u"\\App\\App.kvl", 0, error));
  EXPECT_EQ(error.nCode, int32_t{kErrLibraryOlder});
}

TEST_F(ProjectTest, TheLocationFileMovesTheComponentWithinTheApplication) {
  // No library is written to \Elsewhere, so the load succeeds only if Comp.ini is followed. The
  // folder it names is joined with the library's file name, and the declaration itself then holds
  // the new path.
  WriteApplication(u"\\Elsewhere\\Comp.kvl");
  WriteComponent("App/Libs/Comp.kvl");
  WriteText("App/Comp.ini", "[General]\r\nLocalisation=\\App\\Libs\r\n");
  CProject project(environment_, nullptr);
  CXError error;
  ASSERT_TRUE(project.bLoadFromFile(u"\\App\\App.kvl", 0, error)) << error.nCode;
  EXPECT_TRUE(bSameText(project.pFindComponentDeclaration(u"Comp")->path.c_str(), u"\\App\\Libs\\Comp.kvl"));
}

TEST_F(ProjectTest, ALocationFileMayNotPointOutsideTheApplicationUnlessAllowed) {
  WriteApplication(u"\\App\\Comp.kvl");
  WriteComponent("Other/Comp.kvl");
  // The text begins with \App but resolves to \Other, so a comparison of the unresolved beginning
  // would wrongly take it for a place inside the application.
  WriteText("App/Comp.ini", "[General]\r\nLocalisation=\\App\\..\\Other\r\n");
  {
    // The block ends this project before the setting changes, so the second part starts with a
    // project that has checked nothing yet.
    CProject project(environment_, nullptr);
    CXError error;
    bool attached = false;
    ASSERT_NE(project.pOpenProjectLibrary(u"\\App\\App.kvl", attached, error), nullptr);
    EXPECT_EQ(project.nCheckComponent(u"Comp", u"", error), 1);  // the declared path stands: no library there
    EXPECT_EQ(project.pFindComponentDeclaration(u"Comp")->path, u"\\App\\Comp.kvl");
  }
  environment_.locationsAnywhere = true;
  CProject project(environment_, nullptr);
  CXError error;
  ASSERT_TRUE(project.bLoadFromFile(u"\\App\\App.kvl", 0, error)) << error.nCode;
  EXPECT_TRUE(bSameText(project.pFindComponentDeclaration(u"Comp")->path.c_str(), u"\\Other\\Comp.kvl"));
}

TEST_F(ProjectTest, CheckingAnUndeclaredOrLoadedComponent) {
  WriteApplication();
  WriteComponent("App/Comp.kvl");
  CProject project(environment_, nullptr);
  CXError error;
  ASSERT_TRUE(project.bLoadFromFile(u"\\App\\App.kvl", 0, error));
  EXPECT_EQ(project.nCheckComponent(u"Comp", u"", error), 5);
  // Answer 0 means undeclared and comes with an error code, unlike the answer 5 for a component
  // that is already loaded.
  EXPECT_EQ(project.nCheckComponent(u"Nope", u"", error), 0);
  EXPECT_EQ(error.nCode, int32_t{kErrComponentNameUnknown});
}

TEST_F(ProjectTest, AComponentWithAProjectOfItsOwnGetsItsOwnProject) {
  fixture::ProjectDescriptionSpec description;
  description.name = u"CompProject";
  fixture::KvlContainer component;
  component.texts[4] = u"10.0";
  // The description element is what gives the component a project of its own. Its collection then
  // belongs to that project and can't be found from the application's, as the last lookups show.
  component.elements.push_back(Element(u"CompProject", 4097, fixture::WriteProjectDescription(description)));
  component.elements.push_back(Element(u"COL_Inner", 7, {}, CollectionCode(u"COL_Inner", 0x400)));
  WriteHost("App/Comp.kvl", fixture::WriteContainer(component));
  WriteApplication();
  CProject project(environment_, nullptr);
  CXError error;
  ASSERT_TRUE(project.bLoadFromFile(u"\\App\\App.kvl", 0, error)) << error.nCode;
  CProjectComponentLink* link = project.pFindComponentLink(u"Comp");
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->kind, uint32_t{kLinkExternalProject});
  ASSERT_NE(link->project, nullptr);
  EXPECT_NE(link->project, &project);
  EXPECT_NE(link->project->pFindCollection(u"COL_Inner"), nullptr);
  EXPECT_EQ(project.pFindCollection(u"COL_Inner"), nullptr);
  // The component project's execution context was started once it loaded.
  EXPECT_EQ(std::count(runtime_.runs.begin(), runtime_.runs.end(), "context/196608"), 1);
}

class LoadedComponents : public IComponentObserver {
 public:
  void ComponentLoaded(const std::u16string& name, const std::u16string& version) noexcept override {
    // Name and version are joined into one text, so a single comparison covers both, and the order
    // of the entries is the order of the calls.
    seen.push_back(name + u"/" + version);
  }
  std::vector<std::u16string> seen;
};

// While the virtual machine refuses new components only a load that asks to
// be notified keeps the component; the observer hears of each kept one.
TEST_F(ProjectTest, NewComponentsAreRefusedUnlessTheLoadNotifies) {
  WriteApplication();
  WriteComponent("App/Comp.kvl");
  WriteComponent("App/Other.kvl", u"10.2");
  LoadedComponents observer;
  environment_.componentObserver = &observer;
  environment_.refuseNewComponents = true;
  CProject project(environment_, nullptr);
  CXError error;
  ASSERT_TRUE(project.bLoadFromFile(u"\\App\\App.kvl", 0, error)) << error.nCode;  // declared: notified
  EXPECT_EQ(observer.seen, std::vector<std::u16string>{u"Comp/10.0"});
  // The count is also the index that the next library would get. Finding nothing there after the
  // refused load shows that the library opened for it was not left behind.
  const size_t libraries = project.Libraries().size();
  // Declared after the application has loaded, so nothing loads it until nLoadComponent is called
  // for it.
  project.DeclareComponent({u"Other", u"", u"\\App\\Other.kvl", u"9.5", 1, 0});
  CProjectComponentLink* link = nullptr;
  EXPECT_EQ(project.nLoadComponent(u"Other", &link, error), 2);
  EXPECT_EQ(project.pFindComponentLink(u"Other"), nullptr);
  EXPECT_EQ(project.pLibraryAt(static_cast<uint32_t>(libraries)), nullptr);  // its library closed again
  EXPECT_EQ(observer.seen.size(), 1u);
  environment_.refuseNewComponents = false;
  // The refusal leaves the declaration usable: the same call succeeds once new components are
  // accepted, and only then does the observer hear of it.
  EXPECT_EQ(project.nLoadComponent(u"Other", &link, error), 0) << error.nCode;
  EXPECT_EQ(project.pFindComponentLink(u"Other"), link);
  EXPECT_EQ(observer.seen.back(), u"Other/10.2");
  // The environment belongs to the fixture and outlives the local observer, so the address must
  // not stay in it.
  environment_.componentObserver = nullptr;
}

// A library that asks for a shared project gets one project for every
// project that declares it, kept by the registry; any other component
// project belongs to the project that loaded it.
TEST_F(ProjectTest, ASharedComponentProjectIsLoadedOnceForAllProjects) {
  for (bool shared : {false, true}) {
    fixture::ProjectDescriptionSpec description;
    description.name = u"CompProject";
    fixture::KvlContainer component;
    component.texts[4] = u"10.0";
    // This flag in the library asks for the shared project; everything else is the same in both
    // rounds.
    component.flags = shared ? 0x1000000 : 0;
    component.identity = u"0123456789ABCDEF0123456789ABCDEF";
    component.elements.push_back(Element(u"CompProject", 4097, fixture::WriteProjectDescription(description)));
    WriteHost("App/Comp.kvl", fixture::WriteContainer(component));
    WriteApplication();
    // Starts each round without a shared project from before, so the size checked below counts
    // this round's alone.
    environment_.componentRegistry.clear();
    CXError error;
    CProject first(environment_, nullptr);
    CProject second(environment_, nullptr);
    ASSERT_TRUE(first.bLoadFromFile(u"\\App\\App.kvl", 0, error)) << error.nCode;
    ASSERT_TRUE(second.bLoadFromFile(u"\\App\\App.kvl", 0, error)) << shared << " " << error.nCode;
    CProjectComponentLink* link = first.pFindComponentLink(u"Comp");
    ASSERT_NE(link, nullptr);
    ASSERT_NE(link->project, nullptr);
    // A shared project has no enclosing one, since it serves several. Both projects then hold the
    // very same link, the registry keeps it, and LoadedLinks stays empty. Otherwise each project
    // gets a link of its own and keeps it there.
    EXPECT_EQ(link->project->pEnclosing(), shared ? nullptr : &first) << shared;
    EXPECT_EQ(second.pFindComponentLink(u"Comp") == link, shared);
    EXPECT_EQ(environment_.componentRegistry.size(), shared ? 1u : 0u);
    EXPECT_EQ(first.LoadedLinks().size(), shared ? 0u : 1u);
  }
  environment_.componentRegistry.clear();
}

// Keeps the code stores it is told of, as made and as gone.
class CStoreWatcher : public ICodeStoreWatcher {
 public:
  void CodeStoreOpened(CCodeStore& store) noexcept override { opened.push_back(&store); }
  void CodeStoreClosing(CCodeStore& store) noexcept override { closing.push_back(&store); }
  // Addresses only. Those in closing belong to stores that are gone by the time the test looks at
  // them, so they may be compared but not followed.
  std::vector<CCodeStore*> opened, closing;
};

// Every project's code store is told of once when the project is made and
// once when it goes: the enclosing project's and its component project's,
// whether the component project is its own or the registry's.
TEST_F(ProjectTest, EveryComponentProjectsCodeStoreIsToldOfWhileItLives) {
  for (bool shared : {false, true}) {
    fixture::ProjectDescriptionSpec description;
    description.name = u"CompProject";
    fixture::KvlContainer component;
    component.texts[4] = u"10.0";
    component.flags = shared ? 0x1000000 : 0;
    component.identity = u"0123456789ABCDEF0123456789ABCDEF";
    component.elements.push_back(Element(u"CompProject", 4097, fixture::WriteProjectDescription(description)));
    WriteHost("App/Comp.kvl", fixture::WriteContainer(component));
    WriteApplication();
    CStoreWatcher watcher;
    // Set before the project is made, because its store is announced at that moment; a later
    // watcher would miss the first call.
    environment_.codeStoreWatcher = &watcher;
    // Declared outside the block so that the addresses can still be compared after the project has
    // gone.
    std::vector<CCodeStore*> stores;
    {
      CProject project(environment_, nullptr);
      CXError error;
      ASSERT_TRUE(project.bLoadFromFile(u"\\App\\App.kvl", 0, error)) << error.nCode;
      CProjectComponentLink* link = project.pFindComponentLink(u"Comp");
      ASSERT_NE(link, nullptr);
      ASSERT_NE(link->project, nullptr);
      // The enclosing project's store comes first, as that project exists before the load makes
      // the component's. The comparison with opened relies on this order.
      stores = {&project.CodeStore(), &link->project->CodeStore()};
      EXPECT_EQ(watcher.opened, stores) << shared;
      EXPECT_TRUE(watcher.closing.empty()) << shared;
    }
    // A shared component project outlives the project that loaded it and closes its store only
    // here. One that belongs to its project has already gone at the end of the block, and the
    // registry is empty then.
    environment_.componentRegistry.clear();
    // The order in which the two stores close is not part of the rule, so both lists are sorted
    // before they are compared.
    std::sort(stores.begin(), stores.end());
    std::sort(watcher.closing.begin(), watcher.closing.end());
    EXPECT_EQ(watcher.closing, stores) << shared;
    EXPECT_EQ(watcher.opened.size(), 2u) << shared;
    environment_.codeStoreWatcher = nullptr;
  }
}

}  // namespace
}  // namespace projecttest

namespace projecttest {
namespace {

TEST_F(ProjectTest, TheInformationCommandGivesAStatusWithoutLoading) {
  WriteApplication(u"\\App\\Comp.kvl", u"9.5");
  CProject project(environment_, nullptr);
  CXError error;
  bool attached = false;
  ASSERT_NE(project.pOpenProjectLibrary(u"\\App\\App.kvl", attached, error), nullptr);
  // Without a name or a path there is nothing to ask about, which gives 5; an undeclared name
  // gives 6. These two differ from nCheckComponent, where 5 means loaded and 0 undeclared.
  EXPECT_EQ(project.nComponentStatus(u"", u"", error), 5);
  EXPECT_EQ(project.nComponentStatus(u"Nope", u"", error), 6);
  EXPECT_EQ(project.nComponentStatus(u"Comp", u"", error), 1);
  // The application declares 9.5. A library of version 9.0 is older than that and gives 2; one of
  // version 10.0 that accepts nothing before 9.8 finds the declaration too old and gives 3. The
  // library is read again at each call, so rewriting the file is enough to change the answer.
  WriteComponent("App/Comp.kvl", u"9.0", u"");
  EXPECT_EQ(project.nComponentStatus(u"Comp", u"", error), 2);
  WriteComponent("App/Comp.kvl", u"10.0", u"9.8");
  EXPECT_EQ(project.nComponentStatus(u"Comp", u"", error), 3);
  WriteComponent("App/Comp.kvl");
  EXPECT_EQ(project.nComponentStatus(u"Comp", u"", error), 4);
  // A path alone is enough: the library is examined without the component's name.
  EXPECT_EQ(project.nComponentStatus(u"", u"\\App\\Comp.kvl", error), 4);
  // Even the statuses for an unknown name or a missing library leave the error untouched; the
  // answer alone carries the result.
  EXPECT_FALSE(error.bIsError());
  EXPECT_TRUE(project.KnownLinks().empty());
}

TEST_F(ProjectTest, TheLaunchersLibraryListIsAppended) {
  CProject project(environment_, nullptr);
  const Bytes block = fixture::WriteLauncherLibraryList({u"First.kvl", u"Second.kvl"});
  ASSERT_TRUE(project.SetLibraryList(u"App", block.data(), static_cast<uint32_t>(block.size())));
  EXPECT_EQ(project.ApplicationLibraries(), (std::vector<std::u16string>{u"First.kvl", u"Second.kvl"}));
  // An empty block is accepted and adds nothing.
  EXPECT_TRUE(project.SetLibraryList(u"", nullptr, 0));
  // The last three bytes are missing, so the second name is incomplete. The block is refused as a
  // whole: the first name is not appended either, and the list keeps its two entries.
  Bytes cut(block.begin(), block.end() - 3);
  EXPECT_FALSE(project.SetLibraryList(u"", cut.data(), static_cast<uint32_t>(cut.size())));
  EXPECT_EQ(project.ApplicationLibraries().size(), 2u);
}

}  // namespace
}  // namespace projecttest
