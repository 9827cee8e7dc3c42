// The exports through which the managed host reads and writes the values
// of a call on the evaluation stack, by kind, in the host's forms. Index -1
// is the slot under the arguments (the result or the assigned value), 0 to
// n-1 the arguments, 0 the deepest. Readers take the slot's data as it is
// (the host converts first with ConvertitPileDotNet); writers store the
// kind's type code.
#include <cstring>

#include "common/Export.h"
#include "common/numbertext/NumberConversion.h"
#include "common/strings/CRefString.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/code/conversions/OperandConversions.h"
#include "vm/native/bridge/ManagedFrame.h"
#include "vm/native/bridge/ManagedValues.h"
#include "vm/types/numeric/Decimal.h"
#include "vm/types/numeric/DecimalFactory.h"
#include "vm/types/numeric/DecimalText.h"
#include "vm/variables/arrays/Array.h"
#include "vm/types/variablemodel/IVariable.h"

namespace {

enum : uint16_t {
  kBool = 1,
  kUi1 = 2,
  kUi2 = 3,
  kUi4 = 4,
  kUi8 = 5,
  kI1 = 6,
  kI2 = 7,
  kI4 = 8,
  kI8 = 9,
  kR4 = 11,
  kR8 = 12,
  kDecimal = 13,
  kUix = 14,
  kStr = 16,
  kDateTime = 26,
  kDuration = 27,
  kManagedObject = 72,
  kChar = 81,
};
constexpr int32_t kErrorLevelFatal = 3;
constexpr size_t kNumberText = 52;

CStackEntry* pSlotOf(const void* pHandle, int32_t nIndex) noexcept {
  CManagedFrame* pFrame = pFrameOf(pHandle);
  return pFrame ? pFrame->pSlot(nIndex) : nullptr;
}

template <class T>
T ValueOf(const void* pHandle, int32_t nIndex) noexcept {
  T value{};
  if (const CStackEntry* pSlot = pSlotOf(pHandle, nIndex)) std::memcpy(&value, pSlot->pValue(), sizeof value);
  return value;
}

// A variable object standing in a slot (a language object), or null.
IVariable* pLanguageObject(const CStackEntry& slot) noexcept {
  const uint16_t nKind = slot.nKind();
  return nKind == kSlotVariable || nKind == kSlotVariableRef ? slot.Get<IVariable*>() : nullptr;
}

// Stores a value in the slot of the index. An argument replaced by the
// value copy of a language object gives the object the value back.
bool bStore(const void* pHandle, int32_t nIndex, uint16_t nCode, const void* pData, size_t nBytes) noexcept {
  CManagedFrame* pFrame = pFrameOf(pHandle);
  CStackEntry* pSlot = pFrame ? pFrame->pSlot(nIndex) : nullptr;
  if (!pSlot) return false;
  CExecContext* pContext = pFrame->pContext();
  if (pSlot->m_nOwns) pSlot->Clear(pContext);
  pSlot->SetRaw(nCode, pData, nBytes, 0);
  CStackEntry* pOriginal = pFrame->pOriginalSlot(nIndex);
  IVariable* pObject = pOriginal ? pLanguageObject(*pOriginal) : nullptr;
  return !pObject || pObject->bSetPropriete(*pSlot, pContext, &pContext->m_clError, 0);
}

template <class T>
int32_t nStoreValue(const void* pHandle, int32_t nIndex, uint16_t nCode, T value) noexcept {
  return bStore(pHandle, nIndex, nCode, &value, sizeof value) ? 1 : 0;
}

const char16_t* pTextResult(const void* pHandle, const char16_t* pszText) noexcept {
  CManagedFrame* pFrame = pFrameOf(pHandle);
  return pFrame ? pFrame->pResultText(pszText) : nullptr;
}

}  // namespace

