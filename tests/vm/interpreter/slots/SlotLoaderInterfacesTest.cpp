// Loads of the codes whose slots hold interfaces, descriptions, automation
// objects, texts made on demand and language objects, and of the plain
// codes beside them.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "common/errors/KVUnknown.h"
#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "tests/vm/variables/arrays/ArrayTestSupport.h"
#include "vm/interpreter/slots/SlotLoader.h"
#include "vm/interpreter/slots/SlotLoaderInterfaces.h"
#include "vm/interpreter/slots/SlotLoaderLanguage.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/classes/AutomationHandles.h"
#include "vm/types/variablemodel/ElementValues.h"
#include "vm/types/variablemodel/Variable.h"

namespace {

// Storage at an odd address, as values inside records lie.
struct SOddStorage {
  // The array is aligned to 8, so one byte past its start is certain to be an odd address. That
  // leaves 47 bytes for a value.
  alignas(8) uint8_t ab[48] = {};
  uint8_t* p() { return ab + 1; }
  template <class T>
  uint8_t* Put(const T& value) {
    // The target is misaligned for most types, so the value is copied as bytes instead of being
    // assigned through a typed pointer.
    std::memcpy(p(), &value, sizeof value);
    return p();
  }
};

class CCountedInterface final : public IValueInterface {
 public:
  // Both calls return the new count and neither deletes anything, as the tests keep these objects
  // on the stack.
  int32_t AddRef() noexcept override { return ++nRefs; }
  int32_t Release() noexcept override { return --nRefs; }
  int32_t nRefs = 1;
};

class CDescription final : public CKVUnknown {};

// Slots of these codes take a reference of their own, a duplicate one
// more, and clearing gives each back.
TEST(SlotLoaderInterfaces, InterfacesAndDescriptionsAreCountedBySlots) {
  CCountedInterface stored, itself;
  CDescription description;
  struct SCase {
    uint16_t nCode;
    // Tells how the code reads its address: code 32 finds a pointer stored there, while for the
    // other codes in the table the address is the object itself.
    bool bAddressIsObject;
    void* pObject;
    // The two kinds of object keep their counts in different places, so each case brings its own
    // way to read one.
    std::function<int32_t()> count;
  };
  const SCase cases[] = {
      {32, false, &stored, [&] { return stored.nRefs; }},
      {70, true, &itself, [&] { return itself.nRefs; }},
      {53, true, &description, [&] { return description.nRefCount(); }},
      {54, true, &description, [&] { return description.nRefCount(); }},
      {55, true, &description, [&] { return description.nRefCount(); }},
  };
  for (const SCase& c : cases) {
    SOddStorage storage;
    const void* pAddress = c.bAddressIsObject ? c.pObject : storage.Put(c.pObject);
    CStackEntry slot{};
    ASSERT_TRUE(bLoadRaw(&slot, pAddress, c.nCode)) << c.nCode;
    EXPECT_EQ(slot.nCode(), c.nCode);
    EXPECT_EQ(slot.pPointer(), c.pObject);
    EXPECT_EQ(slot.m_nOwns, 1);
    // One reference is the object's initial one and the other is the slot's. The duplicate makes
    // it 3, and clearing both leaves 1.
    EXPECT_EQ(c.count(), 2) << c.nCode;
    CStackEntry copy{};
    copy.Duplicate(slot);
    EXPECT_EQ(c.count(), 3) << c.nCode;
    copy.Clear(nullptr);
    slot.Clear(nullptr);
    EXPECT_EQ(c.count(), 1) << c.nCode;
  }
  // A null interface is held as such.
  CStackEntry slot{};
  // For this code the address is the object, so a null address is a valid null interface and the
  // load succeeds.
  ASSERT_TRUE(bLoadRaw(&slot, nullptr, 70));
  EXPECT_EQ(slot.pPointer(), nullptr);
  slot.Clear(nullptr);
}

class CBridge final : public IAutomationHandles {
 public:
  void* pDuplicate(void* pHandle) noexcept override {
    ++nDuplicates;
    // The handle is the address plus one, so that a slot holding a handle can be told from one
    // holding the object.
    return static_cast<uint8_t*>(pHandle) + 1;
  }
  void ReleaseHandle(void*) noexcept override { ++nReleases; }
  int nDuplicates = 0, nReleases = 0;
};

// An automation object becomes a handle of the bridge when it is loaded,
// else the slot holds the object itself.
TEST(SlotLoaderInterfaces, AutomationObjectsBecomeHandlesOfTheBridge) {
  // Plain bytes are enough, because only the address is compared. This first half relies on no
  // bridge being set when the test starts.
  alignas(4) static uint8_t abObject[4];
  SOddStorage storage;
  storage.Put(static_cast<void*>(abObject));
  CStackEntry slot{};
  ASSERT_TRUE(bLoadRaw(&slot, storage.p(), 72));
  EXPECT_EQ(slot.pPointer(), abObject);
  EXPECT_EQ(slot.m_nOwns, 1);
  slot.Clear(nullptr);

  CBridge bridge;
  // The bridge is a global setting, so the earlier one is kept and put back at the end for the
  // tests that follow.
  IAutomationHandles* pSaved = pAutomationHandles();
  SetAutomationHandles(&bridge);
  ASSERT_TRUE(bLoadRaw(&slot, storage.p(), 72));
  EXPECT_EQ(slot.pPointer(), abObject + 1);
  CStackEntry copy{};
  copy.Duplicate(slot);
  // Two duplicates: one made by the load and one by duplicating the slot. Each needs its own
  // release, so clearing both slots must bring the releases to 2 as well.
  EXPECT_EQ(bridge.nDuplicates, 2);
  copy.Clear(nullptr);
  slot.Clear(nullptr);
  EXPECT_EQ(bridge.nReleases, 2);
  // The bridge is restored only after both slots are cleared, since their handles have to be
  // released through the bridge that made them.
  SetAutomationHandles(pSaved);
}

class CText final : public CDeferredText {
 public:
  void FillText() noexcept override {
    ++nFills;
    m_text.nAssignWideZ(u"made");
    // The length has to match the text set above, four characters for "made".
    m_nLength = 4;
  }
  int nFills = 0;
};

// The second pass finds the text already made, so the fill count stays at 1 after two loads. The
// slot receives an ordinary string (16) that shares the text.
TEST(SlotLoaderInterfaces, ADeferredTextIsMadeOnceAndShared) {
  CText text;
  for (int i = 0; i < 2; ++i) {
    CStackEntry slot{};
    ASSERT_TRUE(bLoadRaw(&slot, &text, 58));
    EXPECT_EQ(slot.nCode(), 16);
    EXPECT_EQ(slot.m_nOwns, 1);
    EXPECT_EQ(std::u16string(static_cast<const CRefString*>(slot.pValue())->pszGet()), u"made");
    // One reference belongs to the object that made the text and one to the slot. Clearing gives
    // back the slot's, so the second pass sees 2 again.
    EXPECT_EQ(text.m_text.nRefCount(), 2);
    slot.Clear(nullptr);
  }
  EXPECT_EQ(text.nFills, 1);
  EXPECT_EQ(text.m_nUseState, 1);
}

TEST(SlotLoaderPlain, MarkersItemSetsAndFirstWords) {
  CStackEntry slot{};
  // The marker string: the byte 0xFF with its header flag.
  ASSERT_TRUE(bLoadRaw(&slot, nullptr, 51));
  const auto& marker = *static_cast<const CRefString*>(slot.pValue());
  EXPECT_EQ(slot.nCode(), 19);
  ASSERT_EQ(marker.nByteLength(), 1u);
  // The cast is needed where char is signed, since the byte would then compare as -1.
  EXPECT_EQ(uint8_t(marker.pszGetA()[0]), 0xff);
  EXPECT_EQ(marker.nFlags() & 1u, 1u);
  slot.Clear(nullptr);

  // An item set (136) is a counted object: the slot and its duplicate each
  // hold a reference.
  CCountedInterface itemSet;
  SOddStorage storage;
  storage.Put(static_cast<IValueInterface*>(&itemSet));
  ASSERT_TRUE(bLoadRaw(&slot, storage.p(), 136));
  EXPECT_EQ(slot.nCode(), 136);
  EXPECT_EQ(slot.m_nOwns, 1);
  EXPECT_EQ(itemSet.nRefs, 2);
  CStackEntry copy{};
  copy.Duplicate(slot);
  EXPECT_EQ(itemSet.nRefs, 3);
  copy.Clear(nullptr);
  slot.Clear(nullptr);
  EXPECT_EQ(itemSet.nRefs, 1);

  const int32_t anObject[2] = {-7, 99};  // an object whose first element is the value
  // The address is the object itself, and the integer is read from its start: -7 is loaded and 99
  // ignored. The slot ends up as a plain integer (8).
  ASSERT_TRUE(bLoadRaw(&slot, anObject, 64));
  EXPECT_EQ(slot.nCode(), 8);
  EXPECT_EQ(slot.Get<int32_t>(), -7);
}

TEST(SlotLoaderPlain, TypedValuesInStorageAndAtTheHeadOfObjects) {
  CTypedValue value;
  value.SetInt32(77);
  SOddStorage storage;
  // Copying the bytes is harmless here because an integer value owns nothing that could be
  // released twice.
  std::memcpy(storage.p(), static_cast<const void*>(&value), sizeof value);
  // Under both codes the slot takes on the type of the value inside, the integer code 8, and not
  // the code it was loaded with.
  for (uint16_t nCode : {31, 73}) {
    CStackEntry slot{};
    ASSERT_TRUE(bLoadRaw(&slot, storage.p(), nCode)) << nCode;
    EXPECT_EQ(slot.nCode(), 8) << nCode;
    EXPECT_EQ(slot.Get<int32_t>(), 77) << nCode;
  }
  CStackEntry slot{};
  ASSERT_TRUE(bLoadRaw(&slot, &value, 82));
  EXPECT_EQ(slot.Get<int32_t>(), 77);
  // The value lies at the head of the object, so without an object there is nothing to read and
  // the load is refused, unlike the null interface of code 70.
  EXPECT_FALSE(bLoadRaw(&slot, nullptr, 82));
}

class CSlotList final : public ISlotListElement {
 public:
  CSlotList() {
    CRefString text;
    text.nAssignWideZ(u"one");
    // The slot takes its own reference. Once the local handle is gone it is the only one, which
    // gives the counts of 1 and 2 checked later.
    aSlots[0].SetString(text);
    aSlots[1].SetInt32(2);
  }
  // Only the first slot owns anything; the integer in the second needs no clearing.
  ~CSlotList() { aSlots[0].Clear(nullptr); }
  void AddRef() noexcept override { ++nRefs; }
  int32_t Release() noexcept override { return --nRefs; }
  IElement* pGetValueElement() noexcept override { return nullptr; }
  int32_t nGetElementKind() noexcept override { return kElementKindSlotList; }
  IVariable* piGetVariable() noexcept override { return nullptr; }
  const CStackEntry* pSlots(uint32_t* pnCount) noexcept override {
    *pnCount = 2;
    // The caller gets the element's own slots, not copies, so a loader that wants to keep them has
    // to duplicate them.
    return aSlots;
  }
  CStackEntry aSlots[2]{};
  int32_t nRefs = 1;
};

// An element that stands for itself.
class CSelfElement final : public CElementDefaults {
 public:
  explicit CSelfElement(int32_t nKind) : m_nKind(nKind) {}
  void AddRef() noexcept override { ++nRefs; }
  int32_t Release() noexcept override { return --nRefs; }
  // Having no value element, the object can be judged only by the kind it reports.
  IElement* pGetValueElement() noexcept override { return nullptr; }
  int32_t nGetElementKind() noexcept override { return m_nKind; }
  IVariable* piGetVariable() noexcept override { return nullptr; }
  int32_t nRefs = 1;

