// The kind-31 variant variable: the held value's code, stepped in place.
#include <gtest/gtest.h>

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "common/values/TypeCodes.h"
#include "vm/types/variablemodel/Variable.h"

namespace {

struct SVariant {
  SVariant() {
    p = pAllocVariable(CValueType(kTypeVariant, 0), storage, nullptr, kAllocOwnCode);
    EXPECT_EQ(p->bInitVariable(0, nullptr, &error), 1);
  }
  // The held value is freed first, while the variable that describes it still exists; Release then
  // gives up the test's reference to the variable itself.
  ~SVariant() {
    p->FreeVariableStorage();
    p->Release();
  }
  // Reads the slot as a 32-bit integer without looking at its code, so call it only while an
  // integer is held. The number is taken out before Clear empties the slot.
  int32_t nRead() {
    CStackEntry out;
    out.SetEmpty();
    EXPECT_TRUE(p->bGetPropriete(&out, nullptr, &error, 0));
    int32_t n = out.Get<int32_t>();
    out.Clear(nullptr);
    return n;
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

TEST(OwnCodeVariable, AnswersTheHeldCodeAndStepsTheHeldValue) {
  SVariant v;
  EXPECT_EQ(v.p->nGetKind(), kVariableKindOwnCode);
  EXPECT_EQ(v.p->nGetVariant(), 2);
  EXPECT_EQ(v.p->nGetTypeCode(nullptr), kTypeVariant) << "holding nothing";
  ASSERT_TRUE(v.p->bSetPropriete(Int(5), nullptr, &v.error, 0));
  EXPECT_EQ(v.p->nGetTypeCode(nullptr), kTypeInt32);
  ASSERT_TRUE(v.p->bIncrement(nullptr, &v.error));
  EXPECT_EQ(v.nRead(), 6);
  ASSERT_TRUE(v.p->bDecrement(nullptr, &v.error));
  ASSERT_TRUE(v.p->bDecrement(nullptr, &v.error));
  EXPECT_EQ(v.nRead(), 4);
}

TEST(OwnCodeVariable, StepsThatTheHeldValueRefusesReportTheStepError) {
  struct SCase {
    bool bText;  // a text is held; else nothing is
    bool bUp;
    int32_t nError;
  };
  // Up reports 1014 and down 1013, whether nothing is held or, as in the last row, a text that
  // cannot be stepped.
  for (const SCase& c : {SCase{false, true, 1014}, SCase{false, false, 1013}, SCase{true, true, 1014}}) {
    SVariant v;
    if (c.bText) {
      CRefString text;
      text.nAssignWideZ(u"abc");
      CStackEntry entry{};
      entry.SetString(text);
      ASSERT_TRUE(v.p->bSetPropriete(entry, nullptr, &v.error, 0));
      entry.Clear(nullptr);
    }
    EXPECT_FALSE(c.bUp ? v.p->bIncrement(nullptr, &v.error) : v.p->bDecrement(nullptr, &v.error));
    EXPECT_EQ(v.error.nCode, c.nError);
  }
}

// The duplicate shares the storage but not the kind: it answers the variant code where the
// original answers the code of the held 9. It is only released, without FreeVariableStorage,
// because the value in the shared storage is still v's to free.
TEST(OwnCodeVariable, DuplicateIsAFullVariableOverTheSameStorage) {
  SVariant v;
  ASSERT_TRUE(v.p->bSetPropriete(Int(9), nullptr, &v.error, 0));
  CVariable* pCopy = v.p->pDuplicate();
  ASSERT_NE(pCopy, nullptr);
  EXPECT_EQ(pCopy->nGetKind(), kVariableKindPlain);
  EXPECT_EQ(pCopy->nGetVariant(), 2);
  EXPECT_EQ(pCopy->pGetData(), v.p->pGetData());
  EXPECT_EQ(pCopy->nGetTypeCode(nullptr), kTypeVariant);
  pCopy->Release();
  EXPECT_EQ(v.nRead(), 9) << "the duplicate left the shared value alone";
}

}  // namespace
