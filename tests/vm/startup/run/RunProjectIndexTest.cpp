// The project index of a run loaded from a fixture container: the running
// project's entry and its component's entry are made, start the project,
// end it in order and write their records into the dump's project part.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "platform/DevicePaths.h"
#include "tools/fixturekit/ApplicationWriter.h"
#include "tools/fixturekit/ContainerWriter.h"
#include "vm/code/project/ElementRequest.h"
#include "vm/code/project/Project.h"
#include "vm/startup/run/RunProject.h"
#include "vm/startup/run/RunProjectIndex.h"
#include "tests/vm/variables/NoComponents.h"
#include "vm/variables/model/ComponentElementTable.h"

namespace {

// A cached object that logs its release: the closing pass of its project.
struct CLoggedObject final : ICachedObject {
  CLoggedObject(std::vector<std::string>& log, std::string name) : log(log), name(std::move(name)) {}
  void Release() noexcept override { log.push_back(name); }
  std::vector<std::string>& log;
  std::string name;
};

uint32_t U32At(const CBinaryStream& data, uint32_t at) {
  uint32_t value = 0;
  std::memcpy(&value, data.pData() + at, 4);
  return value;
}
uint64_t U64At(const CBinaryStream& data, uint32_t at) {
  uint64_t value = 0;
  std::memcpy(&value, data.pData() + at, 8);
  return value;
}
uint64_t Identity(const void* object) { return uint64_t(reinterpret_cast<uintptr_t>(object)); }

class RunProjectIndex : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() / ("kp-runindex-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    platform::SetDeviceRoot(root_.string());
    fixture::ApplicationSpec spec{u"Demo", u"", {{0x30000, "OP_PUSH_INT32 5\nOP_RETURN_VALUE\n"}}};
    fixture::DescriptionComponentSpec shop;
    shop.name = u"Shop";
    spec.components.push_back(shop);
    std::string written;
    const fixture::Bytes bytes = fixture::WriteApplicationContainer(spec, &written);
    ASSERT_FALSE(bytes.empty()) << written;
    ASSERT_TRUE(fixture::WriteFileBytes((root_ / "App.kvl").string(), bytes));
    int stackMark = 0;
    ASSERT_TRUE(run_.bCreateMainThread(reinterpret_cast<uintptr_t>(&stackMark), 0));
    ASSERT_TRUE(run_.bCreateProjectObjects(components_, nullptr, 0, u"", {}, u""));
    CXError error;
    ASSERT_TRUE(run_.bLoad({{nullptr, u"\\App.kvl", 0}}, u"Demo", error)) << error.nCode;
    shop_ = run_.pProject()->pFindComponentLink(u"Shop");
    ASSERT_NE(shop_, nullptr);
    ASSERT_NE(shop_->ownedProject, nullptr);
  }
  void TearDown() override {
    platform::SetDeviceRoot("");
    std::filesystem::remove_all(root_);
  }
  std::filesystem::path root_;
  CNoComponents components_;
  CRunProject run_;
  CProjectComponentLink* shop_ = nullptr;
};

TEST_F(RunProjectIndex, TheStartMakesTheEntriesAndInitialisesTheProjectOnce) {
  CXError error;
  ASSERT_TRUE(run_.bStart(error)) << error.nCode;
  SRunProjectIndex& index = run_.Index();
  EXPECT_EQ(index.entry.nKind(), kEntryProject);
  EXPECT_EQ(index.entry.Name(), u"Demo");
  EXPECT_TRUE(index.entry.bInitialised());
  ASSERT_EQ(index.module.nSubEntryCount(), 1u);
  const CProjectIndexEntry* shop = index.module.pSubEntry(0);
  EXPECT_EQ(shop->nKind(), int32_t(shop_->kind)) << "a component's entry has its link's kind";
  EXPECT_EQ(shop->Name(), u"Shop");
  EXPECT_EQ(index.module.pSubEntry(1), nullptr);
  // A second start finds the project initialised.
  ASSERT_TRUE(run_.bStart(error)) << error.nCode;
  EXPECT_EQ(&run_.Index(), &index);
  EXPECT_TRUE(index.entry.bInitialised());
}

// The project's own operations behind its entries: the object at place 1,
// the element requests of its lookup, and which entries are of the
// running project.
TEST_F(RunProjectIndex, TheModuleGivesItsObjectOneAndAnswersElementRequests) {
  std::vector<std::string> log;
  CLoggedObject object(log, "one");
  run_.pProject()->SetCachedObject(1, &object);
  SRunProjectIndex& index = run_.Index();
  index.module.RefreshSubEntries();
  EXPECT_EQ(index.entry.pObjectOne(), &object);
  EXPECT_EQ(index.module.pObject(kCachedObjectCount), nullptr) << "no such place";
  CElementRequest request;
  request.logicalName = u"Missing";
  CXError error;
  EXPECT_EQ(index.module.nLoadElement(request, &error), kLookupNotHere);
  EXPECT_EQ(index.module.nSearchElement(request, &error), kLookupNotHere);
  ASSERT_EQ(index.module.nSubEntryCount(), 1u);
  // The component has a project of its own: its entry is not the running
  // project's.
  EXPECT_FALSE(index.module.pSubEntry(0)->bBelongsToRunningProject(&index.module));
  run_.pProject()->SetCachedObject(1, nullptr);
  EXPECT_EQ(log, std::vector<std::string>{"one"});
}

