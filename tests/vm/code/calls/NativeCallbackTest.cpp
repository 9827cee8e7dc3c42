#include "vm/code/calls/NativeCallback.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

// Records each run and answers what the test asks for.
class CRunnerDouble : public INativeCallbackRunner {
 public:
  CRunnerDouble() : pSaved(SetNativeCallbackRunner(this)) {}
  ~CRunnerDouble() { SetNativeCallbackRunner(pSaved); }
  INativeCallbackRunner* pSaved;
  uint32_t nRun(CCodeModule* pModule, CExecContext* pContext, CInstance* pInstance, const uint32_t* pArguments,
                uint32_t nArguments) noexcept override {
    modules.push_back(pModule);
    contexts.push_back(pContext);
    instances.push_back(pInstance);
    lastArguments.assign(pArguments, pArguments + nArguments);
    return pfnAnswer ? pfnAnswer(pArguments) : 0;
  }
  uint32_t (*pfnAnswer)(const uint32_t* pArguments) = nullptr;
  std::vector<CCodeModule*> modules;
  std::vector<CExecContext*> contexts;
  std::vector<CInstance*> instances;
  std::vector<uint32_t> lastArguments;
};

struct SCallbackDeleter {
  void operator()(SNativeCallback* p) const { FreeNativeCallback(p); }
};
using CallbackPtr = std::unique_ptr<SNativeCallback, SCallbackDeleter>;

auto* const kModule = reinterpret_cast<CCodeModule*>(uintptr_t(0x1000));
auto* const kContext = reinterpret_cast<CExecContext*>(uintptr_t(0x2000));

TEST(NativeCallback, SixArgumentsArriveAsOneBlockAndTheResultReturns) {
  CRunnerDouble runner;
  runner.pfnAnswer = [](const uint32_t* a) -> uint32_t { return a[0] * 100000 + a[5]; };
  CallbackPtr callback(pMakeNativeCallback(nullptr, kModule, kContext, 6));
  ASSERT_TRUE(callback);
  using Fn = uint32_t (*)(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t);
  auto pfn = reinterpret_cast<Fn>(pCallbackAddress(callback.get()));
  EXPECT_EQ(pfn(1, 2, 3, 4, 5, 0xFFFFFFF0u), 100000u + 0xFFFFFFF0u);
  EXPECT_EQ(runner.lastArguments, (std::vector<uint32_t>{1, 2, 3, 4, 5, 0xFFFFFFF0u}));
  EXPECT_EQ(runner.modules, (std::vector<CCodeModule*>{kModule}));
  EXPECT_EQ(runner.contexts, (std::vector<CExecContext*>{kContext}));
  EXPECT_EQ(runner.instances, (std::vector<CInstance*>{nullptr}));
}

TEST(NativeCallback, ALibraryFunctionCallsTheProcedure) {
  CRunnerDouble runner;
  // The procedure compares the ints its two pointer arguments designate.
  runner.pfnAnswer = [](const uint32_t* a) -> uint32_t {
    int x, y;
    std::memcpy(&x, reinterpret_cast<const void*>(uintptr_t(a[0])), sizeof x);
    std::memcpy(&y, reinterpret_cast<const void*>(uintptr_t(a[1])), sizeof y);
    return uint32_t((x > y) - (x < y));
  };
  CallbackPtr callback(pMakeNativeCallback(nullptr, kModule, kContext, 2));
  ASSERT_TRUE(callback);
  int values[] = {5, -3, 9, 0, 2};
  std::qsort(values, 5, sizeof(int),
             reinterpret_cast<int (*)(const void*, const void*)>(pCallbackAddress(callback.get())));
  EXPECT_EQ(std::vector<int>(values, values + 5), (std::vector<int>{-3, 0, 2, 5, 9}));
}

TEST(NativeCallback, CallableFromAnotherThreadAndWithoutArguments) {
  CRunnerDouble runner;
  runner.pfnAnswer = [](const uint32_t*) -> uint32_t { return 42; };
  CallbackPtr callback(pMakeNativeCallback(nullptr, kModule, kContext, 0));
  ASSERT_TRUE(callback);
  auto pfn = reinterpret_cast<uint32_t (*)()>(pCallbackAddress(callback.get()));
  uint32_t nResult = 0;
  std::thread other([&] { nResult = pfn(); });
  other.join();
  EXPECT_EQ(nResult, 42u);
  EXPECT_TRUE(runner.lastArguments.empty());
}

TEST(NativeCallback, LimitsAndNoRunner) {
  // The library's own runner is installed when it loads.
  INativeCallbackRunner* pSaved = SetNativeCallbackRunner(nullptr);
  EXPECT_EQ(pMakeNativeCallback(nullptr, kModule, kContext, kMaxCallbackArguments + 1), nullptr);
  CallbackPtr callback(pMakeNativeCallback(nullptr, kModule, kContext, 1));
  ASSERT_TRUE(callback);
  EXPECT_EQ(reinterpret_cast<uint32_t (*)(uint32_t)>(pCallbackAddress(callback.get()))(7), 0u);
  EXPECT_EQ(pCallbackAddress(nullptr), nullptr);
  SetNativeCallbackRunner(pSaved);
}

// The mapping of an address in /proc/self/maps ("r-xp", ...).
std::string PermissionsOf(const void* pAddress) {
  std::FILE* pMaps = std::fopen("/proc/self/maps", "r");
  if (!pMaps) return {};
  char line[512];
  std::string found;
  const auto address = reinterpret_cast<uintptr_t>(pAddress);
  while (std::fgets(line, sizeof line, pMaps)) {
    unsigned long long begin, end;
    char permissions[8];
    if (std::sscanf(line, "%llx-%llx %7s", &begin, &end, permissions) == 3 && address >= begin && address < end) {
      found = permissions;
      break;
    }
  }
  std::fclose(pMaps);
  return found;
}

TEST(NativeCallback, CodeIsNeverWritableAndExecutableAtOnce) {
  CallbackPtr callback(pMakeNativeCallback(nullptr, kModule, kContext, 3));
  ASSERT_TRUE(callback);
  const std::string permissions = PermissionsOf(pCallbackAddress(callback.get()));
  ASSERT_EQ(permissions.size(), 4u);
  EXPECT_EQ(permissions[2], 'x');
  EXPECT_EQ(permissions[1], '-');
}

}  // namespace
