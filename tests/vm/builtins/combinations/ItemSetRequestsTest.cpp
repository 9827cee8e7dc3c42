// Requests on item sets: a slot's set gains or loses the items of another
// set, a value object applies them to the value it holds, and opcode 71
// tests membership, applies a set to the slot below it and binds a set to
// a variable.
#include <gtest/gtest.h>

#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "tests/vm/builtins/combinations/CombinationFixture.h"
#include "vm/interpreter/loop/Instructions.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/operators/ItemSetRequests.h"
#include "vm/interpreter/loop/OpcodeTables.h"
#include "vm/types/variablemodel/VariableObject.h"

namespace combinations {
namespace {

constexpr uint16_t kItemSet = 136;

// A slot holding the value's set: owned (one more reference) or borrowed.
CStackEntry SetSlot(const CCombinationValue& value, bool bOwned = true) {
  IValueInterface* pSet = value.pSet();
  if (pSet && bOwned) pSet->AddRef();
  CStackEntry slot{};
  slot.SetRaw(kItemSet, &pSet, sizeof pSet, bOwned ? 1 : 0);
  return slot;
}

// An object that is no combination set.
class COtherObject final : public IValueInterface {
 public:
  int32_t AddRef() noexcept override { return ++nRefs; }
  int32_t Release() noexcept override { return --nRefs; }
  int32_t nRefs = 1;
};

// A value object over a combination value; it may refuse to be read.
class CItemSetHolder final : public CVariableObject {
 public:
  int32_t nGetKind() noexcept override { return 99; }
  bool bGetPropriete(CStackEntry* pOut, CExecContext*, CXError* pError, uint32_t) noexcept override {
    if (!bReadable) {
      if (pError) pError->nCode = 1053;
      return false;
    }
    *pOut = SetSlot(value);
    return true;
  }
  bool bSetPropriete(const CStackEntry& source, CExecContext*, CXError*, uint32_t) noexcept override {
    if (source.nKind() != kItemSet) return false;
    value.Share(dynamic_cast<CCombinationSet*>(static_cast<IValueInterface*>(source.pPointer())));
    pWrittenType = source.m_type.pObject();
    ++nWrites;
    return true;
  }
  void DeleteThis(bool) noexcept override {}
  CCombinationValue value;
  bool bReadable = true;
  int nWrites = 0;
  void* pWrittenType = nullptr;  // the type object the last value came with
};

class ItemSetRequests : public CCombinationTest {
 protected:
  void SetUp() override {
    CCombinationTest::SetUp();
    gRaised = SRaised{};
    m_saved = InterpreterHooks();
    InterpreterHooks().NotifyFatalError = RecordRaised;
  }
  void TearDown() override {
    InterpreterHooks() = m_saved;
    CCombinationTest::TearDown();
  }
  // A value read from a text; null and "" for the empty set.
  CCombinationValue Of(const char16_t* text) { return text && *text ? Value(*style, text) : CCombinationValue(); }

