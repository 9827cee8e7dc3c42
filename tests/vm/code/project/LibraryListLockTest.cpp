#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "tests/vm/code/project/ProjectFixture.h"

namespace projecttest {
namespace {

constexpr uint32_t kCollectionInit = 0xB0000, kCollectionEnd = 0xB0002;

// A runtime whose run of the extra library's collection code asks, from
// another thread, for a lookup in the project's libraries.
class LookingRuntime : public RecordingRuntime {
 public:
  bool bRunCode(CProject& project, CCodeEntry& entry, CXError& error) noexcept override {
    if (entry.secondName == u"COL_Extra") {
      auto lookup = std::async(std::launch::async, [&project] { return project.nKindOfElement(u"COL_Util"); });
      looked.push_back(lookup.wait_for(std::chrono::seconds(5)) == std::future_status::ready);
      pending.push_back(std::move(lookup));
    }
    return RecordingRuntime::bRunCode(project, entry, error);
  }
  std::vector<bool> looked;                 // one per run: the lookup ended meanwhile
  std::vector<std::future<uint32_t>> pending;  // waited for before the project goes
};

class LibraryListLockTest : public ProjectTest {
 protected:
  void SetUp() override {
    ProjectTest::SetUp();
    environment_.runtime = &looking_;
    WriteApplication();
    WriteComponent("App/Comp.kvl");
    fixture::KvlContainer extra;
    extra.elements.push_back(Element(u"COL_Extra", 7, {}, CollectionCode(u"COL_Extra", 0x300)));
    WriteHost("App/Extra.kvl", fixture::WriteContainer(extra));
  }
  LookingRuntime looking_;
};

// The library's start and ending code run while other threads may look
// elements up: a lookup made meanwhile ends before the code does.
TEST_F(LibraryListLockTest, StartAndEndingCodeRunWithoutTheListHeld) {
  CProject project(environment_, nullptr);
  CXError error;
  ASSERT_TRUE(project.bLoadFromFile(u"\\App\\App.kvl", 0, error)) << error.nCode;
  looking_.runs.clear();
  CProjectLibrary* extra = project.pOpenAndAttachLibrary(u"\\App\\Extra.kvl", error);
  ASSERT_NE(extra, nullptr) << error.nCode;
  const int32_t index = project.nIndexOfLibrary(extra);
  ASSERT_GT(index, 0);
  EXPECT_TRUE(project.bCloseLibrary(uint32_t(index), error)) << error.nCode;
  for (auto& lookup : looking_.pending) EXPECT_EQ(lookup.get(), 7u);
  EXPECT_EQ(looking_.looked, (std::vector<bool>{true, true}));
  EXPECT_EQ(looking_.runs, (std::vector<std::string>{"COL_Extra/" + std::to_string(kCollectionInit),
                                                     "COL_Extra/" + std::to_string(kCollectionEnd)}));
}

// Loads and unloads on one thread, lookups and texts on another: every
// lookup sees the library list whole (the sanitizer catches a read of a
// library being freed).
TEST_F(LibraryListLockTest, LookupsStayWholeWhileAnotherThreadLoadsAndUnloads) {
  environment_.runtime = &runtime_;
  CProject project(environment_, nullptr);
  CXError error;
  ASSERT_TRUE(project.bLoadFromFile(u"\\App\\App.kvl", 0, error)) << error.nCode;
  project.Texts().SetLanguage(1);
  std::atomic<bool> done{false};
  std::atomic<int> lookups{0};
  std::thread reader([&] {
    while (!done.load()) {
      std::vector<SLibraryPlace> places;
      project.CollectSpecialElements(9, places);
      std::u16string text;
      project.Texts().bElementText(u"COL_Extra", 1, text, nullptr);
      if (project.nKindOfElement(u"COL_Util") == 7) ++lookups;
    }
  });
  int loads = 0;
  for (int i = 0; i < 200; ++i) {
    CXError each;
    CProjectLibrary* extra = project.pOpenAndAttachLibrary(u"\\App\\Extra.kvl", each);
    if (!extra) continue;
    ++loads;
    EXPECT_TRUE(project.bCloseLibrary(uint32_t(project.nIndexOfLibrary(extra)), each)) << each.nCode;
  }
  done = true;
  reader.join();
  EXPECT_EQ(loads, 200);
  EXPECT_GT(lookups.load(), 0);
  EXPECT_EQ(project.pLibraryAt(2), nullptr);
}

// An unload of a library whose start code still runs is refused (1139),
// and so is a second load of it meanwhile; once loaded it unloads.
TEST_F(LibraryListLockTest, ALibraryBeingLoadedIsNotTakenByAnotherLoadOrUnload) {
  class BlockingRuntime : public RecordingRuntime {
   public:
    bool bRunCode(CProject& project, CCodeEntry& entry, CXError& error) noexcept override {
      if (entry.secondName == u"COL_Extra" && entry.nCodeId == kCollectionInit) {
        CXError other;
        refusedUnload = !project.bCloseLibrary(2, other) && other.nCode == int32_t{kErrLibraryInUse};
        refusedLoad = !std::async(std::launch::async, [&project] {
                         CXError again;
                         return project.pOpenAndAttachLibrary(u"\\App\\Extra.kvl", again) != nullptr ||
                                again.nCode != int32_t{kErrLibraryInUse};
                       }).get();
      }
      return RecordingRuntime::bRunCode(project, entry, error);
    }
    bool refusedUnload = false;
    bool refusedLoad = false;
  } blocking;
  environment_.runtime = &blocking;
  CProject project(environment_, nullptr);
  CXError error;
  ASSERT_TRUE(project.bLoadFromFile(u"\\App\\App.kvl", 0, error)) << error.nCode;
  ASSERT_NE(project.pOpenAndAttachLibrary(u"\\App\\Extra.kvl", error), nullptr) << error.nCode;
  EXPECT_TRUE(blocking.refusedUnload);
  EXPECT_TRUE(blocking.refusedLoad);
  EXPECT_EQ(project.CollectionInstances().nCount(), 3u);
  EXPECT_TRUE(project.bCloseLibrary(2, error)) << error.nCode;
  EXPECT_EQ(project.pLibraryAt(2), nullptr);
}

// A load of a library whose ending code still runs is refused (1139)
// instead of answering the library the unload is taking away.
TEST_F(LibraryListLockTest, ALibraryBeingUnloadedIsNotTakenByALoad) {
  class BlockingRuntime : public RecordingRuntime {
   public:
    bool bRunCode(CProject& project, CCodeEntry& entry, CXError& error) noexcept override {
      if (entry.secondName == u"COL_Extra" && entry.nCodeId == kCollectionEnd)
        refusedLoad = !std::async(std::launch::async, [&project] {
                         CXError again;
                         return project.pOpenAndAttachLibrary(u"\\App\\Extra.kvl", again) != nullptr ||
                                again.nCode != int32_t{kErrLibraryInUse};
                       }).get();
      return RecordingRuntime::bRunCode(project, entry, error);
    }
    bool refusedLoad = false;
  } blocking;
  environment_.runtime = &blocking;
  CProject project(environment_, nullptr);
  CXError error;
  ASSERT_TRUE(project.bLoadFromFile(u"\\App\\App.kvl", 0, error)) << error.nCode;
  ASSERT_NE(project.pOpenAndAttachLibrary(u"\\App\\Extra.kvl", error), nullptr) << error.nCode;
  EXPECT_TRUE(project.bCloseLibrary(2, error)) << error.nCode;
  EXPECT_TRUE(blocking.refusedLoad);
  EXPECT_EQ(project.pLibraryAt(2), nullptr);
  // Once gone, it loads again.
  EXPECT_NE(project.pOpenAndAttachLibrary(u"\\App\\Extra.kvl", error), nullptr) << error.nCode;
}

}  // namespace
}  // namespace projecttest
