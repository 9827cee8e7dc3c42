// The engine manager's memory settings, contexts by number, handles with
// their kind bytes and string pool.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>

#include "common/errors/CXError.h"
#include "database/component/EngineManager.h"
#include "database/context/DatabaseContext.h"
#include "database/descriptions/ConnectionDescription.h"
#include "database/engine/EngineErrors.h"
#include "database/foundation/EngineError.h"
#include "database/localfile/PhysicalFile.h"
#include "database/localfile/ProviderInterfaces.h"

namespace {

// Runs the call and returns the engine error it raises. If nothing is raised, the result is an
// untouched CXError, so a comparison with an expected code fails; exceptions of other types pass
// through to the test framework.
CXError Raised(const std::function<void()>& call) {
  CXError caught;
  try {
    call();
  } catch (_CXErrorModule7& error) {
    // The error object ends with the catch block, so its content is copied out first.
    caught.CopyFrom(error.Error());
  }
  return caught;
}

TEST(ManagerTables, TheCacheBudgetAndCeilingFollowTheMemory) {
  const struct {
    uint64_t memory;
    uint32_t budget;
    uint64_t ceiling;
  } cases[] = {
      {67108864, 2097152, 53687091},              // 64 MB
      {73400319, 2097152, 58720255},              // one byte under 70 MB
      {73400320, 2097152, 58720256},              // 70 MB: a tenth of 20 MB
      {134217728, 8178892, 107374182},            // 128 MB
      {2149580800, 209715200, 1719664640},        // a tenth of what passes 50 MB is 200 MB exactly
      {2684354560, 209715200, 2147483648},        // 2.5 GB
      {uint64_t(8) << 30, 209715200, 3435973836}, // read as the largest 32-bit size
  };
  // The budget is a tenth of the memory above 50 MB, held between 2 MB and 200 MB; the ceiling is
  // four fifths of the memory, rounded down. For 128 MB: 134217728 - 52428800 = 81788928, a tenth
  // is 8178892, and the ceiling is 107374182. One byte under 70 MB the tenth would be 2097151, so
  // the lower bound of 2097152 applies. For 8 GB the ceiling is four fifths of 4294967295.
  for (const auto& c : cases) {
    CEngineManager manager;
    EXPECT_TRUE(manager.Initialise(c.memory));
    EXPECT_EQ(manager.nCacheBudget(), c.budget) << c.memory;
    EXPECT_EQ(manager.nMemoryCeiling(), c.ceiling) << c.memory;
  }
}

// The device's whole memory as the system lists it, in bytes.
uint64_t nDeviceMemory() {
  std::ifstream info("/proc/meminfo");
  std::string field;
  uint64_t kilobytes = 0;
  // Reads pairs of a name and a number. This relies on MemTotal being the first entry: the unit
  // after its number would be taken as the next name and put the pairs out of step.
  while (info >> field >> kilobytes)
    if (field == "MemTotal:") return kilobytes * 1024;
  return 0;
}

TEST(ManagerTables, TheLibraryStartSizesTheMemorySettingsFromTheDevicesWholeMemory) {
  // Ends a manager that an earlier test may have left, so the start below builds one from the
  // device's memory; the closing call does the same for later tests.
  EndEngineManager();
  ASSERT_TRUE(bStartEngineManager());
  CEngineManager& manager = *pEngineManager();
  // The sizing itself is pinned by the table above; here only the figure
  // the start hands it.
  CEngineManager sizedByWholeMemory;
  ASSERT_GT(nDeviceMemory(), 0u);
  sizedByWholeMemory.Initialise(nDeviceMemory());
  EXPECT_EQ(manager.nMemoryCeiling(), sizedByWholeMemory.nMemoryCeiling()) << "not what is free at the moment";
  EXPECT_EQ(manager.nCacheBudget(), sizedByWholeMemory.nCacheBudget());
  EXPECT_EQ(manager.MemoryBudget().limit, int64_t(manager.nMemoryCeiling())) << "memory files stop at the ceiling";
  EndEngineManager();
}

TEST(ManagerTables, UnknownMemoryLeavesMemoryFilesUnbounded) {
  CEngineManager manager;
  // A size of 0 stands for unknown memory: the initialisation still succeeds and the limit becomes
  // the largest 64-bit value instead of 0.
  EXPECT_TRUE(manager.Initialise(0));
  EXPECT_EQ(manager.MemoryBudget().limit, INT64_MAX) << "a failed memory query refuses no memory file";
}

// An access library that counts the uses it is given.
class CCountedLibrary final : public IAccessProvider {
 public:
  uint32_t nGetVersion() override { return 12; }
  void AddRef() override { ++uses; }
  void Release() override { --uses; }
  IProviderExtension* pGetExtension(int32_t) override { return nullptr; }
  const SProviderError* pGetLastError() override { return nullptr; }
  IProviderTable* pOpenTable(const CConnectionDescription&, CFileDescription&) override { return nullptr; }
  void SetCallerName(CProviderCall*, const char16_t*) override {}