 private:
  SInterpreterHooks m_saved{};
};

TEST_F(ItemSetRequests, ASlotsSetGainsOrLosesTheItemsOfTheRequest) {
  struct SCase {
    const char16_t* target;  // null: the empty set
    const char16_t* items;
    int32_t nKind;
    bool bOwned;
    const char16_t* expected;
  } const cases[] = {
      {u"Gras", u"Italique", kItemSetAddItems, true, u"Gras+Italique"},
      {u"Gras+Italique", u"Italique", kItemSetRemoveItems, true, u"Gras"},
      {u"Gras+Italique", u"Gras+Italique", kItemSetRemoveItems, true, u""},
      {u"Gras", u"Gras", kItemSetAddItems, true, u"Gras"},
      {nullptr, u"Italique", kItemSetAddItems, true, u"Italique"},
      {nullptr, u"Italique", kItemSetRemoveItems, true, u""},
      {u"Gras", u"Italique", kItemSetAddItems, false, u"Gras+Italique"},  // borrowed: the slot takes its own
      {u"Italique+Souligné", u"Souligné", kItemSetRemoveItems, false, u"Italique"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.nKind << " owned " << c.bOwned);
    const CCombinationValue target = Of(c.target);
    const CCombinationValue items = Of(c.items);
    const std::u16string before = Text(target);
    CStackEntry slot = SetSlot(target, c.bOwned);
    CXError error;
    ASSERT_EQ(slot.nApplyToCounted({c.nKind, items.pSet()}, nullptr, &error), 1);
    EXPECT_FALSE(error.bIsError());
    CCombinationValue after;
    after.Share(static_cast<CCombinationSet*>(static_cast<IValueInterface*>(slot.pPointer())));
    EXPECT_EQ(Text(after), c.expected);
    EXPECT_EQ(Text(target), before) << "the value the slot shared was changed";
    EXPECT_EQ(slot.m_nOwns, after.pSet() ? 1 : 0);
    after.Reset();
    slot.Clear(nullptr);
    if (target.pSet()) {
      EXPECT_EQ(target.pSet()->nRefs(), 1);
    }
    EXPECT_EQ(items.pSet()->nRefs(), 1);
  }
}

// Items added to a slot's set obey the incompatibility rules of the set's
// type: a refused union leaves the slot as it was.
TEST_F(ItemSetRequests, AddedItemsObeyTheRulesOfTheTargetsType) {
  struct SCase {
    const char16_t* target;
    const char16_t* items;
    const char16_t* expected;  // null: refused
  } const cases[] = {
      {u"Gras", u"Souligné", nullptr},
      {u"Souligné", u"Gras+Italique", nullptr},
      {u"Italique", u"Souligné", u"Italique+Souligné"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "expected " << (c.expected != nullptr));
    const CCombinationValue target = Of(c.target);
    const CCombinationValue items = Of(c.items);
    CStackEntry slot = SetSlot(target);
    CXError error;
    EXPECT_EQ(slot.nApplyToCounted({kItemSetAddItems, items.pSet()}, nullptr, &error), c.expected ? 1 : 0);
    EXPECT_EQ(error.nCode, c.expected ? 0u : 1191u);
    CCombinationValue after;
    after.Share(static_cast<CCombinationSet*>(static_cast<IValueInterface*>(slot.pPointer())));
    EXPECT_EQ(Text(after), c.expected ? c.expected : c.target);
    after.Reset();
    slot.Clear(nullptr);
    EXPECT_EQ(target.pSet()->nRefs(), 1);
    EXPECT_EQ(items.pSet()->nRefs(), 1);
  }
}

TEST_F(ItemSetRequests, OtherSlotsAndOtherRequestsAreAConversionFailure) {
  const CCombinationValue target = Of(u"Gras");
  const CCombinationValue items = Of(u"Italique");
  COtherObject other;
  IValueInterface* pOther = &other;
  struct SCase {
    const char* name;
    CStackEntry slot;
    int32_t nKind;
  } cases[] = {
      {"an integer", {}, kItemSetAddItems},
      {"request kind 3", SetSlot(target), 3},
      {"request kind 0", SetSlot(target), 0},
      {"another object of code 136", {}, kItemSetAddItems},
  };
  cases[0].slot.SetInt32(4);
  cases[3].slot.SetRaw(kItemSet, &pOther, sizeof pOther, 0);
  for (SCase& c : cases) {
    SCOPED_TRACE(c.name);
    CXError error;
    EXPECT_EQ(c.slot.nApplyToCounted({c.nKind, items.pSet()}, nullptr, &error), 0);
    EXPECT_TRUE(error.bIsError());
    c.slot.Clear(nullptr);
  }
  EXPECT_EQ(Text(target), u"Gras");
  EXPECT_EQ(target.pSet()->nRefs(), 1);
  EXPECT_EQ(other.nRefs, 1);
}

TEST_F(ItemSetRequests, AValueObjectAppliesTheRequestToItsValue) {
  const CCombinationValue items = Of(u"Italique");
  CItemSetHolder holder;
  holder.value = Of(u"Gras");
  IVariable* pHolder = &holder;
  CStackEntry slot{};
  slot.SetRaw(kSlotValueObject, &pHolder, sizeof pHolder, 0);
  CXError error;
  ASSERT_EQ(slot.nApplyToCounted({kItemSetAddItems, items.pSet()}, nullptr, &error), 1);
  EXPECT_EQ(Text(holder.value), u"Gras+Italique");
  ASSERT_EQ(nApplyRequest(holder, {kItemSetRemoveItems, items.pSet()}, nullptr, &error), 1);
  EXPECT_EQ(Text(holder.value), u"Gras");
  EXPECT_EQ(holder.nWrites, 2);
  EXPECT_EQ(holder.value.pSet()->nRefs(), 1);
  EXPECT_EQ(items.pSet()->nRefs(), 1);

  holder.bReadable = false;  // a value that cannot be read is left alone
  EXPECT_EQ(slot.nApplyToCounted({kItemSetAddItems, items.pSet()}, nullptr, &error), 0);
  EXPECT_EQ(error.nCode, 1053);
  EXPECT_EQ(holder.nWrites, 2);
}

// Runs opcode 71 with the sub-operation over slots pushed on a context.
class CItemSetRun {
 public:
  CItemSetRun() {
    h.Load("OP_RETURN", 600);
    h.context.m_pCodeInstance = h.code.get();
  }
  CStackEntry& Push() {
    CStackEntry& slot = *h.context.m_pStackTop++;
    slot.SetEmpty();
    return slot;
  }
  void Run(uint8_t nSubOperation) {
    m_operand[0] = nSubOperation;
    h.code->m_pIp = m_operand;
    OpItemSet(&h.context);
  }
  CInterpreterHarness h;

