// Results of built-in functions written into stack slots: a value given by
// address and type code, texts into slot arrays, and list slots that own a
// new block of slots.
#include <cstdlib>
#include <cstring>

#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/slots/SlotLoader.h"
#include "vm/interpreter/slots/SlotValues.h"
#include "vm/variables/arrays/Array.h"

namespace {

// Codes of the values handed over that have no type code of their own.
enum : uint16_t {
  kWideTextPointer = 23,
  kPointerWordA = 58,
  kPointerWordB = 64,
  kPointerWordC = 82,
  kDynamicObject = 57,
  kNothingStored = 74,
  kArrayData = 112,
  kWholeTypedValue = 73,
};
// Wide codes of the pointer-sized forms of 135 and 136.
constexpr uint32_t kWideEnumeration = 262276;
constexpr uint32_t kWideCombination = 327812;

template <class T>
T Load(const void* pValue) noexcept {
  T value;
  std::memcpy(&value, pValue, sizeof value);
  return value;
}

bool bIsStringKind(uint16_t nCode) noexcept {
  return nCode == kTypeString || nCode == kTypeText1252 || nCode == kTypeTextDefault || nCode == kTypeTextService;
}
bool bIsWideTextPointerKind(uint16_t nCode) noexcept {
  return nCode == kTypeText1252Wide || nCode == kTypeTextDefaultWide || nCode == kTypeTextServiceWide;
}

void StoreWideText(CStackEntry& slot, const char16_t* pszText) noexcept {
  CRefString text;
  if (pszText) text.nAssignWideZ(pszText);
  slot.SetString(text, kTypeString);
}

void StorePointer(CStackEntry& slot, uint16_t nCode, const void* pValue, int32_t nOwns) noexcept {
  void* p = Load<void*>(pValue);
  slot.SetRaw(nCode, &p, sizeof p, nOwns);
}

// Codes that leave the slot as it is.
bool bStoresNothing(const void* pValue, uint16_t nCode) noexcept {
  if (nCode == kNothingStored || nCode == kSlotList || nCode == kSlotMultipleValues) return true;
  if (nCode == kTypeVariant || nCode == kWholeTypedValue) return static_cast<const CTypedValue*>(pValue)->bIsEmpty();
  return false;
}

// Object references are not stored by this setter (their slot kinds are
// built by the class-instance code).
bool bRefused(uint16_t nCode) noexcept {
  return nCode == kSlotInstanceReference || nCode == 133 || nCode == kTypeInterface141;
}

}  // namespace

bool CExecContext::SetSlotValue(CStackEntry* pSlot, const void* pValue, uint32_t nTypeCode) noexcept {
  if (!pSlot) return false;
  const uint16_t nCode = uint16_t(nTypeCode & 0xffff);
  if (pValue && bStoresNothing(pValue, nCode)) return true;
  if (nCode == kPointerWordA || nCode == kPointerWordB || nCode == kPointerWordC) {
    if (!pValue) return false;
    pSlot->Put(Load<void*>(pValue));
    return true;
  }
  if (bRefused(nCode)) return false;
  if (pSlot->m_nOwns) pSlot->Clear(this);
  pSlot->SetEmpty();
  if (nTypeCode == kWideEnumeration || nTypeCode == kWideCombination) {
    if (!pValue) return false;
    StorePointer(*pSlot, nTypeCode == kWideEnumeration ? kTypeEnumeration : kTypeCombination, pValue,
                 nTypeCode == kWideCombination);
    return true;
  }
  if (bIsStringKind(nCode) || nCode == kTypeAnsiString || nCode == kTypeBuffer) {
    pSlot->SetString(pValue ? *static_cast<const CRefString*>(pValue) : CRefString(),
                     bIsStringKind(nCode) ? uint16_t(kTypeString) : nCode);
    return true;
  }
  if (nCode == kWideTextPointer || nCode == kTypeOwnWideText) {
    StoreWideText(*pSlot, static_cast<const char16_t*>(pValue));
    return true;
  }
  if (bIsWideTextPointerKind(nCode)) {
    StoreWideText(*pSlot, pValue ? Load<const char16_t*>(pValue) : nullptr);
    return true;
  }
  if (!pValue) return false;
  switch (nCode) {
    case kTypeOwnAnsiText: {
      CRefString text;
      text.nAssignAnsi(static_cast<const char*>(pValue), -1);
      pSlot->SetString(text, kTypeAnsiString);
      return true;
    }
    case kDynamicObject: SetDynamicObject(pSlot, Load<IDynamicObject*>(pValue)); return true;
    case kArrayData:
      if (auto* pArray = Load<CArray*>(pValue))
        pArray->StoreInStackEntry(pSlot);
      else
        StorePointer(*pSlot, kVtDynamicArray, pValue, 1);
      return true;
    case kTypeEnumeration: StorePointer(*pSlot, nCode, pValue, 0); return true;
    case kTypeCombination: StorePointer(*pSlot, nCode, pValue, 1); return true;
    case kTypeVariant: return pSlot->bFromTypedValue(*static_cast<const CTypedValue*>(pValue));
    default: return bLoadRaw(pSlot, pValue, nCode);
  }
}

bool CExecContext::SetSlotString(CStackEntry* pSlots, uint32_t i, const void* pText, uint32_t nKind) noexcept {
  if (!pSlots) return false;
  CStackEntry& slot = pSlots[i];
  const uint16_t nCode = uint16_t(nKind & 0xffff);
  if (nCode == kTypeText1252 || nCode == kTypeTextDefault || nCode == kTypeTextService) {
    if (slot.m_nOwns) slot.Clear(this);
    slot.SetString(pText ? *static_cast<const CRefString*>(pText) : CRefString(), kTypeString);
    return true;
  }
  if (!pText) return false;
  if (slot.m_nOwns) slot.Clear(this);
  slot.SetEmpty();
  return bLoadRaw(&slot, pText, nCode);
}

namespace {

CStackEntry* pMakeListSlot(CExecContext* pContext, uint32_t k, uint32_t nCount, uint16_t nCode) noexcept {
  if (k >= pContext->nStackDepth()) return nullptr;
  auto* pBlock = static_cast<CStackEntry*>(std::calloc(nCount ? nCount : 1, sizeof(CStackEntry)));
  if (!pBlock) return nullptr;
  CStackEntry& slot = pContext->m_pStackTop[-int32_t(k) - 1];
  if (slot.m_nOwns) slot.Clear(pContext);
  SetList(slot, nCode, pBlock, nCount);
  return &slot;
}

}  // namespace

CStackEntry* CExecContext::pMakeListSlot140(uint32_t k, uint32_t nCount) noexcept {
  return pMakeListSlot(this, k, nCount, kSlotMultipleValues);
}

CStackEntry* CExecContext::pMakeListSlot139(uint32_t k, uint32_t nCount) noexcept {
  return pMakeListSlot(this, k, nCount, kSlotList);
}
