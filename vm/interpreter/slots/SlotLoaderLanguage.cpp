#include "vm/interpreter/slots/SlotLoaderLanguage.h"

#include <cstdlib>

#include "common/bytebuffer/LittleEndian.h"
#include "common/values/TypeCodes.h"
#include "vm/interpreter/stack/CountedSlot.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/sequences/SequenceContainer.h"
#include "vm/variables/arrays/Array.h"
#include "vm/types/variablemodel/ElementValues.h"

namespace {

constexpr uint16_t kNullInteger = 0x108;

bool bHoldsLanguageObject(uint8_t nCode) noexcept {
  return nCode == kTypeElementRef || (nCode >= kTypeInterface141 && nCode <= kTypeInterface143);
}

void SetNullObject(CStackEntry* pSlot) noexcept { pSlot->SetRaw(kNullInteger, "\0\0\0", 4, 0); }

// A new block of duplicates of the element's slots (code 139).
bool bLoadSlotList(CStackEntry* pSlot, ISlotListElement* pElement) noexcept {
  uint32_t n = 0;
  const CStackEntry* pSource = pElement->pSlots(&n);
  if (!pSource) n = 0;
  auto* pCopy = static_cast<CStackEntry*>(std::calloc(n ? n : 1, sizeof(CStackEntry)));
  if (!pCopy) return false;
  for (uint32_t i = 0; i < n; ++i) pCopy[i].Duplicate(pSource[i]);
  pSlot->SetRaw(kSlotList, &pCopy, sizeof pCopy, 1);
  pSlot->Put(n, sizeof pCopy);
  return true;
}

// The element's value, written by its variable (released afterwards).
bool bLoadElementValue(CStackEntry* pSlot, IElement* pElement, CXError* pError) noexcept {
  IVariable* pVariable = pElement->piGetVariable();
  if (!pVariable) return false;
  CStackEntry value;
  value.SetEmpty();
  const bool bRead = pVariable->bGetPropriete(&value, nullptr, pError, 0);
  pVariable->Release();
  if (bRead) {
    pSlot->Move(value);
  } else {
    value.Clear(nullptr);
  }
  return bRead;
}

}  // namespace

bool bLoadLanguageObject(CStackEntry* pSlot, const uint8_t* p, uint8_t nCode, CXError* pError) noexcept {
  if (!bHoldsLanguageObject(nCode)) return false;
  auto* pHeld = LoadValue<IValueInterface*>(p);
  if (!pHeld) {
    SetNullObject(pSlot);
    return true;
  }
  if (nCode == kTypeInterface143) {
    // A variant's tree stays the variant's value: the slot holds it counted.
    HoldCounted(pSlot, kTypeInterface143, pHeld);
    return true;
  }
  auto* pRef = dynamic_cast<CElementValueRef*>(pHeld);
  if (!pRef) return false;
  IElement* pElement = pRef->pElement();
  if (!pElement) {
    SetNullObject(pSlot);
    return true;
  }
  switch (pElement->nGetElementKind()) {
    // The object stands for itself: held as it is, or counted.
    case kElementKindPlainObject: pSlot->SetRaw(kTypeEnumeration, &pHeld, sizeof pHeld, 0); return true;
    case kElementKindCountedObject:
      HoldCounted(pSlot, kTypeCombination, pHeld);
      return true;
    case kElementKindSlotList: return bLoadSlotList(pSlot, static_cast<ISlotListElement*>(pElement));
    case kElementKindArray: {
      // An array handed over as a value is the array itself.
      HoldCounted(pSlot, kVtDynamicArray, static_cast<CArray*>(pElement));
      return true;
    }
    case kSequenceElementKind:
      // A copy-on-write sequence handed over as a value is the container.
      static_cast<CSequenceContainer*>(pElement)->GetValue(pSlot);
      return true;
    default: return bLoadElementValue(pSlot, pElement, pError);
  }
}