 private:
  uint8_t m_operand[9] = {0};  // the sub-operation; entry and item index 0
};

// The value below is read through the variable a value object stands for.
TEST_F(ItemSetRequests, TheInstructionTestsWhetherTheValueBelowIsInTheSet) {
  struct SCase {
    const char16_t* value;  // null: the integer 0
    const char16_t* set;
    bool bContained;
    bool bThroughVariable = false;
  } const cases[] = {
      {u"Gras", u"Gras+Italique", true},
      {u"Gras+Italique", u"Gras+Italique", true},
      {u"Italique+Souligné", u"Gras+Italique", false},
      {u"Souligné", u"Gras", false},
      {nullptr, u"Gras", false},
      {u"", u"Gras", true},  // the empty set: every one of its items is in the set
      {u"Gras", u"Gras+Italique", true, true},
      {u"Souligné", u"Gras", false, true},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "set " << std::string(c.set, c.set + 3) << " through a variable "
                                    << c.bThroughVariable);
    const CCombinationValue value = Of(c.value);
    const CCombinationValue set = Of(c.set);
    CItemSetHolder holder;
    holder.value = value;
    IVariable* pHolder = &holder;
    CItemSetRun r;
    if (c.bThroughVariable)
      r.Push().SetRaw(kSlotValueObject, &pHolder, sizeof pHolder, 0);
    else if (c.value)
      r.Push() = SetSlot(value);
    else
      r.Push().SetInt32(0);
    r.Push() = SetSlot(set);
    r.Run(2);
    ASSERT_EQ(r.h.context.nStackDepth(), 1u);
    const CStackEntry& answer = r.h.context.m_pStackTop[-1];
    EXPECT_EQ(answer.nKind(), 1);
    EXPECT_EQ(answer.Get<int32_t>() != 0, c.bContained);
    EXPECT_EQ(gRaised.nCount, 0);
    r.h.context.PopN(1);
    holder.value.Reset();
    EXPECT_EQ(set.pSet()->nRefs(), 1);
    if (value.pSet()) {
      EXPECT_EQ(value.pSet()->nRefs(), 1);
    }
  }
}

TEST_F(ItemSetRequests, TheInstructionAppliesTheSetToTheSlotBelowAsTheChoiceSays) {
  struct SCase {
    int32_t nChoice;  // -1: null
    const char16_t* expected;
  } const cases[] = {{1, u"Gras+Italique"}, {0, u""}, {5, u"Gras+Italique"}, {-1, u""}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.nChoice);
    const CCombinationValue items = Of(u"Italique");
    CItemSetHolder holder;
    holder.value = Of(u"Italique");
    if (c.nChoice != 0 && c.nChoice != -1) holder.value = Of(u"Gras");
    IVariable* pHolder = &holder;
    CItemSetRun r;
    if (c.nChoice == -1)
      r.Push().SetNullInt32();
    else
      r.Push().SetInt32(c.nChoice);
    r.Push().SetRaw(kSlotValueObject, &pHolder, sizeof pHolder, 0);
    r.Push() = SetSlot(items);
    r.Run(3);
    EXPECT_EQ(r.h.context.nStackDepth(), 0u);
    EXPECT_EQ(Text(holder.value), c.expected);
    EXPECT_EQ(gRaised.nCount, 0);
    EXPECT_EQ(items.pSet()->nRefs(), 1);
  }
}

