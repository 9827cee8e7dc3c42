/*
 * Checks how stack entries holding managed objects (code 72) or text objects (code 60) are
 * compared for equality through a table of bridge services. The fixture installs the table before
 * each test and removes it afterwards, and the services work on small local records. A comparison
 * returns 1 when it was answered and 0 when it was refused, with the answer itself in a separate
 * result. Two globals, reset for each test, let a test make the bridge fail to load and count how
 * often it was asked for.
 */
#include <gtest/gtest.h>

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/operators/StackOperators.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// Managed objects and text objects as the tests' own small records.
struct SManaged {
  // Used both as the identity for comparing two managed objects and as the integer form for
  // comparing one with a number.
  int32_t nIdentity;
  bool bHasInteger;
};
struct STextObject {
  const char16_t* pszText;
};

bool gbBridgeLoads = true;
int gnLoads = 0;

// The entries are matched by position: load the bridge, compare two managed objects, read an
// integer form, compare a text object with a text. Swapping entries of different signatures would
// not compile.
const SBridgeOperandServices kBridges = {
    [](CXError* pError) noexcept {
      ++gnLoads;
      // The service sets its own error on failure, so the caller can tell a load failure from
      // operands that do not match.
      if (!gbBridgeLoads) SetVmError(pError, kErrNoDescription, u"bridge");
      return gbBridgeLoads;
    },
    [](void* a, void* b) noexcept {
      return static_cast<SManaged*>(a)->nIdentity == static_cast<SManaged*>(b)->nIdentity;
    },
    [](void* p, int32_t* pOut) noexcept {
      *pOut = static_cast<SManaged*>(p)->nIdentity;
      return static_cast<SManaged*>(p)->bHasInteger;
    },
    [](void* p, const CRefString& text) noexcept {
      return std::u16string(static_cast<STextObject*>(p)->pszText) == text.pszGet();
    },
};

class BridgeOperands : public ::testing::Test {
 protected:
  void SetUp() override {
    SetBridgeOperandServices(&kBridges);
    gbBridgeLoads = true;
    gnLoads = 0;
  }
  void TearDown() override { SetBridgeOperandServices(nullptr); }
  // The return value says whether the pair could be compared; equal or not is in pResult. Errors
  // collect in the fixture's error object, which is new for each test.
  int Equal(CStackEntry& a, CStackEntry& b, int32_t* pResult) {
    bool bNull = false;
    return bStackEntriesEqual(&context, a, b, pResult, u"=", &bNull, &error);
  }
  CExecContext context;
  CXError error;
};

CStackEntry Pointer(uint16_t nCode, const void* p) {
  CStackEntry e{};
  // What goes into the entry is the pointer itself, not the object, so the object must outlive the
  // entry.
  e.SetRaw(nCode, &p, sizeof p, 0);
  return e;
}

CStackEntry Int32(int32_t n) {
  CStackEntry e{};
  e.SetInt32(n);
  return e;
}

CStackEntry Text(const char16_t* psz) {
  CRefString text;
  text.nAssignWideZ(psz);
  CStackEntry e{};
  e.SetString(text);
  return e;
}

TEST_F(BridgeOperands, ManagedObjectsCompareThroughTheBridge) {
  // Two separate records share identity 7, so equality between them can come only from the service
  // and not from their addresses.
  SManaged one{7, true}, alsoSeven{7, true}, other{9, true}, noInteger{7, false};
  struct SCase {
    CStackEntry a, b;
    int nAnswer;
    int32_t nEqual;
  };
  SCase cases[] = {
      {Pointer(72, &one), Pointer(72, &alsoSeven), 1, 1},
      {Pointer(72, &one), Pointer(72, &other), 1, 0},
      {Pointer(72, &one), Int32(7), 1, 1},
      {Int32(9), Pointer(72, &other), 1, 1},
      {Int32(8), Pointer(72, &one), 1, 0},
  };
  for (SCase& c : cases) {
    // -1 is neither answer, so a call that returned 1 without writing its result would show.
    int32_t nResult = -1;
    EXPECT_EQ(Equal(c.a, c.b, &nResult), c.nAnswer);
    EXPECT_EQ(nResult, c.nEqual) << c.a.nKind() << " " << c.b.nKind();
    c.a.Clear(&context);
    c.b.Clear(&context);
  }
  EXPECT_EQ(gnLoads, 5) << "every managed comparison asks for the bridge";

  // Without an integer form the pair falls through to the operator error.
  CStackEntry a = Pointer(72, &noInteger), b = Int32(7);
  int32_t nResult = -1;
  EXPECT_EQ(Equal(a, b, &nResult), 0);
  EXPECT_NE(error.nCode, 0);
}

TEST_F(BridgeOperands, BridgeThatCannotLoadFailsWithItsOwnError) {
  gbBridgeLoads = false;
  SManaged one{7, true};
  // Both entries point at the same object, yet the comparison fails: equal addresses are no
  // shortcut past loading the bridge.
  CStackEntry a = Pointer(72, &one), b = Pointer(72, &one);
  int32_t nResult = -1;
  EXPECT_EQ(Equal(a, b, &nResult), 0);
  EXPECT_EQ(error.nCode, int(kErrNoDescription)) << "the load failure is not replaced by the operator error";
}

TEST_F(BridgeOperands, TextObjectsCompareThemselvesWithTheOtherOperandsText) {
  STextObject object{u"42"};
  struct SCase {
    bool bObjectFirst;
    CStackEntry other;
    int32_t nEqual;
  };
  // The text object is tried on either side, and the number 42 has to be turned into the text "42"
  // before the service can compare it.
  SCase cases[] = {{true, Text(u"42"), 1}, {false, Text(u"42"), 1}, {true, Int32(42), 1}, {false, Text(u"4"), 0}};
  for (SCase& c : cases) {
    CStackEntry value = Pointer(60, &object);
    int32_t nResult = -1;
    EXPECT_EQ(c.bObjectFirst ? Equal(value, c.other, &nResult) : Equal(c.other, value, &nResult), 1);
    EXPECT_EQ(nResult, c.nEqual);
    c.other.Clear(&context);
  }
  // The Null-marked object code counts as well.
  CStackEntry nullMarked = Pointer(60 | 0x100, &object), text = Text(u"42");
  int32_t nResult = -1;
  EXPECT_EQ(Equal(nullMarked, text, &nResult), 1);
  EXPECT_EQ(nResult, 1);
  text.Clear(&context);
}

TEST(BridgeOperandsAbsent, WithoutServicesManagedPairsAreOperatorErrors) {
  // This test has no fixture, so it removes the table itself. Even one address on both sides is
  // then refused.
  SetBridgeOperandServices(nullptr);
  int managed = 0;
  CStackEntry a = Pointer(72, &managed), b = Pointer(72, &managed);
  CExecContext context;
  CXError error;
  int32_t nResult = -1;
  bool bNull = false;
  EXPECT_EQ(bStackEntriesEqual(&context, a, b, &nResult, u"=", &bNull, &error), 0);
  EXPECT_NE(error.nCode, 0) << "a refused pair is reported, never answered as success";
}

}  // namespace