KP_EXPORT int32_t ConvertitPileDotNet(const void* pHandle, int32_t nIndex, uint16_t nType) noexcept {
  CManagedFrame* pFrame = pFrameOf(pHandle);
  CStackEntry* pSlot = pFrame ? pFrame->pSlot(nIndex) : nullptr;
  if (!pSlot) return 0;
  CExecContext* pContext = pFrame->pContext();
  if (IVariable* pObject = nIndex >= 0 ? pLanguageObject(*pSlot) : nullptr) {
    CStackEntry* pCopy = pFrame->pReplaceByCopy(nIndex);
    if (!pCopy || !pObject->bGetPropriete(pCopy, pContext, &pContext->m_clError, 0)) return 0;
    pSlot = pCopy;
  }
  if (nType) {
    CStackEntry converted{};
    if (bConvertSlotToType(*pSlot, &converted, CValueType(nType, 0), pContext, &pContext->m_clError)) {
      if (pSlot->m_nOwns) pSlot->Clear(pContext);
      *pSlot = converted;
    } else if (pContext->m_clError.nLevel == kErrorLevelFatal) {
      return 0;
    } else {
      pContext->m_clError.Reset();
    }
  }
  return pSlot->nCode() & 0xfeff;
}

// The first 32-bit word: BOOL, I4, UI4 and UIX.
KP_EXPORT int32_t PileDotNet_GetI4(const void* pHandle, int32_t nIndex) noexcept {
  return ValueOf<int32_t>(pHandle, nIndex);
}
KP_EXPORT int32_t PileDotNet_GetBOOL(const void* pHandle, int32_t nIndex) noexcept {
  return PileDotNet_GetI4(pHandle, nIndex);
}
KP_EXPORT uint32_t PileDotNet_GetUI4(const void* pHandle, int32_t nIndex) noexcept {
  return uint32_t(PileDotNet_GetI4(pHandle, nIndex));
}
KP_EXPORT uint32_t PileDotNet_GetUIX(const void* pHandle, int32_t nIndex) noexcept {
  return PileDotNet_GetUI4(pHandle, nIndex);
}
// The first 16-bit word: UI2 and CAR.
KP_EXPORT uint16_t PileDotNet_GetUI2(const void* pHandle, int32_t nIndex) noexcept {
  return ValueOf<uint16_t>(pHandle, nIndex);
}
KP_EXPORT uint16_t PileDotNet_GetCAR(const void* pHandle, int32_t nIndex) noexcept {
  return PileDotNet_GetUI2(pHandle, nIndex);
}
// A pointer-sized word: ARR and OBJET_NET.
KP_EXPORT void* PileDotNet_GetARR(const void* pHandle, int32_t nIndex) noexcept {
  return ValueOf<void*>(pHandle, nIndex);
}
KP_EXPORT void* PileDotNet_GetOBJET_NET(const void* pHandle, int32_t nIndex) noexcept {
  return PileDotNet_GetARR(pHandle, nIndex);
}
KP_EXPORT uint8_t PileDotNet_GetUI1(const void* pHandle, int32_t nIndex) noexcept {
  return ValueOf<uint8_t>(pHandle, nIndex);
}
KP_EXPORT int8_t PileDotNet_GetI1(const void* pHandle, int32_t nIndex) noexcept {
  return ValueOf<int8_t>(pHandle, nIndex);
}
KP_EXPORT int16_t PileDotNet_GetI2(const void* pHandle, int32_t nIndex) noexcept {
  return ValueOf<int16_t>(pHandle, nIndex);
}
KP_EXPORT float PileDotNet_GetR4(const void* pHandle, int32_t nIndex) noexcept {
  return ValueOf<float>(pHandle, nIndex);
}

KP_EXPORT const char16_t* PileDotNet_GetR8(const void* pHandle, int32_t nIndex) noexcept {
  char16_t text[kNumberText] = {};
  FormatRealText(ValueOf<double>(pHandle, nIndex), text);
  return pTextResult(pHandle, text);
}
KP_EXPORT const char16_t* PileDotNet_GetI8(const void* pHandle, int32_t nIndex) noexcept {
  const int64_t n = ValueOf<int64_t>(pHandle, nIndex);
  char16_t text[kNumberText] = {};
  text[0] = u'-';
  FormatInt64(n < 0 ? 0 - uint64_t(n) : uint64_t(n), text + (n < 0 ? 1 : 0), 10);
  return pTextResult(pHandle, text);
}
KP_EXPORT const char16_t* PileDotNet_GetUI8(const void* pHandle, int32_t nIndex) noexcept {
  char16_t text[kNumberText] = {};
  FormatInt64(ValueOf<uint64_t>(pHandle, nIndex), text, 10);
  return pTextResult(pHandle, text);
}

