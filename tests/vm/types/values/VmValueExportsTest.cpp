// The value operations as another library sees them: kp200vm.so loaded by
// file name and every operation bound by its exported name.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "common/values/CTypedValue.h"
#include "common/values/ValueOperationLink.h"

namespace {

// The fixture keeps one library handle for its tests, which is why each of them asserts the handle
// first and prints dlerror() when loading failed. RTLD_NOW resolves function symbols during
// dlopen, so a missing dependency shows there and not at the first call. RTLD_LOCAL keeps the
// library's names out of the global lookup, so the tests reach them through dlsym on this handle.
class VmExports : public ::testing::Test {
 protected:
  // Loaded once and kept, as a process keeps the virtual machine: the
  // machine's process-wide services live until the process ends.
  static void SetUpTestSuite() { handle_ = dlopen(KP_FRAMEWORK_DIR "/kp200vm.so", RTLD_NOW | RTLD_LOCAL); }
  // F has to match the exported function's real signature, because the cast hides a mismatch from
  // the compiler and it would surface as corrupt arguments at the call. An unknown name gives
  // null, which callers test before use. With glibc a null handle means the default search scope,
  // another reason to check the handle before binding.
  template <class F>
  static F Bind(const char* name) {
    return reinterpret_cast<F>(dlsym(handle_, name));
  }
  static void* handle_;
};
void* VmExports::handle_ = nullptr;

TEST_F(VmExports, EveryOperationIsExportedByName) {
  ASSERT_NE(handle_, nullptr) << dlerror();
  const char* const kNames[] = {
      "nConversion", "nConversionDepassement", "nConversionDepassementEx", "nConversionDepassementExt",
      "FinConversion", "nEgalite", "nEgaliteEx", "nSuperieur", "nSuperieurEx", "nInferieur", "nInferieurEx",
      "nComparaison", "nComparaisonEx", "nPresqueEgal", "nPresqueEgalEx", "nSoupleEgal", "nSoupleEgalEx",
      "nCommencePar", "nCommenceParEx", "nCommenceParSouple", "nCommenceParSoupleEx", "nCommenceParTresSouple",
      "nCommenceParTresSoupleEx", "nContientEx", "nContientSoupleEx", "nContientTresSoupleEx", "nTermineParEx",
      "nTermineParSoupleEx", "nTermineParTresSoupleEx", "bCanCompare", "bCanCompareEx", "bIsBoolean", "bNegatif",
      "bIsString", "bIsStringAW", "nETLogique", "nETLogiqueEx", "nOULogique", "nOULogiqueEx", "nNONLogique",
      "nNONLogiqueEx", "nNegation", "nNegationEx", "nAddition", "nAdditionEx", "nSoustraction", "nSoustractionEx",
      "nMultiplication", "nMultiplicationEx", "nDivision", "nDivisionEx", "nModulo", "nModuloEx", "wAjoute",
      "wAjouteEx", "wSoustrait", "wSoustraitEx", "wMultiplie", "wMultiplieEx", "wDivise", "wDiviseEx", "wModulo",
      "wModuloEx"};
  // EXPECT lets the loop go on after a failure, so one run names all the missing exports.
  for (const char* name : kNames) EXPECT_NE(dlsym(handle_, name), nullptr) << name;
  EXPECT_EQ(dlsym(handle_, "nConvertBetweenTypes"), nullptr);  // internals stay hidden
}

TEST_F(VmExports, CallsWithDataAndTypePairs) {
  ASSERT_NE(handle_, nullptr) << dlerror();
  using Convert = int32_t (*)(const void*, uint32_t, void*, uint32_t, uint32_t, const uint32_t*);
  using Arithmetic = int32_t (*)(const void*, uint32_t, const void*, uint32_t, void*, uint16_t*, uint32_t, uint32_t*);
  using Test = int32_t (*)(const void*, uint32_t, const void*, uint32_t, int32_t*, uint32_t, uint32_t*);
  auto convert = Bind<Convert>("nConversionDepassementExt");
  auto add = Bind<Arithmetic>("nAdditionEx");
  auto equal = Bind<Test>("nEgaliteEx");
  ASSERT_TRUE(convert && add && equal);
  int16_t n = 300;
  uint8_t byte = 0;
  // The operand's type code follows its pointer: 7 for the int16_t, 2 for the byte. 300 is 256 +
  // 44, so the byte keeps 44 and the status 1 reports the loss.
  EXPECT_EQ(convert(&n, 7, &byte, 2, 0, nullptr), 1);
  EXPECT_EQ(byte, 44);
  int32_t a = 2147483647, b = 1;
  // The sum's type is chosen by the call, so the buffer is larger and more strictly aligned than
  // an int32_t needs. Here 2147483647 + 1 leaves the 32-bit range and comes back as type 9, read
  // as eight bytes.
  alignas(8) uint8_t result[24] = {};
  uint16_t type = 0;
  EXPECT_EQ(add(&a, 8, &b, 8, result, &type, 0, nullptr), 0);
  EXPECT_EQ(type, 9);
  int64_t sum;
  std::memcpy(&sum, result, 8);
  EXPECT_EQ(sum, 2147483648LL);
  int32_t r = -1;
  EXPECT_EQ(equal(&a, 0x108, &b, 8, &r, 0, nullptr), 104);  // Null operands are refused
  // Status and answer travel separately: 0 says the comparison ran, and r holds 1 for equal.
  EXPECT_EQ(equal(&a, 8, &a, 8, &r, 0, nullptr), 0);
  EXPECT_EQ(r, 1);
}

// A library's own typed value bound to the machine's exports by name, as a
// component binds them when it is attached.
TEST_F(VmExports, TypedValueOfAnotherLibraryConvertsThroughTheExports) {
  ASSERT_NE(handle_, nullptr) << dlerror();
  SValueOperationLink link;
  link.pConversion = Bind<PFN_nConversion>("nConversionDepassementExt");
  link.pFinConversion = Bind<PFN_FinConversion>("FinConversion");
  link.pDivision = Bind<PFN_nDivision>("nDivisionEx");
  ASSERT_TRUE(link.pConversion && link.pFinConversion && link.pDivision);
  // The binding outlives this test, so the previous one is put back at the end. No ASSERT may
  // stand between the two binds, since it would return early and skip the restore.
  const SValueOperationLink previous = BoundValueOperations();
  BindValueOperations(link);
  CTypedValue v, two, quotient;
  v.SetInt32(-1);
  // The four bytes of -1 stay as they are and read as 0xffffffff, while the result 1 tells that
  // the value did not fit.
  EXPECT_EQ(v.nConvert(kTypeUInt32, 0, nullptr), 1);
  uint32_t bits = 0;
  std::memcpy(&bits, v.pData(), 4);
  EXPECT_EQ(bits, 0xffffffffu);
  v.SetInt32(7);
  two.SetInt32(2);
  EXPECT_EQ(v.nDivide(two, &quotient), 0);
  // 7 / 2 has a fraction, so dividing two integers answers a real.
  EXPECT_EQ(quotient.nLowType(), kTypeReal64);
  BindValueOperations(previous);
}

}  // namespace
