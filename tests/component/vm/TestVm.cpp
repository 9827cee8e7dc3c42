// A stand-in virtual machine for the component protocol tests: it hands out
// numbered services through Execution 3053, logs what components ask of it,
// and exports value operations under the virtual machine's names (32-bit
// integers only; every other pair is refused).
#include <cstring>

#include "common/Export.h"
#include "common/component/ComponentGlue.h"
#include "common/component/ProtocolRecords.h"
#include "common/strings/StringAllocator.h"
#include "common/text/TextService.h"

namespace {

constexpr uint32_t kTypeInt32 = 8;
constexpr uint32_t kLogSize = 64;

uint32_t gLog[kLogSize];
uint32_t gLogCount = 0;
uintptr_t gCheckMode = 0;

void Log(uint32_t entry) {
  if (gLogCount < kLogSize) gLog[gLogCount++] = entry;
}

class TestTypeRegistry final : public ITypeRegistry {
 public:
  uintptr_t CheckMode(uintptr_t, uintptr_t) noexcept override { return gCheckMode; }
  void* Reserved1() noexcept override { return nullptr; }
  void* Companion(void*) noexcept override { return nullptr; }
  void* Reserved3() noexcept override { return nullptr; }
  void* FindOrCreateType(const char16_t*, uintptr_t) noexcept override { return nullptr; }
};

// The machine's string allocator: the heap allocator of this copy, counting
// the blocks that libraries take and give back through it.
class CountingAllocator final : public IStringAllocator {
 public:
  int32_t nLevel() noexcept override { return 2; }
  int32_t nAllocate(char** text, uint32_t bytes) noexcept override { return nAllocateEx(text, bytes, 0); }
  int32_t nReallocate(char** text, uint32_t bytes) noexcept override { return nReallocateEx(text, bytes, 0); }
  void Free(char* text) noexcept override {
    if (text) ++frees;
    Heap().Free(text);
  }
  int32_t nAllocateEx(char** text, uint32_t bytes, uint32_t flags) noexcept override {
    ++allocations;
    return Heap().nAllocateEx(text, bytes, flags);
  }
  int32_t nReallocateEx(char** text, uint32_t bytes, uint32_t flags) noexcept override {
    if (!*text) ++allocations;
    return Heap().nReallocateEx(text, bytes, flags);
  }
  uint32_t allocations = 0, frees = 0;

 private:
  static IStringAllocator& Heap() noexcept { return *pBoundStringAllocator(); }
};

// Two text services of the machine, set to other character sets and
// locales than a library's own default (127, 1036): the one handed out as
// service 12 and the one a test hands over with code 4878.
CTextService& MachineTextService(int which) noexcept {
  static CTextService greek, turkish;
  static const bool set = (greek.SetCharset(161, 1032), turkish.SetCharset(162, 1055), true);
  (void)set;
  return which ? turkish : greek;
}

TestTypeRegistry gRegistry;
CountingAllocator gStringAllocator;
int gManager, gConversionObject;
const char16_t kProduct[] = u"TestProduct";

uintptr_t Service(uint32_t number) {
  switch (number) {
    case kServiceRunMode: return 30;
    case kServiceLanguage: return 4;
    case kServiceProductName: return reinterpret_cast<uintptr_t>(kProduct);
    case kServiceFlags: return 0x40;
    case kServiceRunMode2: return 20;
    case kServiceComponentManager: return reinterpret_cast<uintptr_t>(&gManager);
    case kServiceVersion: return 21;
    case kServiceTypeRegistry: return reinterpret_cast<uintptr_t>(static_cast<ITypeRegistry*>(&gRegistry));
    case kServiceTextService: return reinterpret_cast<uintptr_t>(&MachineTextService(0));
    case kServiceStringAllocator: return reinterpret_cast<uintptr_t>(&gStringAllocator);
    case kService10: return 1010;
    case kService14: return 1414;
    case kService15: return 1515;
    default: return 0;
  }
}

int32_t ReadInt32(const void* data) {
  int32_t value;
  std::memcpy(&value, data, sizeof value);
  return value;
}

int32_t Refuse() { return 105; }

}  // namespace

// Service requests are logged as their number, other codes as the code itself.
KP_EXPORT uintptr_t Execution(uint32_t code, uintptr_t arg, uintptr_t extra) noexcept {
  if (code == kExecGetService) {
    Log(static_cast<uint32_t>(arg));
    return Service(static_cast<uint32_t>(arg));
  }
  Log(code);
  return code == kExecLibraryUnloaded && arg == 0 && extra == kUnloadedWhileAttachedArg ? 1 : 0;
}

KP_EXPORT void* pQueryProxy(uint32_t classId) noexcept {
  return classId == kClassConversionObject ? &gConversionObject : nullptr;
}

KP_EXPORT uint32_t TestVmLog(uint32_t* out, uint32_t max) noexcept {
  for (uint32_t i = 0; i < gLogCount && i < max; ++i) out[i] = gLog[i];
  return gLogCount;
}
KP_EXPORT void TestVmReset() noexcept { gLogCount = 0; gCheckMode = 0; }
KP_EXPORT void TestVmSetCheckMode(uintptr_t mode) noexcept { gCheckMode = mode; }
KP_EXPORT void* TestVmManager() noexcept { return &gManager; }
KP_EXPORT void* TestVmTextService(int which) noexcept { return &MachineTextService(which); }
KP_EXPORT void TestVmStringCounts(uint32_t* allocations, uint32_t* frees) noexcept {
  *allocations = gStringAllocator.allocations;
  *frees = gStringAllocator.frees;
}