// Null when the slot holds no string; the empty text for an empty one.
KP_EXPORT const char16_t* PileDotNet_GetSTR(const void* pHandle, int32_t nIndex) noexcept {
  const CStackEntry* pSlot = pSlotOf(pHandle, nIndex);
  if (!pSlot || pSlot->nKind() != kStr) return nullptr;
  const char16_t* psz = static_cast<const CRefString*>(pSlot->pValue())->pszGet();
  return pTextResult(pHandle, psz ? psz : u"");
}

KP_EXPORT void PileDotNet_GetDATETIME(const void* pHandle, int32_t nIndex, SManagedDateTime* pOut) noexcept {
  const CStackEntry* pSlot = pSlotOf(pHandle, nIndex);
  if (pSlot && pOut) *pOut = DateTimeRecord(static_cast<const uint8_t*>(pSlot->pValue()));
}
KP_EXPORT void PileDotNet_GetDUREE(const void* pHandle, int32_t nIndex, SManagedDuration* pOut) noexcept {
  if (pOut) *pOut = DurationRecord(ValueOf<int64_t>(pHandle, nIndex));
}

KP_EXPORT int32_t PileDotNet_SetBOOL(const void* pHandle, int32_t nIndex, int32_t nValue) noexcept {
  return nStoreValue(pHandle, nIndex, kBool, nValue);
}
KP_EXPORT int32_t PileDotNet_SetUI1(const void* pHandle, int32_t nIndex, uint32_t nValue) noexcept {
  return nStoreValue(pHandle, nIndex, kUi1, uint32_t(uint8_t(nValue)));
}
KP_EXPORT int32_t PileDotNet_SetUI2(const void* pHandle, int32_t nIndex, uint32_t nValue) noexcept {
  return nStoreValue(pHandle, nIndex, kUi2, uint32_t(uint16_t(nValue)));
}
KP_EXPORT int32_t PileDotNet_SetUI4(const void* pHandle, int32_t nIndex, uint32_t nValue) noexcept {
  return nStoreValue(pHandle, nIndex, kUi4, nValue);
}
KP_EXPORT int32_t PileDotNet_SetI1(const void* pHandle, int32_t nIndex, int32_t nValue) noexcept {
  return nStoreValue(pHandle, nIndex, kI1, int32_t(int8_t(nValue)));
}
KP_EXPORT int32_t PileDotNet_SetI2(const void* pHandle, int32_t nIndex, int32_t nValue) noexcept {
  return nStoreValue(pHandle, nIndex, kI2, int32_t(int16_t(nValue)));
}
KP_EXPORT int32_t PileDotNet_SetI4(const void* pHandle, int32_t nIndex, int32_t nValue) noexcept {
  return nStoreValue(pHandle, nIndex, kI4, nValue);
}
KP_EXPORT int32_t PileDotNet_SetUIX(const void* pHandle, int32_t nIndex, uint32_t nValue) noexcept {
  return nStoreValue(pHandle, nIndex, kUix, nValue);
}
KP_EXPORT int32_t PileDotNet_SetCAR(const void* pHandle, int32_t nIndex, uint32_t nValue) noexcept {
  return nStoreValue(pHandle, nIndex, kChar, uint32_t(uint16_t(nValue)));
}
KP_EXPORT int32_t PileDotNet_SetOBJET_NET(const void* pHandle, int32_t nIndex, void* pValue) noexcept {
  return nStoreValue(pHandle, nIndex, kManagedObject, pValue);
}
KP_EXPORT int32_t PileDotNet_SetUI8(const void* pHandle, int32_t nIndex, const char16_t* pszText) noexcept {
  return nStoreValue(pHandle, nIndex, kUi8, uint64_t(nParseInt64(pszText ? pszText : u"")));
}
KP_EXPORT int32_t PileDotNet_SetI8(const void* pHandle, int32_t nIndex, const char16_t* pszText) noexcept {
  return nStoreValue(pHandle, nIndex, kI8, nParseInt64(pszText ? pszText : u""));
}
KP_EXPORT int32_t PileDotNet_SetR8(const void* pHandle, int32_t nIndex, const char16_t* pszText) noexcept {
  return nStoreValue(pHandle, nIndex, kR8, dWideToDouble(pszText ? pszText : u""));
}
KP_EXPORT int32_t PileDotNet_SetR4(const void* pHandle, int32_t nIndex, const char16_t* pszText) noexcept {
  float fValue = 0;
  bParseFloatText(pszText, &fValue);
  return nStoreValue(pHandle, nIndex, kR4, fValue);
}
KP_EXPORT int32_t PileDotNet_SetDATETIME(const void* pHandle, int32_t nIndex, const SManagedDateTime* pRecord) noexcept {
  uint8_t value[8] = {};
  if (pRecord) PackDateTime(*pRecord, value);
  return bStore(pHandle, nIndex, kDateTime, value, sizeof value) ? 1 : 0;
}
KP_EXPORT int32_t PileDotNet_SetDUREE(const void* pHandle, int32_t nIndex, const SManagedDuration* pRecord) noexcept {
  return nStoreValue(pHandle, nIndex, kDuration, pRecord ? nDurationMilliseconds(*pRecord) : int64_t(0));
}