// An observer that refuses the project's start, with an error of its own.
struct CRefusingObserver final : IProjectObserver {
  bool bProjectStarted(CProject&, CXError& error) noexcept override {
    ++starts;
    error.nCode = 4321;
    return false;
  }
  void ProjectReleased(CProject&) noexcept override {}
  void VisitStaticData(CProject&, IStaticDataVisitor&) noexcept override {}
  int starts = 0;
};

TEST_F(RunProjectIndex, AFailingFirstStartStepIsToldOnceAndTheProjectIsNotInitialised) {
  CRefusingObserver observer;
  run_.pProject()->SetObserver(&observer);
  CXError error;
  EXPECT_EQ(run_.nStart(error), kFirstStartStepFailed);
  EXPECT_EQ(error.nCode, 4321);
  EXPECT_EQ(observer.starts, 1);
  EXPECT_FALSE(run_.Index().entry.bInitialised()) << "the initialisation code does not run";
  run_.pProject()->SetObserver(nullptr);
}

TEST_F(RunProjectIndex, TheEndClosesTheProjectBeforeItsComponentOnce) {
  std::vector<std::string> log;
  CLoggedObject demo(log, "Demo"), shop(log, "Shop");
  run_.pProject()->SetCachedObject(0, &demo);
  shop_->ownedProject->SetCachedObject(0, &shop);
  CXError error;
  EXPECT_TRUE(run_.bEndProject(&error));
  EXPECT_FALSE(error.bIsError());
  EXPECT_EQ(log, (std::vector<std::string>{"Demo", "Shop"}));
  EXPECT_TRUE(run_.bEndProject(&error));
  EXPECT_EQ(log.size(), 2u) << "what the end released is released once";
}

TEST_F(RunProjectIndex, TheDumpsProjectPartIsTheProjectEntrysRecordWithItsComponentsRecord) {
  CBinaryStream dump;
  ASSERT_TRUE(run_.bWriteDumpState(0x1234, dump));
  SRunProjectIndex& index = run_.Index();
  CProjectIndexEntry* shop = index.module.pSubEntry(0);
  ASSERT_NE(shop, nullptr);
  CBinaryStream alone;
  ASSERT_TRUE(shop->WriteDumpRecord(alone));

  ASSERT_EQ(U32At(dump, 0), dump.nSize()) << "one record";
  EXPECT_EQ(U32At(dump, 4), 4u);
  const uint32_t identity = U32At(dump, 8);
  // The identity block: an empty block, the name block, an empty block.
  CBinaryStream names;
  ASSERT_TRUE(names.WriteStringRecord(u"Demo") && names.WriteStringRecord(u"\\App.kvl"));
  ASSERT_EQ(identity, 4 + 4 + (4 + 4 + names.nSize()) + 4);
  EXPECT_EQ(U32At(dump, 16), 4 + 4 + names.nSize());
  EXPECT_EQ(std::memcmp(dump.pData() + 24, names.pData(), names.nSize()), 0) << "the name and the project's file";
  const uint32_t module = 8 + identity + 4;
  EXPECT_EQ(U32At(dump, module - 4), 4u);
  EXPECT_EQ(U64At(dump, module), Identity(run_.pProject()));
  // The sub-entries: the component's kind, a block with its entry's
  // identity and record, then a closing zero.
  const uint32_t subEntries = module + 8;
  EXPECT_EQ(U32At(dump, subEntries), 4 + 4 + 4 + (4 + 8 + alone.nSize()) + 4);
  EXPECT_EQ(U32At(dump, subEntries + 4), 4u);
  EXPECT_EQ(U32At(dump, subEntries + 8), shop_->kind);
  EXPECT_EQ(U32At(dump, subEntries + 12), 4 + 8 + alone.nSize());
  EXPECT_EQ(U64At(dump, subEntries + 16), Identity(shop));
  EXPECT_EQ(std::memcmp(dump.pData() + subEntries + 24, alone.pData(), alone.nSize()), 0);
  const uint32_t own = subEntries + 24 + alone.nSize();
  EXPECT_EQ(U32At(dump, own), 0u);
  // Then the project's outer block under the dump's record.
  EXPECT_EQ(U64At(dump, own + 8), 0x1234u);
}

// A component loads on any language thread and changes the project's loaded
// links under its library list lock: the dump and the end read them under
// it too, so while another thread holds it they wait.
TEST_F(RunProjectIndex, TheSubEntriesAndTheEndWaitForAComponentLoadOnAnotherThread) {
  const struct {
    const char* step;
    std::function<bool(CRunProject&)> run;
  } steps[] = {
      {"sub-entries made again (start, end and dump)", [](CRunProject& run) {
         run.Index().module.RefreshSubEntries();
         return run.Index().module.nSubEntryCount() == 1;
       }},
      {"end", [](CRunProject& run) {
         CXError error;
         return run.bEndProject(&error);
       }},
  };
  run_.Index();  // made beforehand: only the reading of the links is left to wait
  for (const auto& step : steps) {
    SCOPED_TRACE(step.step);
    std::atomic<bool> done{false};
    bool answer = false;
    std::thread other;
    {
      CLibraryListLock loading(*run_.pProject());
      other = std::thread([&] {
        answer = step.run(run_);
        done = true;
      });
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      EXPECT_FALSE(done) << "it read the links while a load held them";
    }
    other.join();
    EXPECT_TRUE(done);
    EXPECT_TRUE(answer);
  }
}

}  // namespace