  // Starts at 0, so any use taken and not given back shows as a positive number at the end.
  int uses = 0;
};

TEST(ManagerTables, TheEndUnloadsTheAccessLibrariesStillHeld) {
  constexpr int32_t kKind = 3;
  // Declared before the manager so that it outlives it: the manager holds a pointer to this
  // library and a loader that captures it by reference.
  CCountedLibrary library;
  CEngineManager manager;
  ASSERT_TRUE(manager.Initialise(0));
  manager.RegisterAccessLibrary(kKind, [&] {
    library.AddRef();  // the use the interface comes with
    return &library;
  });
  auto* connection = new CConnectionDescription;
  IAccessProvider* held = manager.pGetAccessProvider(kKind, *connection);
  // The connection is needed just for the request; the provider stays in use after it is released.
  connection->Release();
  ASSERT_EQ(held, &library);
  // The test gives neither of the two uses back, which leaves Terminate to clear them.
  EXPECT_EQ(manager.nAccessProviderUses(kKind), 2u);
  manager.Terminate();
  EXPECT_EQ(manager.nAccessProviderUses(kKind), 0u);
  EXPECT_EQ(library.uses, 0) << "every use given back";
}

TEST(ManagerTables, TheEndReleasesTheSharedFilesStillOpen) {
  CEngineManager manager;
  ASSERT_TRUE(manager.Initialise(0));
  CPhysicalFile* made = pCreatePhysicalFile(u"/tmp/kept.fic", kPhysicalLocal);
  ASSERT_NE(made, nullptr);
  made->AddRef();
  manager.RegisterSharedFile(made)->Release();  // the table's use is left
  ASSERT_EQ(manager.nOpenFileCount(), 1u);
  manager.Terminate();
  EXPECT_EQ(manager.nOpenFileCount(), 0u) << "released before the access libraries go";
}

TEST(ManagerTables, ContextsAreNumberedAndLiveUntilTheirLastReference) {
  CEngineManager manager;
  CDatabaseContext* first = manager.pCreateContext();
  CDatabaseContext* second = manager.pCreateContext();
  EXPECT_EQ(first->nGetNumber(), 1u);
  EXPECT_EQ(second->nGetNumber(), 2u);
  EXPECT_EQ(manager.pFindContext(2), second);
  manager.AddRefContext(first);
  // The release returns the references left. The context starts with one and AddRefContext makes
  // two, so the answers are 1 and then 0, after which number 1 finds nothing.
  EXPECT_EQ(manager.nReleaseContext(first), 1u);
  EXPECT_EQ(manager.nReleaseContext(first), 0u);
  EXPECT_EQ(manager.pFindContext(1), nullptr);
  manager.RemoveContext(second);
  EXPECT_EQ(manager.nContextCount(), 0u);

  // The highest number is still handed out. The creation after it raises an error instead of
  // reusing a low number, and the count of 1 shows that the failed call left no context behind.
  manager.SetNextContextNumber(0xFFFFFFFFu);
  EXPECT_EQ(manager.pCreateContext()->nGetNumber(), 0xFFFFFFFFu);
  EXPECT_EQ(Raised([&] { manager.pCreateContext(); }).nCode, int32_t(kErrContextNumbers)) << "numbers wrapped";
  EXPECT_EQ(manager.nContextCount(), 1u);
  EXPECT_TRUE(manager.Initialise(0));
  manager.Terminate();
  EXPECT_EQ(manager.nContextCount(), 0u) << "the end deletes every context";
}

TEST(ManagerTables, HandlesNameObjectsOfOneKind) {
  CEngineManager manager;
  int first = 0, second = 0, third = 0;
  // Handle 0 means no object in both directions: registering null gives 0, and looking up 0 gives
  // null without an error. Any other number that is not registered, such as 99, raises the same
  // error as a wrong kind.
  EXPECT_EQ(manager.nRegisterHandle(nullptr, 5), 0u);
  const uint32_t a = manager.nRegisterHandle(&first, 5);
  EXPECT_EQ(a, 1u);
  EXPECT_EQ(manager.pGetHandleObject(a, 5), &first);
  EXPECT_EQ(manager.pGetHandleObject(0, 5), nullptr);
  const CXError wrongKind = Raised([&] { manager.pGetHandleObject(a, 6); });
  EXPECT_EQ(wrongKind.nCode, int32_t(kErrHandleKind));
  EXPECT_EQ(Raised([&] { manager.pGetHandleObject(99, 5); }).nCode, int32_t(kErrHandleKind));

  // Unlike context numbers, handles wrap around: 0 is skipped because it means no object, and 1 is
  // skipped because `first` still holds it.
  manager.SetNextHandle(0xFFFFFFFFu);
  EXPECT_EQ(manager.nRegisterHandle(&second, 1), 0xFFFFFFFFu);
  EXPECT_EQ(manager.nRegisterHandle(&third, 1), 2u) << "after the last number: 1, taken, then 2";
  manager.UnregisterHandle(a);
  // Removing a number that was never given out is accepted silently; an error here would fail the
  // test.
  manager.UnregisterHandle(12345);
  EXPECT_EQ(Raised([&] { manager.pGetHandleObject(a, 5); }).nCode, int32_t(kErrHandleKind));
}

TEST(ManagerTables, EqualTextsShareOnePooledCopy) {
  CEngineManager manager;
  const std::u16string text = u"Customer";
  const char16_t* first = manager.pInternString(text.c_str());
  const char16_t* second = manager.pInternString(u"Customer");
  EXPECT_EQ(first, second);
  EXPECT_NE(first, text.c_str());
  EXPECT_NE(manager.pInternString(u"customer"), first) << "the pool keeps letter case";
  EXPECT_EQ(manager.pInternString(nullptr), nullptr);
  // Two releases match the two requests that returned this pointer. After them it must not be
  // used, which is why the last check asks for the text again and does not compare addresses.
  manager.ReleasePooledString(first);
  manager.ReleasePooledString(first);
  EXPECT_NE(manager.pInternString(u"Customer"), nullptr) << "stored again after the last release";
}

}  // namespace
