// Increment and decrement of variables whose code has no in-place step:
// through the value, with the refusals reported as the step's errors.
#include <gtest/gtest.h>

#include <cstring>

#include "common/errors/CXError.h"
#include "common/values/TypeCodes.h"
#include "vm/types/variablemodel/Variable.h"

namespace {

struct SVariable {
  SVariable(uint16_t nCode, uint32_t nOptions) {
    p = pAllocVariable(CValueType(nCode, 0), storage, nullptr, nOptions);
    EXPECT_EQ(p->bInitVariable(0, nullptr, &error), 1);
  }
  ~SVariable() {
    p->FreeVariableStorage();
    p->Release();
  }
  alignas(8) uint8_t storage[64] = {};
  CVariable* p;
  CXError error;
};

CStackEntry Int(int32_t n) {
  CStackEntry e{};
  e.SetInt32(n);
  return e;
}

TEST(VariableStepping, CodesWithoutAnInPlaceStepGoThroughTheValue) {
  SVariable variant(kTypeVariant, 0);
  ASSERT_TRUE(variant.p->bSetPropriete(Int(5), nullptr, &variant.error, 0));
  ASSERT_TRUE(variant.p->bIncrement(nullptr, &variant.error)) << variant.error.nCode;
  ASSERT_TRUE(variant.p->bIncrement(nullptr, &variant.error));
  ASSERT_TRUE(variant.p->bDecrement(nullptr, &variant.error));
  CStackEntry out;
  out.SetEmpty();
  ASSERT_TRUE(variant.p->bGetPropriete(&out, nullptr, &variant.error, 0));
  EXPECT_EQ(out.Get<int32_t>(), 6);
  out.Clear(nullptr);
}

TEST(VariableStepping, RefusalsBecomeTheStepsErrors) {
  struct SCase {
    uint16_t nCode;
    uint32_t nOptions;
    bool bUp;
    int32_t nError;
  };
  const SCase cases[] = {
      {kTypeVariant, kAllocReadOnly, true, 1014},  // the write refused with 1149
      {kTypeVariant, kAllocReadOnly, false, 1013},
      {kTypeString, 0, true, 1014},                // a text has no step
      {111, 0, true, 2401},                        // no instance to step
  };
  for (const SCase& c : cases) {
    SVariable v(c.nCode, c.nOptions);
    if (c.nCode == kTypeVariant) {
      // A read-only variable is filled through its storage.
      SVariable writer(kTypeVariant, 0);
      ASSERT_TRUE(writer.p->bSetPropriete(Int(1), nullptr, &writer.error, 0));
      std::memcpy(v.storage, writer.storage, sizeof v.storage);  // an integer owns nothing
    }
    EXPECT_FALSE(c.bUp ? v.p->bIncrement(nullptr, &v.error) : v.p->bDecrement(nullptr, &v.error)) << c.nCode;
    EXPECT_EQ(v.error.nCode, c.nError) << c.nCode;
  }
}

TEST(VariableStepping, ReadOnlyNumbersStillStepInPlace) {
  SVariable number(kTypeInt32, kAllocReadOnly);
  ASSERT_TRUE(number.p->bIncrement(nullptr, &number.error));
  int32_t n = 0;
  std::memcpy(&n, number.storage, sizeof n);
  EXPECT_EQ(n, 1);
}

}  // namespace