 private:
  int32_t m_nKind;
};

// A plain object is merely pointed to, so its count stays at 1 and it must outlive the slot. A
// counted one is owned, and its count rises to 2 until the slot is cleared.
TEST(SlotLoaderLanguage, ObjectsThatStandForThemselvesAreHeldOrCounted) {
  struct SCase {
    int32_t nKind;
    uint16_t nCode;
    int32_t nOwns;
  } const cases[] = {{kElementKindPlainObject, 135, 0}, {kElementKindCountedObject, 136, 1}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.nKind);
    CSelfElement element(c.nKind);
    // Making the holder takes no reference on the element, but counting the holder counts the
    // element. This is why the element's own counter can be checked below.
    CElementValueRef ref(&element);
    SOddStorage storage;
    storage.Put(static_cast<IValueInterface*>(&ref));
    CStackEntry slot{};
    ASSERT_TRUE(bLoadRaw(&slot, storage.p(), 141));
    EXPECT_EQ(slot.nCode(), c.nCode);
    EXPECT_EQ(slot.m_nOwns, c.nOwns);
    // The slot keeps the holder that was stored, not the element behind it.
    EXPECT_EQ(slot.pPointer(), static_cast<IValueInterface*>(&ref));
    EXPECT_EQ(element.nRefs, 1 + c.nOwns);
    if (slot.m_nOwns) slot.Clear(nullptr);
    EXPECT_EQ(element.nRefs, 1);
  }
}

