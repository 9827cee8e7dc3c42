// What clearing and duplicating a slot does with what it holds: every
// duplicate holds its own reference or its own copy, or nothing when the
// object belongs to one slot, so that two slots never release one object;
// and the registry of the kinds other parts own stays whole when threads
// register at once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "vm/interpreter/stack/OwnedSlotCopies.h"
#include "vm/interpreter/slots/SlotObjects.h"
#include "vm/types/state/StackEntry.h"
#include "vm/code/conversions/ParameterConversions.h"
#include "vm/types/variablemodel/Variable.h"

namespace {

class CCounted final : public IValueInterface {
 public:
  int32_t AddRef() noexcept override { return ++nRefs; }
  int32_t Release() noexcept override { return --nRefs; }
  int32_t nRefs = 1;
};

class CNamedArguments final : public INamedArgumentBlock {
 public:
  void Release(int32_t nMode) noexcept override { modes.push_back(nMode); }
  std::vector<int32_t> modes;
};

CStackEntry ObjectSlot(uint16_t nCode, void* pObject) {
  CStackEntry slot{};
  slot.SetRaw(nCode, &pObject, sizeof pObject, 1);
  return slot;
}

TEST(SlotOwnershipTest, ListsOfCode146AreCopiedAndReleasedOnce) {
  // Both lists hold the two strings; each frees its own block.
  CInterpreterHarness h;
  h.Load(R"(
    OP_PUSH_TEXT t:"first" d:0
    OP_PUSH_TEXT t:"second" d:0
    OP_MAKE_LIST_146 b:2
    OP_DUP_AT b:0
    OP_POP
    OP_LIST_ITEM b:0
    OP_POP
    OP_POP
    OP_PUSH_INT32 7
    OP_RETURN_VALUE)", 600);
  ASSERT_TRUE(h.bRun());
  EXPECT_EQ(h.result.Get<int32_t>(), 7);
  EXPECT_EQ(h.context.nStackDepth(), 0u);

  CRefString text;
  text.nAssignWideZ(u"kept");
  CStackEntry item{};
  item.SetString(text, kTypeString);
  auto* pBlock = static_cast<CStackEntry*>(std::calloc(1, sizeof(CStackEntry)));
  pBlock->Move(item);
  CStackEntry list{};
  list.SetRaw(kSlotNamedArguments, &pBlock, sizeof pBlock, 1);
  list.Put(uint32_t(1), 4);
  CStackEntry copy{};
  copy.Duplicate(list);
  EXPECT_NE(copy.Get<CStackEntry*>(), pBlock);
  EXPECT_EQ(copy.Get<uint32_t>(4), 1u);
  EXPECT_EQ(text.nRefCount(), 3) << "the test, the list and its copy";
  copy.Clear(nullptr);
  list.Clear(nullptr);
  EXPECT_EQ(text.nRefCount(), 1);
}

TEST(SlotOwnershipTest, CountedObjectsTakeAReferencePerSlot) {
  for (uint16_t nCode : {uint16_t(136), uint16_t(143)}) {
    SCOPED_TRACE(nCode);
    CCounted object;
    CStackEntry slot = ObjectSlot(nCode, static_cast<IValueInterface*>(&object));
    CStackEntry copy{};
    copy.Duplicate(slot);
    EXPECT_EQ(object.nRefs, 2);
    copy.Clear(nullptr);
    EXPECT_EQ(object.nRefs, 1);
    slot.Clear(nullptr);
    EXPECT_EQ(object.nRefs, 0);
    CStackEntry empty = ObjectSlot(nCode, nullptr);  // nothing held: nothing to count
    copy.Duplicate(empty);
    copy.Clear(nullptr);
    empty.Clear(nullptr);
  }
}

TEST(SlotOwnershipTest, ValueObjectsAreVariablesCountedPerSlot) {
  alignas(8) uint8_t abStorage[8] = {};
  CVariable* pVariable = pAllocVariable(CValueType(kTypeInt32, 0), abStorage, nullptr, 0);
  ASSERT_TRUE(pVariable);
  CStackEntry slot = ObjectSlot(kSlotValueObject, static_cast<IVariable*>(pVariable));
  CStackEntry copy{};
  copy.Duplicate(slot);
  EXPECT_EQ(pVariable->nRefCount(), 2);
  copy.Clear(nullptr);
  EXPECT_EQ(pVariable->nRefCount(), 1);
  pVariable->AddRef();  // the slot's release leaves the test's own reference
  slot.Clear(nullptr);
  EXPECT_EQ(pVariable->nRefCount(), 1);
  pVariable->Release();
}

TEST(SlotOwnershipTest, ListsOfTypedValuesAreCopiedValueByValue) {
  CTypedValue values[2];
  values[0].SetInt32(4);
  values[1].SetString(u"four");
  CTypedValue list;
  list.SetType(kTypeValueArray);
  ASSERT_EQ(list.nSetContent(values, 2), 0);
  CStackEntry slot{};
  ASSERT_TRUE(slot.bFromTypedValue(list));
  EXPECT_EQ(slot.nCode(), kTypeValueArray);
  EXPECT_EQ(slot.m_nOwns, 1);
  CStackEntry copy{};
  copy.Duplicate(slot);
  const auto original = slot.Get<CValueArray>();
  const auto copied = copy.Get<CValueArray>();
  ASSERT_EQ(copied.nCount, 2u);
  EXPECT_NE(copied.pElements, original.pElements);
  int32_t n = 0;
  EXPECT_EQ(copied.pElements[0].nGetInt32(&n), 0);
  EXPECT_EQ(n, 4);
  copy.Clear(nullptr);
  slot.Clear(nullptr);
}

TEST(SlotOwnershipTest, ObjectsOfOneSlotAreNotHeldByADuplicate) {
  // A named-argument block and a native argument block belong to their
  // slot: the duplicate is empty and the object is released once.
  CNamedArguments block;
  CStackEntry named = ObjectSlot(144, static_cast<INamedArgumentBlock*>(&block));
  CStackEntry copy{};
  copy.Duplicate(named);
  EXPECT_EQ(copy.nCode(), 0);
  EXPECT_EQ(copy.m_nOwns, 0);
  named.Clear(nullptr);
  EXPECT_EQ(block.modes, std::vector<int32_t>{kNamedArgumentsRelease});

  CStackEntry text{};
  CRefString value;
  value.nAssignWideZ(u"x");
  text.SetString(value, kTypeString);
  uint8_t* pNative = pBuildNativeArguments(nullptr, &text, 1, kTypeString, nullptr);
  ASSERT_TRUE(pNative);
  CStackEntry native = ObjectSlot(kSlotNativeBlock, pNative);
  copy.Duplicate(native);
  EXPECT_EQ(copy.nCode(), 0);
  native.Clear(nullptr);  // a second release would be a double free
  text.Clear(nullptr);
}

TEST(SlotOwnershipTest, KindsRegisteredByManyThreadsAreAllFound) {
  static const SStackObjectKind kKind = {nullptr, nullptr, nullptr};
  std::vector<std::thread> threads;
  for (uint16_t i = 0; i < 4; ++i) threads.emplace_back([i] { RegisterStackObjectKind(uint16_t(0x7100 + i), &kKind); });
  for (std::thread& t : threads) t.join();
  for (uint16_t nCode = 0x7100; nCode < 0x7104; ++nCode) {
    EXPECT_EQ(pStackObjectKind(nCode), &kKind) << nCode;
    RegisterStackObjectKind(nCode, nullptr);
    EXPECT_EQ(pStackObjectKind(nCode), nullptr);
  }
}

}  // namespace