KP_EXPORT int32_t nConversionDepassementExt(const void* source, uint32_t sourceType, void* destination,
                                            uint32_t destinationType, uint32_t, const uint32_t*) noexcept {
  if ((sourceType & 0xff) != kTypeInt32 || (destinationType & 0xff) != kTypeInt32) return 104;
  std::memcpy(destination, source, 4);
  return 0;
}
KP_EXPORT void FinConversion(void*, uint32_t) noexcept {}

KP_EXPORT int32_t bCanCompareEx(uint32_t left, uint32_t right, uint32_t) noexcept {
  return (left & 0xff) == kTypeInt32 && (right & 0xff) == kTypeInt32;
}

#define KP_TEST_RESULT_TYPE(name) \
  KP_EXPORT uint16_t name(uint32_t left, uint32_t right, uint32_t) noexcept { \
    return (left & 0xff) == kTypeInt32 && (right & 0xff) == kTypeInt32 ? kTypeInt32 : 0; \
  }
KP_TEST_RESULT_TYPE(wAjouteEx)
KP_TEST_RESULT_TYPE(wSoustraitEx)
KP_TEST_RESULT_TYPE(wMultiplieEx)
KP_TEST_RESULT_TYPE(wDiviseEx)
KP_TEST_RESULT_TYPE(wModuloEx)

#define KP_TEST_BINARY(name, expression) \
  KP_EXPORT int32_t name(const void* l, uint32_t lt, const void* r, uint32_t rt, int32_t* result, uint32_t, \
                         uint32_t*) noexcept { \
    if ((lt & 0xff) != kTypeInt32 || (rt & 0xff) != kTypeInt32) return Refuse(); \
    int32_t a = ReadInt32(l), b = ReadInt32(r); \
    *result = (expression); \
    return 0; \
  }
KP_TEST_BINARY(nComparaisonEx, a < b ? -1 : a > b ? 1 : 0)
KP_TEST_BINARY(nEgaliteEx, a == b)
KP_TEST_BINARY(nSuperieurEx, a > b)
KP_TEST_BINARY(nInferieurEx, a < b)
KP_TEST_BINARY(nPresqueEgalEx, a == b)
KP_TEST_BINARY(nSoupleEgalEx, a == b)
// Text matching is not needed by the tests: every pair is refused.
#define KP_TEST_REFUSED(name) \
  KP_EXPORT int32_t name(const void*, uint32_t, const void*, uint32_t, int32_t*, uint32_t, uint32_t*) noexcept { \
    return Refuse(); \
  }
KP_TEST_REFUSED(nCommenceParEx)
KP_TEST_REFUSED(nCommenceParSoupleEx)
KP_TEST_REFUSED(nCommenceParTresSoupleEx)
KP_TEST_REFUSED(nContientEx)
KP_TEST_REFUSED(nContientSoupleEx)
KP_TEST_REFUSED(nContientTresSoupleEx)
KP_TEST_REFUSED(nTermineParEx)
KP_TEST_REFUSED(nTermineParSoupleEx)
KP_TEST_REFUSED(nTermineParTresSoupleEx)
KP_TEST_BINARY(nETLogiqueEx, a && b)
KP_TEST_BINARY(nOULogiqueEx, a || b)

KP_EXPORT int32_t nNONLogiqueEx(const void* operand, uint32_t type, int32_t* result, uint32_t, uint32_t*) noexcept {
  if ((type & 0xff) != kTypeInt32) return Refuse();
  *result = ReadInt32(operand) == 0;
  return 0;
}

KP_EXPORT int32_t nNegationEx(const void* operand, uint32_t type, void* result, uint16_t* resultType, uint32_t,
                              uint32_t*) noexcept {
  if ((type & 0xff) != kTypeInt32) return Refuse();
  int32_t value = -ReadInt32(operand);
  std::memcpy(result, &value, 4);
  *resultType = kTypeInt32;
  return 0;
}

#define KP_TEST_ARITHMETIC(name, divides, expression) \
  KP_EXPORT int32_t name(const void* l, uint32_t lt, const void* r, uint32_t rt, void* result, \
                         uint16_t* resultType, uint32_t, uint32_t*) noexcept { \
    if ((lt & 0xff) != kTypeInt32 || (rt & 0xff) != kTypeInt32) return Refuse(); \
    int32_t a = ReadInt32(l), b = ReadInt32(r); \
    if ((divides) && b == 0) return 101; \
    int32_t value = (expression); \
    std::memcpy(result, &value, 4); \
    *resultType = kTypeInt32; \
    return 0; \
  }
KP_TEST_ARITHMETIC(nAdditionEx, false, a + b)
KP_TEST_ARITHMETIC(nSoustractionEx, false, a - b)
KP_TEST_ARITHMETIC(nMultiplicationEx, false, a * b)
KP_TEST_ARITHMETIC(nDivisionEx, true, a / b)
KP_TEST_ARITHMETIC(nModuloEx, true, a % b)
