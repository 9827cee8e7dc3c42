/*
 * Takes projects through load, attach, start, end, close and release, and checks both the order of
 * the steps and what remains after a refusal or failure. The recording runtime appends each step
 * to one list of texts, such as "COL_Comp/720896" for a collection's instantiation and
 * "COL_Comp/720898" for its ending code. Tests clear that list between phases so that a comparison
 * covers one phase alone. Switches on the runtime make a step fail or put code or classes in use
 * at a chosen moment. In the library table the application is at index 0 and its component at
 * index 1.
 */
#include <gtest/gtest.h>

#include "common/binarystream/BinaryStream.h"
#include "tests/vm/code/project/ProjectFixture.h"
#include "vm/code/containers/SharedLibraryContainer.h"

namespace projecttest {
namespace {

using Runs = std::vector<std::string>;

// Tells the runtime double's record when the project has started.
class StartObserver : public IProjectObserver {
 public:
  // Only a reference is kept, so the runtime must outlive the observer. Writing to the runtime's
  // own list places the observer's calls in order among the other steps.
  explicit StartObserver(RecordingRuntime& runtime) : m_runtime(runtime) {}
  bool bProjectStarted(CProject&, CXError&) noexcept override {
    m_runtime.runs.push_back("observer");
    return true;
  }
  void ProjectReleased(CProject&) noexcept override { m_runtime.runs.push_back("released"); }
  void VisitStaticData(CProject&, IStaticDataVisitor&) noexcept override {}

