/*
 * Checks the operators on enumeration (135), combination (136) and instance (111) entries, whose
 * meaning comes from a replaceable table of operand services. The fixture swaps in a table working
 * on small local objects and restores the previous one after each test. The operators fetch
 * emptiness, order, union or equality from that table, and the tests look at the answer, the
 * return code and, for instances, the number of service calls. Entries hold plain pointers to
 * locals, so those objects must live as long as the entries.
 */
#include <gtest/gtest.h>

#include "common/errors/CXError.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/operators/StackOperators.h"

namespace {

// Enumeration and combination values as the tests' own small objects.
struct SEnum {
  int nPosition;
  bool bEmptyValue;
};
struct SCombination {
  uint32_t nOptions;
};

int gnInstanceCalls = 0;
// A static object, so the pointer handed out by the union service stays valid after the call. Each
// union overwrites the one before.
SCombination gUnion{0};  // the union the services make

// Matched by position: instance equality, empty enumeration, enumeration order, empty combination,
// union of combinations.
const SOperandServices kServices = {
    [](CExecContext*, void* pInstance, CStackEntry& other, int32_t* pResult, CXError*) noexcept {
      ++gnInstanceCalls;
      *pResult = other.pPointer() == pInstance;
      // The 1 means that the question was answered; whether the instances are equal is in pResult.
      return 1;
    },
    [](const void* p) noexcept { return static_cast<const SEnum*>(p)->bEmptyValue; },
    [](const void* a, const void* b, int32_t* pOrder) noexcept {
      *pOrder = static_cast<const SEnum*>(a)->nPosition - static_cast<const SEnum*>(b)->nPosition;
      return true;
    },
    [](const void* p) noexcept { return static_cast<const SCombination*>(p)->nOptions == 0; },
    [](const void* a, const void* b, void** ppUnion) noexcept {
      gUnion.nOptions = static_cast<const SCombination*>(a)->nOptions | static_cast<const SCombination*>(b)->nOptions;
      *ppUnion = &gUnion;
      return true;
    },
};

class OperandServices : public ::testing::Test {
 protected:
  void SetUp() override {
    // The table is shared by the whole program, so the one in force before is kept and put back
    // instead of being replaced by null.
    pPrevious = pOperandServices();
    SetOperandServices(&kServices);
  }
  void TearDown() override { SetOperandServices(pPrevious); }
  const SOperandServices* pPrevious = nullptr;
  CExecContext context;
  CXError error;
};

CStackEntry Pointer(uint16_t nCode, const void* p) {
  CStackEntry e{};
  e.SetRaw(nCode, &p, sizeof p, 0);
  return e;
}

CStackEntry Zero() {
  CStackEntry e{};
  e.SetInt32(0);
  return e;
}

TEST_F(OperandServices, EnumerationAndCombinationAgainstZero) {
  SEnum empty{0, true};
  SCombination none{0};
  struct SCase {
    uint16_t nCode;
    const void* pValue;
    int32_t nEqual;
  };
  // An absent value equals 0 for both codes. Present values differ: an empty enumeration value is
  // not equal to 0, while a combination without options is.
  const SCase cases[] = {
      {135, nullptr, 1}, {135, &empty, 0}, {136, nullptr, 1}, {136, &none, 1},
  };
  for (const SCase& c : cases) {
    // Each pair is compared both ways round, because the operand needing the service may be on
    // either side of the 0.
    for (bool bMirror : {false, true}) {
      CStackEntry value = Pointer(c.nCode, c.pValue), zero = Zero();
      int32_t nResult = -1;
      bool bNull = false;
      int r = bMirror ? bStackEntriesEqual(&context, zero, value, &nResult, u"=", &bNull, &error)
                      : bStackEntriesEqual(&context, value, zero, &nResult, u"=", &bNull, &error);
      ASSERT_EQ(r, 1) << c.nCode;
      EXPECT_EQ(nResult, c.nEqual) << c.nCode << (bMirror ? " mirrored" : "");
    }
  }
}

TEST_F(OperandServices, EnumerationsAreOrderedByTheirPlaces) {
  // The service subtracts places: 1 - 3 = -2, so the first is less than the third and not greater.
  SEnum first{1, false}, third{3, false}, empty{0, true};
  CStackEntry a = Pointer(135, &first), b = Pointer(135, &third);
  int32_t nResult = -1;
  bool bNull = false;
  ASSERT_EQ(bStackEntryLess(&context, a, b, &nResult, u"<", &bNull, &error), 1);
  EXPECT_EQ(nResult, 1);
  ASSERT_EQ(bStackEntryGreater(&context, a, b, &nResult, u">", &bNull, &error), 1);
  EXPECT_EQ(nResult, 0);

  // The empty value stands above 0 when present; an absent value equals it.
  CStackEntry emptyValue = Pointer(135, &empty), absent = Pointer(135, nullptr), zero = Zero();
  ASSERT_EQ(bStackEntryGreater(&context, emptyValue, zero, &nResult, u">", &bNull, &error), 1);
  EXPECT_EQ(nResult, 1);
  ASSERT_EQ(bStackEntryLess(&context, zero, emptyValue, &nResult, u"<", &bNull, &error), 1);
  EXPECT_EQ(nResult, 1);
  ASSERT_EQ(bStackEntryGreater(&context, absent, zero, &nResult, u">", &bNull, &error), 1);
  EXPECT_EQ(nResult, 0);
}

TEST_F(OperandServices, RefusedCombinationAdditionUnitesThem) {
  SCombination left{1}, right{8};
  CStackEntry a = Pointer(136, &left), b = Pointer(136, &right), out{};
  // The result is a new entry of the same code pointing at the union: options 1 and 8 give 9. The
  // operands must not be used as the place for the result.
  ASSERT_EQ(bStackEntriesAdd(&context, a, b, &out, &error), 1);
  EXPECT_EQ(out.nKind(), 136);
  EXPECT_EQ(out.pPointer(), &gUnion);
  // The result entry is marked as the owner of what it points to, unlike the operand entries,
  // which were made from locals.
  EXPECT_EQ(out.m_nOwns, 1);
  EXPECT_EQ(gUnion.nOptions, 9u);
  EXPECT_EQ(left.nOptions, 1u) << "the operands are left as they are";
  EXPECT_EQ(a.pPointer(), &left);
}

TEST_F(OperandServices, PresentInstancesUseTheirClassEquality) {
  // Both integers hold 0, so a comparison by content would call them equal. The service compares
  // addresses and tells them apart.
  int instance = 0, other = 0;
  CStackEntry a = Pointer(111, &instance), same = Pointer(111, &instance), different = Pointer(111, &other);
  int32_t nResult = -1;
  bool bNull = false;
  gnInstanceCalls = 0;
  ASSERT_EQ(bStackEntriesEqual(&context, a, same, &nResult, u"=", &bNull, &error), 1);
  EXPECT_EQ(nResult, 1);
  ASSERT_EQ(bStackEntriesEqual(&context, a, different, &nResult, u"=", &bNull, &error), 1);
  EXPECT_EQ(nResult, 0);
  // Two comparisons, two calls: even the pair with identical pointers goes to the service.
  EXPECT_EQ(gnInstanceCalls, 2);
}

}  // namespace
