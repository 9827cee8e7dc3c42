// The typed-value operations built on the machine's entries, bound from the
// stand-in machine (kpcplhost), which refuses every pair.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/component/ValueOperationBinding.h"
#include "common/values/CTypedValue.h"
#include "controls/objectmodel/values/ValueArithmetic.h"
#include "platform/Modules.h"

namespace {

// A four-byte real is widened to a double, while an integer is refused with 105 instead of being
// converted.
TEST(ValueArithmetic, Real8ReadsOnlyPlainReals) {
  CTypedValue value;
  uint8_t data[kTypedValueDataSize] = {};
  float single = 1.5f;
  // Fills only the first four bytes of the buffer, and the rest stay zero.
  std::memcpy(data, &single, sizeof single);
  value.AttachRaw(kTypeReal32, data);
  double out = 0;
  EXPECT_EQ(nGetReal8(value, &out), 0);
  EXPECT_EQ(out, 1.5);
  value.SetInt32(3);
  // A value that no conversion here would give: finding 7 again shows that the refused call wrote
  // nothing.
  out = 7;
  EXPECT_EQ(nGetReal8(value, &out), 105);
  EXPECT_EQ(out, 7);
}

TEST(ValueArithmetic, NullOperandsCompareWithoutTheMachine) {
  CTypedValue null, number;
  null.SetInt32(1);
  // The null mark goes on top of a stored 1, equal to the other operand, so 103 can only come from
  // the mark.
  null.SetMarkerBits(kTypeNullBit);
  number.SetInt32(1);
  int32_t result = 42;
  EXPECT_EQ(nValuesEqual(null, number, &result, 0), 103);
  EXPECT_EQ(nValuesGreater(number, null, &result, 0), 103);
  EXPECT_EQ(result, 42);
}

TEST(ValueArithmetic, MachineFailuresComeBackAndLeaveTheTarget) {
  platform::ModuleHandle host = platform::LoadModuleFile(std::string(KP_TEST_MODULE_DIR) + "/kpcplhost.so");
  ASSERT_NE(host, nullptr);
  // Binding comes before the first operation, since the 105 expected below is the bound machine's
  // refusal.
  ASSERT_TRUE(BindCalcFromVm(host, 2, 1));
  CTypedValue target, other;
  target.SetInt32(2);
  other.SetInt32(3);
  EXPECT_EQ(nAdd(target, other), 105);
  int32_t kept = 0;
  target.nGetInt32(&kept);
  EXPECT_EQ(kept, 2);
  int32_t result = 0;
  EXPECT_EQ(nValuesEqual(target, other, &result, 0), 105);  // non-null values of any types are passed on
  EXPECT_EQ(bBindVmExecution(host), reinterpret_cast<uintptr_t>(platform::GetModuleExport(host, "Execution")));
  // Unloaded last, because the calls and the export lookup above use this module.
  platform::FreeModule(host);
}

}  // namespace