 private:
  RecordingRuntime& m_runtime;
};

TEST_F(ProjectTest, ApplicationStartsAttachesItsComponentAndEndsInReverseOrder) {
  WriteApplication();
  WriteComponent("App/Comp.kvl");
  CProject project(environment_, nullptr);
  StartObserver observer(runtime_);
  project.SetObserver(&observer);
  CXError error;
  ASSERT_TRUE(project.bLoadFromFile(u"\\App\\App.kvl", 0, error)) << error.nCode;
  EXPECT_EQ(project.Name(), u"Demo");
  ASSERT_EQ(project.Libraries().size(), 2u);
  EXPECT_EQ(project.Libraries()[1]->flags, uint32_t{kLibraryComponent});
  ASSERT_NE(project.pFindComponentLink(u"comp"), nullptr);
  EXPECT_EQ(project.pFindComponentLink(u"comp")->kind, uint32_t{kLinkExternalLibrary});

  ASSERT_TRUE(project.bStartProject(error));
  // The comparison below covers both calls, so any step repeated by the second start would show up
  // as an extra entry.
  ASSERT_TRUE(project.bStartProject(error));  // a second start runs nothing
  // Static parts of the first library's classes are made before its
  // collections are instantiated; the context is reset after the start
  // preparation.
  EXPECT_EQ(runtime_.runs, (Runs{"reset/CClient", "static/CClient", "COL_Util/720896", "COL_Comp/720896",
                                 "event/196610", "reset-context/1", "init", "class/CClient", "observer"}));
  runtime_.runs.clear();
  EXPECT_TRUE(project.bStartExecutionContext(error));
  // The project's start value, then the queued items of phases 0 to 2.
  EXPECT_EQ(runtime_.runs, (Runs{"context/196608", "pending/2"}));
  CBinaryStream image;
  EXPECT_EQ(project.nSaveState(image, error), 0);
  EXPECT_GT(image.nSize(), 4u);
  runtime_.runs.clear();
  // The load instantiated COL_Util and then COL_Comp, so the end runs COL_Comp first. Static data
  // goes last, after the collections' ending code has run.
  project.EndProject();
  // The collections' ending code (the last first), then the classes' static data.
  EXPECT_EQ(runtime_.runs, (Runs{"COL_Comp/720898", "COL_Util/720898", "end-static/CClient"}));
  runtime_.runs.clear();
  project.EndProject();  // ended code does not run again
  EXPECT_EQ(runtime_.runs, Runs{});
  // The observer is declared after the project and so is destroyed before it; the release is
  // therefore asked for while the observer still exists.
  project.ReleaseProject();
  EXPECT_EQ(runtime_.runs.back(), "released");
}

TEST_F(ProjectTest, ClosingALibraryEndsItsCollectionsUnlessAClassIsInUse) {
  WriteApplication();
  WriteComponent("App/Comp.kvl");
  CProject project(environment_, nullptr);
  CXError error;
  ASSERT_TRUE(project.bLoadFromFile(u"\\App\\App.kvl", 0, error));
  runtime_.runs.clear();

  // True does not mean closed here: the call succeeds and leaves the first library where it was.
  EXPECT_TRUE(project.bCloseLibrary(0, error));  // the first library is never closed by index
  EXPECT_NE(project.pLibraryAt(0), nullptr);

  runtime_.classInUse = true;
  CProjectLibrary* app = project.pLibraryAt(0);
  // The use of a class is checked before anything is undone. On refusal the library is still
  // attached and no ending code has run, so the project can carry on with it.
  EXPECT_FALSE(project.bDetachLibrary(*app, error));
  EXPECT_EQ(error.nCode, int32_t{kErrLibraryInUse});
  EXPECT_TRUE(app->attached);
  EXPECT_TRUE(runtime_.runs.empty());

  runtime_.classInUse = false;
  ASSERT_EQ(project.CollectionInstances().nCount(), 2u);
  ASSERT_TRUE(project.bCloseLibrary(1, error));
  // The closed library leaves the table, and its collection can no longer be found by name, while
  // the application's COL_Util stays.
  EXPECT_EQ(project.pLibraryAt(1), nullptr);
  EXPECT_EQ(runtime_.runs, (Runs{"COL_Comp/720898"}));
  // The library's collection instance ran its ending code and is gone.
  EXPECT_EQ(project.CollectionInstances().nCount(), 1u);
  EXPECT_EQ(project.CollectionInstances().pFind(u"COL_Comp"), nullptr);
  EXPECT_EQ(project.pFindCollection(u"col_comp"), nullptr);
  EXPECT_NE(project.pFindCollection(u"col_util"), nullptr);
}

// The ending code of a closed library takes up its module: the library stays
// open (1139) until it is let go, and its code is no longer found by name.
TEST_F(ProjectTest, CodeTakenUpByALibrarysEndingCodeKeepsItOpenUntilLetGo) {
  WriteApplication();
  WriteComponent("App/Comp.kvl");
  CProject project(environment_, nullptr);
  CXError error;
  ASSERT_TRUE(project.bLoadFromFile(u"\\App\\App.kvl", 0, error)) << error.nCode;
  CCodeStore& store = project.CodeStore();
  // The lookup is repeated at each call because the answer changes as the library closes.
  // Comparing the second name makes sure that the entry found is COL_Comp's and not the End of
  // another collection.
  const auto componentEndFound = [&] {
    const CCodeEntry* found = store.pFindByName(u"End", u"COL_Comp");
    return found && found->secondName == u"COL_Comp";
  };
  ASSERT_TRUE(componentEndFound());
  const size_t entries = store.nEntryCount();
  runtime_.runs.clear();
  // Set after the load, so that the modules are taken up by the ending code and not already by the
  // code that ran during the attach.
  runtime_.takeUpModules = true;

  // The second attempt meets a library that is already detached. It must be refused in the same
  // way without running the ending code again, which the single entry in the list confirms after
  // the loop.
  for (int attempt = 0; attempt < 2; ++attempt) {
    // Without the reset, the code left by the first attempt would satisfy the second attempt's
    // check.
    error.Reset();
    EXPECT_FALSE(project.bCloseLibrary(1, error)) << attempt;
    EXPECT_EQ(error.nCode, int32_t{kErrLibraryInUse});
    ASSERT_NE(project.pLibraryAt(1), nullptr) << "the library stays while its code is held";
    EXPECT_FALSE(project.pLibraryAt(1)->attached);
    EXPECT_FALSE(componentEndFound()) << "its code answers as gone";
    // Lookup by name and storage are separate: the entries no longer answer, yet they keep their
    // places because held code may still be using their buffer.
    EXPECT_EQ(store.nEntryCount(), entries) << "the held code stays whole";
  }
  EXPECT_EQ(runtime_.runs, (Runs{"COL_Comp/720898"})) << "the ending code ran once";

  runtime_.LetGo();
  error.Reset();
  ASSERT_TRUE(project.bCloseLibrary(1, error)) << error.nCode;
  EXPECT_EQ(project.pLibraryAt(1), nullptr);
  EXPECT_EQ(store.nEntryCount(), entries - 2) << "the collection's two entries went with their buffer";
}

// An instance of the library's class made while its ending code runs keeps
// the class: the library is detached, its class stays known (1139) until the
// instance goes, and its ending code does not run again.
TEST_F(ProjectTest, AClassPutInUseByALibrarysEndingCodeStaysUntilLetGo) {
  WriteApplication();
  // The component gets a class of its own here, since its collection alone would give the runtime
  // no class to put in use.
  WriteComponent("App/Comp.kvl", u"10.0", u"9.0", {Element(u"CGadget", 4, {1, 2, 3})});
  CProject project(environment_, nullptr);
  CXError error;
  ASSERT_TRUE(project.bLoadFromFile(u"\\App\\App.kvl", 0, error)) << error.nCode;
  const auto gadgetKnown = [&] {
    const auto& classes = project.Classes();
    return std::find(classes.begin(), classes.end(), u"CGadget") != classes.end();
  };
  ASSERT_TRUE(gadgetKnown());
  runtime_.runs.clear();
  // The class is still free when the close begins, so the first check passes and the library is
  // detached. It comes into use only during the ending code, which is why attached is false below,
  // unlike a close refused at the outset.
  runtime_.useClassesOnRun = "COL_Comp/720898";

  for (int attempt = 0; attempt < 2; ++attempt) {
    error.Reset();
    EXPECT_FALSE(project.bCloseLibrary(1, error)) << attempt;
    EXPECT_EQ(error.nCode, int32_t{kErrLibraryInUse});
    ASSERT_NE(project.pLibraryAt(1), nullptr) << "the library stays while its class is in use";
    EXPECT_FALSE(project.pLibraryAt(1)->attached);
    EXPECT_TRUE(gadgetKnown()) << "the class in use stays known";
  }
  // The collection's ending code comes before the class's static data is ended. Neither is
  // repeated by the second attempt.
  EXPECT_EQ(runtime_.runs, (Runs{"COL_Comp/720898", "end-static/CGadget"})) << "the ending code ran once";

  runtime_.classInUse = false;
  error.Reset();
  ASSERT_TRUE(project.bCloseLibrary(1, error)) << error.nCode;
  EXPECT_EQ(project.pLibraryAt(1), nullptr);
  EXPECT_FALSE(gadgetKnown());
}

// A library whose close was refused for a class its ending code put in use
// is opened again only once that class is let go: then its classes and code
// are read afresh and the class's statics are set up again.
TEST_F(ProjectTest, ALibraryKeptForAClassInUseOpensAgainOnceTheClassIsLetGo) {
  WriteApplication();
  WriteComponent("App/Comp.kvl", u"10.0", u"9.0", {Element(u"CGadget", 4, {1, 2, 3})});
  CProject project(environment_, nullptr);
  CXError error;
  ASSERT_TRUE(project.bLoadFromFile(u"\\App\\App.kvl", 0, error)) << error.nCode;
  runtime_.useClassesOnRun = "COL_Comp/720898";
  ASSERT_FALSE(project.bCloseLibrary(1, error));
  // The path is copied from the library left in the table, so that the reopening below names
  // exactly the same file.
  const std::u16string path = project.pLibraryAt(1)->container->Path();
  // Clearing the trigger keeps later ending code from putting the class in use again, which the
  // last close depends on. The class already in use stays so until classInUse is set to false.
  runtime_.useClassesOnRun.clear();
  runtime_.runs.clear();

  error.Reset();
  EXPECT_EQ(project.pOpenAndAttachLibrary(path, error), nullptr) << "refused while the class is in use";
  EXPECT_EQ(error.nCode, int32_t{kErrLibraryInUse});
  ASSERT_NE(project.pLibraryAt(1), nullptr);
  EXPECT_FALSE(project.pLibraryAt(1)->attached);
  const auto& classes = project.Classes();
  EXPECT_NE(std::find(classes.begin(), classes.end(), u"CGadget"), classes.end()) << "the class in use stays known";
  EXPECT_EQ(runtime_.runs, Runs{}) << "nothing of the library ran";

  runtime_.classInUse = false;
  error.Reset();
  // The detached library is attached again in its old place at index 1; no second entry is made
  // for the same path.
  ASSERT_EQ(project.pOpenAndAttachLibrary(path, error), project.pLibraryAt(1)) << error.nCode;
  EXPECT_TRUE(project.pLibraryAt(1)->attached);
  EXPECT_EQ(runtime_.runs, (Runs{"reset/CGadget", "static/CGadget", "COL_Comp/720896"}))
      << "the class's statics are set up again with its collection";
  error.Reset();
  EXPECT_TRUE(project.bCloseLibrary(1, error)) << error.nCode;
}

// A library whose attach fails gives back the code it read: none of its
// entries stays in the store.
TEST_F(ProjectTest, AFailedAttachGivesItsCodeBack) {
  WriteApplication();
  WriteComponent("App/Comp.kvl");
  // Has to be set before the load, because the component's collection is instantiated while the
  // load attaches its library.
  runtime_.failRun = "COL_Comp/720896";  // the component's collection cannot start
  CProject project(environment_, nullptr);
  CXError error;
  EXPECT_FALSE(project.bLoadFromFile(u"\\App\\App.kvl", 0, error));
  EXPECT_EQ(runtime_.runs.back(), "COL_Comp/720896");
  CCodeStore& store = project.CodeStore();
  // The whole store is walked instead of using a lookup by name, since entries can be present in
  // the store without answering to their name.
  for (size_t i = 0; i < store.nEntryCount(); ++i) EXPECT_NE(store.pEntryAt(i)->secondName, u"COL_Comp") << i;
}

TEST_F(ProjectTest, OpeningALibraryAlreadyInTheTableGivesTheSameLibrary) {
  WriteApplication();
  WriteComponent("App/Comp.kvl");
  CProject project(environment_, nullptr);
  CXError error;
  ASSERT_TRUE(project.bLoadFromFile(u"\\App\\App.kvl", 0, error));
  const size_t collections = project.CollectionInstances().nCount();
  // The bare file name leads to the library loaded from \App\Comp.kvl. The table and the number of
  // collection instances must both stay as they were, so nothing is attached twice.
  CProjectLibrary* again = project.pOpenAndAttachLibrary(u"Comp.kvl", error);
  EXPECT_EQ(again, project.pLibraryAt(1));
  EXPECT_EQ(project.Libraries().size(), 2u);
  EXPECT_EQ(project.CollectionInstances().nCount(), collections);
}

TEST_F(ProjectTest, ASecondLibraryWithTheSameCollectionKeepsTheFirstAndGivesANotice) {
  WriteApplication();
  WriteComponent("App/Comp.kvl");
  fixture::KvlContainer other;
  // The name differs from the application's COL_Util in case only, and still counts as the same
  // collection.
  other.elements.push_back(Element(u"col_util", 7, {}, CollectionCode(u"col_util", 0x300)));
  WriteHost("App/Other.kvl", fixture::WriteContainer(other));
  CProject project(environment_, nullptr);
  CXError error;
  ASSERT_TRUE(project.bLoadFromFile(u"\\App\\App.kvl", 0, error));
  runtime_.runs.clear();
  // A duplicate collection does not fail the attach: the new library is returned, a notice is
  // given, and the name goes on leading to the first library's collection.
  ASSERT_NE(project.pOpenAndAttachLibrary(u"\\App\\Other.kvl", error), nullptr);
  EXPECT_TRUE(runtime_.runs.empty());
  EXPECT_EQ(runtime_.notices, std::vector<int32_t>{kErrCollectionTwice});
  EXPECT_EQ(project.pFindCollection(u"COL_UTIL")->library, project.pLibraryAt(0));
}

TEST_F(ProjectTest, ACollectionWithoutCodeFailsTheAttach) {
  WriteApplication();
  WriteComponent("App/Comp.kvl");
  fixture::KvlContainer broken;
  // The element is listed as a collection but is given no code, so there is nothing to
  // instantiate.
  broken.elements.push_back(Element(u"COL_Empty", 7));
  WriteHost("App/Broken.kvl", fixture::WriteContainer(broken));
  CProject project(environment_, nullptr);
  CXError error;
  ASSERT_TRUE(project.bLoadFromFile(u"\\App\\App.kvl", 0, error));
  EXPECT_EQ(project.pOpenAndAttachLibrary(u"\\App\\Broken.kvl", error), nullptr);
  EXPECT_EQ(error.nCode, int32_t{kErrCodeLoad});
  // Indexes 0 and 1 are taken by the application and its component; an entry for the failed
  // library would have been at 2.
  EXPECT_EQ(project.pLibraryAt(2), nullptr);
}

// A library file cut short is refused whole: no index, nothing of it kept.
TEST_F(ProjectTest, ALibraryFileCutShortFailsItsLoad) {
  WriteApplication();
  WriteComponent("App/Comp.kvl");
  fixture::KvlContainer other;
  other.elements.push_back(Element(u"col_util2", 7, {}, CollectionCode(u"col_util2", 0x300)));
  const Bytes whole = fixture::WriteContainer(other);
  const struct {
    const char* what;
    size_t missing;
  } cases[] = {{"one byte short", 1}, {"one field short", 4}, {"eighty bytes short", 80}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The cut is made by stepping back from the end, so it must be smaller than the file or the
    // iterator would leave the buffer.
    ASSERT_LT(c.missing, whole.size());
    WriteHost("App/Short.kvl", Bytes(whole.begin(), whole.end() - static_cast<ptrdiff_t>(c.missing)));
    // A new project for each cut keeps one refusal from influencing the next, while the file
    // itself is overwritten under the same name.
    CProject project(environment_, nullptr);
    CXError error;
    ASSERT_TRUE(project.bLoadFromFile(u"\\App\\App.kvl", 0, error));
    const size_t libraries = project.Libraries().size();
    EXPECT_EQ(project.pOpenAndAttachLibrary(u"\\App\\Short.kvl", error), nullptr);
    EXPECT_EQ(error.nCode, int32_t{kErrElementLoad});
    EXPECT_EQ(project.Libraries().size(), libraries);
    EXPECT_EQ(project.pFindCollection(u"COL_UTIL2"), nullptr);
  }
  // The whole file loads.
  WriteHost("App/Short.kvl", whole);
  CProject project(environment_, nullptr);
  CXError error;
  ASSERT_TRUE(project.bLoadFromFile(u"\\App\\App.kvl", 0, error));
  // The same bytes uncut are accepted, which shows that the missing end caused the refusals and
  // not the content.
  EXPECT_NE(project.pOpenAndAttachLibrary(u"\\App\\Short.kvl", error), nullptr) << error.nCode;
}

TEST_F(ProjectTest, AStaticPartThatFailsStopsTheAttachBeforeAnyCollection) {
  WriteApplication();
  WriteComponent("App/Comp.kvl");
  runtime_.failStaticPart = u"CClient";
  CProject project(environment_, nullptr);
  CXError error;
  EXPECT_FALSE(project.bLoadFromFile(u"\\App\\App.kvl", 0, error));
  // No collection runs; the library's classes are reset as the attach fails.
  EXPECT_EQ(runtime_.runs, (Runs{"reset/CClient", "static/CClient", "reset/CClient"}));
  // The first library keeps its entry in the table after the failed load and is only marked as not
  // attached.
  EXPECT_FALSE(project.pLibraryAt(0)->attached);
}

TEST_F(ProjectTest, ARunFromTheDescriptionLoadsItsCollectionsFromTheirCompiledFiles) {
  fixture::DescriptionElementSpec fromFile{u"COL_Desc", u"\\App\\COL_Desc.kvg", 7};
  // No compiled file is written for this element. If the collection already held from the library
  // were not skipped, the attach would fail as it does for COL_Gone below.
  fixture::DescriptionElementSpec alsoInLibrary{u"col_util", u"\\App\\COL_Util.kvg", 7};
  fixture::DescriptionElementSpec missing{u"COL_Gone", u"\\App\\COL_Gone.kvg", 7};
  WriteApplication(u"\\App\\Comp.kvl", u"9.5", {fromFile, alsoInLibrary});
  WriteComponent("App/Comp.kvl");
  fixture::ElementFilePart code{4, CollectionDirectory(u"COL_Desc", 0x400)};
  // The compiled file is found by adding .kcg to the element's path: \App\COL_Desc.kvg is read
  // from COL_Desc.kvg.kcg.
  WriteHost("App/COL_Desc.kvg.kcg", fixture::WriteElementFile(0x10007, {code}));
  environment_.runFlags = kRunTest;
  CXError error;
  {
    CProject project(environment_, nullptr);
    ASSERT_TRUE(project.bLoadFromFile(u"\\App\\App.kvl", 0, error)) << error.nCode;
    runtime_.runs.clear();
    ASSERT_TRUE(project.bAttachDescription(error)) << error.nCode;
    // COL_Util came with the library already: it is not instantiated twice.
    EXPECT_EQ(runtime_.runs, (Runs{"COL_Desc/720896"}));
    ASSERT_NE(project.pFindCollection(u"col_desc"), nullptr);
    // A collection loaded from its compiled file belongs to no library, so code that follows this
    // pointer must allow for null.
    EXPECT_EQ(project.pFindCollection(u"col_desc")->library, nullptr);
    runtime_.runs.clear();
    // Attaching again succeeds and runs nothing, because the collections are already there.
    ASSERT_TRUE(project.bAttachDescription(error));
    EXPECT_TRUE(runtime_.runs.empty());
  }

  WriteApplication(u"\\App\\Comp.kvl", u"9.5", {missing});
  CProject broken(environment_, nullptr);
  ASSERT_TRUE(broken.bLoadFromFile(u"\\App\\App.kvl", 0, error));
  EXPECT_FALSE(broken.bAttachDescription(error));
  EXPECT_EQ(error.nCode, int32_t{kErrCodeLoad});
}

TEST_F(ProjectTest, AFailedProjectCodeLoadIsTriedAgain) {
  fixture::KvlContainer app;
  app.elements.push_back(Element(u"Code", 4097, {}, fixture::EncodeElementCode({1, 2, 3, 4})));
  WriteHost("App/Bad.kvl", fixture::WriteContainer(app));
  CProject project(environment_, nullptr);
  CXError error;
  bool attached = false;
  // Only opens the library, so that the loading of the project's code can be called and seen to
  // fail on its own.
  CProjectLibrary* library = project.pOpenProjectLibrary(u"\\App\\Bad.kvl", attached, error);
  ASSERT_NE(library, nullptr);
  EXPECT_FALSE(project.bLoadProjectCodeOfLibrary(*library, error));
  CXError second;
  // A failed load must not be remembered as done: if it were, this second call would return true
  // with no code loaded.
  EXPECT_FALSE(project.bLoadProjectCodeOfLibrary(*library, second));
}

}  // namespace
}  // namespace projecttest