KP_EXPORT int32_t PileDotNet_SetSTR(const void* pHandle, int32_t nIndex, const char16_t* pszText) noexcept {
  CManagedFrame* pFrame = pFrameOf(pHandle);
  CStackEntry* pSlot = pFrame ? pFrame->pSlot(nIndex) : nullptr;
  if (!pSlot) return 0;
  CRefString text;
  text.nAssignWideZ(pszText ? pszText : u"");
  CStackEntry value{};
  value.SetString(text);
  const bool bDone = bStore(pHandle, nIndex, kStr, value.pValue(), sizeof value.m_abValue);
  // The slot took the string's reference over.
  pSlot->m_nOwns = 1;
  return bDone ? 1 : 0;
}

// A numeric slot holds its number by address.
KP_EXPORT const char16_t* PileDotNet_GetDECIMAL(const void* pHandle, int32_t nIndex) noexcept {
  const CDecimal* pNumber = ValueOf<const CDecimal*>(pHandle, nIndex);
  char16_t text[kDecimalFixedTextSize] = {u'0'};
  if (pNumber) bDecimalToFixedText(*pNumber, text);
  return pTextResult(pHandle, text);
}
KP_EXPORT int32_t PileDotNet_SetDECIMAL(const void* pHandle, int32_t nIndex, const char16_t* pszText) noexcept {
  CManagedFrame* pFrame = pFrameOf(pHandle);
  CStackEntry* pSlot = pFrame ? pFrame->pSlot(nIndex) : nullptr;
  CDecimal* pNumber = pSlot ? pDecimalFactory()->pCreate(nullptr) : nullptr;
  if (!pNumber) return 0;
  pNumber->nSetFromText(pszText ? pszText : u"");
  const bool bDone = bStore(pHandle, nIndex, kDecimal, &pNumber, sizeof pNumber);
  pSlot->m_nOwns = 1;
  return bDone ? 1 : 0;
}

// Gives up the caller's reference to the array once stored.
KP_EXPORT int32_t PileDotNet_SetARR(const void* pHandle, int32_t nIndex, CArray* pArray) noexcept {
  CManagedFrame* pFrame = pFrameOf(pHandle);
  CStackEntry* pSlot = pFrame ? pFrame->pSlot(nIndex) : nullptr;
  if (!pSlot || !pArray) return 0;
  CStackEntry value{};
  pArray->StoreInStackEntry(&value);
  const bool bDone = bStore(pHandle, nIndex, kVtDynamicArray, value.pValue(), sizeof value.m_abValue);
  pSlot->m_nOwns = 1;
  pArray->Release(pFrame->pContext());
  return bDone ? 1 : 0;
}

KP_EXPORT int32_t* SetValeur_I4(int32_t* pAddress, int32_t nValue) noexcept {
  if (pAddress) *pAddress = nValue;
  return pAddress;
}