namespace {

// A copy kept past its source's frame owns what the source only borrows,
// in lists of slots and multiple values too; a plain duplicate still
// borrows it.
TEST(SlotOwnershipTest, AnOwnedCopyHoldsBorrowedTextsOfItsOwn) {
  auto* pText = static_cast<char16_t*>(std::malloc(4 * sizeof(char16_t)));
  std::memcpy(pText, u"abc", 4 * sizeof(char16_t));
  for (uint16_t nListCode : {uint16_t(kSlotList), uint16_t(kSlotMultipleValues)}) {
    auto* pSlots = static_cast<CStackEntry*>(std::calloc(2, sizeof(CStackEntry)));
    pSlots[0].SetRaw(kTypeOwnWideText, &pText, sizeof pText, 0);
    pSlots[1].SetInt32(6);
    const struct {
      CStackEntry* p;
      uint32_t n;
    } list = {pSlots, 2};
    CStackEntry source{};
    source.SetRaw(nListCode, &list, sizeof list, 1);
    CStackEntry plain{}, owned{};
    plain.Duplicate(source);
    ASSERT_TRUE(bDuplicateOwned(owned, source)) << nListCode;
    const CStackEntry& first = nListCode == kSlotList ? owned.Get<CStackEntry*>()[0] : owned;
    const CStackEntry& borrowed = nListCode == kSlotList ? plain.Get<CStackEntry*>()[0] : plain;
    EXPECT_EQ(borrowed.pPointer(), pText) << "a plain duplicate borrows";
    EXPECT_NE(first.pPointer(), pText) << nListCode;
    EXPECT_NE(first.m_nOwns, 0) << nListCode;
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(first.pPointer())), u"abc") << nListCode;
    plain.Clear(nullptr);
    owned.Clear(nullptr);
    source.Clear(nullptr);
  }
  std::free(pText);
}

}  // namespace

namespace {

// A multiple value of no values (the context makes one with a block of
// its own for a count of 0) copies as an empty slot, by either copy: the
// source alone frees its block.
TEST(SlotOwnershipTest, AnEmptyMultipleValueCopiesAsNothing) {
  for (bool bOwned : {false, true}) {
    const struct {
      CStackEntry* p;
      uint32_t n;
    } values = {static_cast<CStackEntry*>(std::calloc(1, sizeof(CStackEntry))), 0};
    CStackEntry source{};
    source.SetRaw(kSlotMultipleValues, &values, sizeof values, 1);
    CStackEntry copy{};
    if (bOwned)
      EXPECT_TRUE(bDuplicateOwned(copy, source));
    else
      copy.Duplicate(source);
    EXPECT_EQ(copy.nKind(), 0) << bOwned;
    EXPECT_EQ(copy.pPointer(), nullptr) << bOwned;
    copy.Clear(nullptr);
    source.Clear(nullptr);
  }
}

}  // namespace