// A language object: null is the null integer, a list of slots loads as
// duplicates of them, any other element as its value.
TEST(SlotLoaderLanguage, LanguageObjectsLoadAsWhatTheyAre) {
  CStackEntry slot{};
  SOddStorage empty;
  for (uint16_t nCode : {108, 141, 142, 143}) {
    // A value other than the expected zero is put in first, so that a load which left the slot
    // alone would be noticed.
    slot.SetInt32(5);
    ASSERT_TRUE(bLoadRaw(&slot, empty.p(), nCode)) << nCode;
    // 0x108 is the integer code 8 with the null bit 0x100.
    EXPECT_EQ(slot.nCode(), 0x108) << nCode;
    EXPECT_EQ(slot.Get<int32_t>(), 0) << nCode;
  }

  CSlotList list;
  CElementValueRef listRef(&list);
  SOddStorage storage;
  storage.Put(static_cast<IValueInterface*>(&listRef));
  ASSERT_TRUE(bLoadRaw(&slot, storage.p(), 108));
  ASSERT_EQ(slot.nCode(), kSlotList);
  ASSERT_EQ(slot.Get<uint32_t>(4), 2u);
  const auto* pSlots = slot.Get<const CStackEntry*>();
  EXPECT_EQ(pSlots[1].Get<int32_t>(), 2);
  EXPECT_EQ(std::u16string(static_cast<const CRefString*>(pSlots[0].pValue())->pszGet()), u"one");
  // The duplicated slot shares the text instead of copying it, so the count is 2: one for the
  // list's slot and one for the duplicate.
  EXPECT_EQ(static_cast<const CRefString*>(list.aSlots[0].pValue())->nRefCount(), 2);
  slot.Clear(nullptr);
  EXPECT_EQ(static_cast<const CRefString*>(list.aSlots[0].pValue())->nRefCount(), 1);

  // An array handed over as a value loads as the array.
  arraytest::CHeldArray array(kTypeInt32, {3});
  CTypedValue value;
  ASSERT_TRUE(CArray::bStoreInTypedValue(array.get(), &value, &array.context, &array.error));
  // Only the object pointer is taken from the value. It is borrowed, so the value must stay alive
  // until the load has taken its own reference.
  std::memcpy(storage.p(), value.pData(), sizeof(void*));
  CXError error;
  ASSERT_TRUE(bLoadRaw(&slot, storage.p(), 108, nullptr, &error));
  EXPECT_EQ(slot.nCode(), kVtDynamicArray);
  // The slot refers to the same array, not to a copy of its elements.
  EXPECT_EQ(slot.pPointer(), array.get());
  slot.Clear(nullptr);

  // A variable loads as its value.
  alignas(4) uint8_t abStorage[4];
  const int32_t n = 31;
  std::memcpy(abStorage, &n, sizeof n);
  // The variable is laid over the test's own bytes, which must therefore outlive it.
  CVariable* pVariable = pAllocVariable(CValueType(kTypeInt32, 0), abStorage, nullptr, 0);
  // The cast picks the element interface of the variable, which is what the holder expects.
  CElementValueRef variableRef(static_cast<IElement*>(pVariable));
  storage.Put(static_cast<IValueInterface*>(&variableRef));
  ASSERT_TRUE(bLoadRaw(&slot, storage.p(), 108, nullptr, &error));
  EXPECT_EQ(slot.nCode(), kTypeInt32);
  EXPECT_EQ(slot.Get<int32_t>(), 31);
  // The integer was copied out, so the slot keeps no reference to the variable and needs no
  // clearing. The release below gives back the last one.
  EXPECT_EQ(pVariable->nRefCount(), 1);
  pVariable->Release();
}

}  // namespace