// The references a variable object holds (its count).
int32_t nRefsOf(IVariable& variable) {
  variable.AddRef();
  return variable.Release();
}

// The set and the variable slot may each own their object or borrow it:
// every count comes back when the bound slot is popped.
TEST_F(ItemSetRequests, TheInstructionBindsTheSetToTheVariableBelow) {
  const struct {
    bool bSetOwned;
    bool bVariableOwned;
  } cases[] = {{true, false}, {false, false}, {true, true}, {false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "set owned " << c.bSetOwned << " variable owned " << c.bVariableOwned);
    gRaised = SRaised{};
    const CCombinationValue items = Of(u"Italique");
    CItemSetHolder holder;
    holder.value = Of(u"Gras");
    IVariable* pHolder = &holder;
    if (c.bVariableOwned) holder.AddRef();
    CItemSetRun r;
    r.Push().SetRaw(kSlotValueObject, &pHolder, sizeof pHolder, c.bVariableOwned ? 1 : 0);
    r.Push() = SetSlot(items, c.bSetOwned);
    r.Run(4);
    EXPECT_EQ(gRaised.nCount, 0);
    ASSERT_EQ(r.h.context.nStackDepth(), 1u);
    CStackEntry& bound = r.h.context.m_pStackTop[-1];
    IVariable* pReference = bound.pValueObjectOrNull();
    ASSERT_NE(pReference, nullptr);
    ASSERT_NE(pReference, pHolder);
    EXPECT_EQ(bound.m_nOwns, 1);
    EXPECT_EQ(nRefsOf(holder), 2) << "the holder's own and the reference's";
    // Read: whether the variable holds the set's items; written: added or
    // removed.
    const auto held = [&] {
      CStackEntry answer{};
      EXPECT_TRUE(pReference->bGetPropriete(&answer, &r.h.context, &r.h.context.m_clError, 0));
      EXPECT_EQ(answer.nKind(), 1);
      return answer.Get<int32_t>() != 0;
    };
    EXPECT_FALSE(held());
    CStackEntry choice{};
    choice.SetBoolean(1);
    ASSERT_TRUE(pReference->bSetPropriete(choice, &r.h.context, &r.h.context.m_clError, 0));
    EXPECT_EQ(Text(holder.value), u"Gras+Italique");
    EXPECT_EQ(holder.pWrittenType, style) << "the value written back goes with its type";
    EXPECT_TRUE(held());
    choice.SetInt32(0);
    ASSERT_TRUE(pReference->bSetPropriete(choice, &r.h.context, &r.h.context.m_clError, 0));
    EXPECT_EQ(Text(holder.value), u"Gras");
    CStackEntry notBoolean = SetSlot(items);
    EXPECT_FALSE(pReference->bSetPropriete(notBoolean, &r.h.context, &r.h.context.m_clError, 0));
    notBoolean.Clear(nullptr);
    EXPECT_EQ(Text(holder.value), u"Gras");
    r.h.context.PopN(1);
    EXPECT_EQ(items.pSet()->nRefs(), 1);
    EXPECT_EQ(holder.value.pSet()->nRefs(), 2) << "the holder's and the one its type keeps";
    EXPECT_EQ(nRefsOf(holder), 1);
  }
}

// Only the version-8 table gives opcode 71 to item sets; the earlier tables
// keep their own instruction there.
TEST_F(ItemSetRequests, TheInstructionIsOpcode71OfTheVersion8Table) {
  EXPECT_EQ(pVersion8OpcodeTable()[71].pfnHandler, OpItemSet);
  EXPECT_NE(pVersion7OpcodeTable()[71].pfnHandler, OpItemSet);
  EXPECT_NE(pBaseOpcodeTable()[71].pfnHandler, OpItemSet);
}

TEST_F(ItemSetRequests, TheInstructionRaisesItsOperandErrors) {
  const CCombinationValue items = Of(u"Italique");
  // Operand errors are conversion failures (1021) naming the operand's
  // place; unknown sub-operations ask for a newer engine (1050); an item
  // outside the catalogues is error 1004.
  struct SCase {
    uint8_t nSubOperation;
    bool bSetOnTop;
    bool bChoiceIsSet;
    uint32_t nDepthAfter;
    int32_t nError;
    const char16_t* pszPlace;
    bool bValueObjectBelow = true;
  } const cases[] = {
      {2, false, false, 3, 1021, u"UEL = 113"},        // no item set on top: the operands stay
      {3, false, false, 0, 1021, u"UEL = 115"},        // no item set on top: all three popped
      {3, true, true, 0, 1021, u"UEL = 112"},          // a choice that is no boolean (an item set)
      {4, false, false, 3, 1021, u"UEL = 115"},        // no item set to bind
      {4, true, false, 2, 1021, u"UEL = 114", false},  // no variable reference to bind it to
      {0, true, false, 3, 1004, nullptr},              // no catalogue entry: no running project
      {1, true, false, 3, 1004, nullptr},
      {9, true, false, 3, 1050, u"UEL = 111"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "sub-operation " << int(c.nSubOperation) << " set " << c.bSetOnTop);
    gRaised = SRaised{};
    CItemSetHolder holder;
    holder.value = Of(u"Gras");
    IVariable* pHolder = &holder;
    CItemSetRun r;
    if (c.bChoiceIsSet)
      r.Push() = SetSlot(items);
    else
      r.Push().SetInt32(1);
    if (c.bValueObjectBelow)
      r.Push().SetRaw(kSlotValueObject, &pHolder, sizeof pHolder, 0);
    else
      r.Push().SetInt32(2);
    if (c.bSetOnTop)
      r.Push() = SetSlot(items);
    else
      r.Push().SetInt32(7);
    r.Run(c.nSubOperation);
    EXPECT_EQ(gRaised.nCount, 1);
    EXPECT_EQ(gRaised.nCode, c.nError);
    if (c.pszPlace) {
      EXPECT_NE(gRaised.details.find(c.pszPlace), std::u16string::npos);
    }
    EXPECT_EQ(r.h.context.nStackDepth(), c.nDepthAfter);
    EXPECT_EQ(Text(holder.value), u"Gras");
    r.h.context.PopN(r.h.context.nStackDepth());
    EXPECT_EQ(items.pSet()->nRefs(), 1);
  }
}

// A stack holding fewer operands than a sub-operation reads (damaged code)
// is refused with 1001, the slots left as they are.
TEST_F(ItemSetRequests, TheInstructionRefusesAStackShortOfItsOperands) {
  const CCombinationValue items = Of(u"Italique");
  const struct SCase {
    uint8_t nSubOperation;
    uint32_t nSlots;  // the item set on top when there is one
  } cases[] = {{2, 0}, {2, 1}, {3, 0}, {3, 2}, {4, 0}, {4, 1}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "sub-operation " << int(c.nSubOperation) << ", slots " << c.nSlots);
    gRaised = SRaised{};
    CItemSetRun r;
    for (uint32_t i = 1; i < c.nSlots; ++i) r.Push().SetInt32(1);
    if (c.nSlots) r.Push() = SetSlot(items);
    r.Run(c.nSubOperation);
    EXPECT_EQ(gRaised.nCount, 1);
    EXPECT_EQ(gRaised.nCode, int32_t(kErrInvalidInstruction));
    EXPECT_EQ(r.h.context.nStackDepth(), c.nSlots);
    r.h.context.PopN(r.h.context.nStackDepth());
    EXPECT_EQ(items.pSet()->nRefs(), 1);
  }
}

}  // namespace
}  // namespace combinations
