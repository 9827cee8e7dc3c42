#include "vm/code/conversions/ParameterConversions.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "common/values/TypeCodes.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/state/StackEntry.h"
#include "vm/code/conversions/ContextTemporaries.h"
#include "vm/code/conversions/ElementParameters.h"
#include "vm/code/conversions/ElementServices.h"
#include "vm/code/conversions/ObjectValues.h"
#include "vm/code/conversions/OperandConversions.h"
#include "vm/code/conversions/PresenceArray.h"
#include "vm/code/conversions/SlotAdaptations.h"
#include "vm/types/values/ConversionFailure.h"
#include "vm/types/values/Conversion.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

constexpr uint32_t kCodePage1252 = 1252;

// Replaces the slot by its value converted to the code. On failure the
// slot stays as it was when the error is fatal (level 3), and takes the
// converted value with any other level.
int nConvertInPlace(CExecContext* pContext, CStackEntry* pSlot, uint16_t nCode, uint32_t nFlags,
                    const uint32_t* pCodePage, CXError* pError) {
  CStackEntry converted{};
  const bool bFailed = IsFailure(nConvertSlotToCode(*pSlot, &converted, nCode, nFlags, pCodePage, pContext, pError));
  if (bFailed && (!pError || pError->nLevel == kLevelFatal)) {
    converted.Clear(pContext);
    return kPrepareFailed;
  }
  pSlot->Clear(pContext);
  pSlot->Move(converted);
  return bFailed ? kPrepareFailed : kPrepareReady;
}

// The slot cannot take the code; nKind names the failure (0: by the types).
int nRefuseForm(CExecContext*, CStackEntry* pSlot, uint16_t nTo, CXError* pError, uint32_t nKind = 0) {
  ReportConversionFailure(pError, pSlot->nCode(), nTo, int32_t(nKind));
  return kPrepareFailed;
}

// Slots of code 125 own their native argument block: a duplicate does not
// hold it.
void ReleaseNativeBlockSlot(CStackEntry* pEntry, CExecContext*) noexcept {
  FreeNativeArguments(pEntry->Get<uint8_t*>());
  pEntry->Put<uint8_t*>(nullptr);
}
const SStackObjectKind kNativeBlockKind = {ReleaseNativeBlockSlot, nullptr, nullptr};
[[maybe_unused]] const bool gbNativeBlockRegistered = (RegisterStackObjectKind(kSlotNativeBlock, &kNativeBlockKind), true);

// 76: the slot's text (16 or 19) becomes a copy of its own, kept alive by
// the context until its temporaries are released.
int nToPrivateCopy(CExecContext* pContext, CStackEntry* pSlot, CXError* pError) {
  const CRefString& text = *static_cast<const CRefString*>(pSlot->pValue());
  CRefString copy;
  const int nResult = pSlot->nKind() == kTypeString ? copy.nAssignWide(text.pszGet(), int32_t(text.nWideLength()))
                                                    : copy.nAssignAnsi(text.pszGetA(), int32_t(text.nByteLength()));
  if (nResult != 0 || !bKeepTemporary(pContext, copy)) {
    SetVmError(pError, kErrNoMemory);
    return kPrepareFailed;
  }
  const uint16_t nCode = pSlot->nCode();
  pSlot->Clear(pContext);
  pSlot->SetString(copy, nCode);
  return kPrepareReady;
}

// A text, or the values of a list or an array, as a native argument block
// in the slot.
int nToNativeBlock(CExecContext* pContext, CStackEntry* pSlot, uint16_t nElementType, CXError* pError) {
  const CStackEntry* pItems = pSlot;
  uint32_t nItems = 1;
  std::vector<CStackEntry> values;
  if (bIsValueCollection(*pSlot)) {
    if (!bCollectionValues(pContext, *pSlot, &values, pError)) return kPrepareFailed;
    pItems = values.data();
    nItems = uint32_t(values.size());
  } else if (!bIsStringSlotCode(pSlot->nKind())) {
    return nRefuseForm(pContext, pSlot, kSlotNativeBlock, pError);
  }
  uint8_t* pBlock = pBuildNativeArguments(pContext, pItems, nItems, nElementType, pError);
  ClearValues(pContext, values);
  if (!pBlock) return kPrepareFailed;
  pSlot->Clear(pContext);
  pSlot->SetEmpty();
  pSlot->m_type.SetCode(kSlotNativeBlock);
  pSlot->Put(pBlock);
  pSlot->m_nOwns = 1;
  return kPrepareReady;
}

// Whether a native kind takes a slot code's data as it is.
bool bNativeKindTakes(uint16_t nKind, uint16_t nCode) {
  switch (nKind) {
    case 77: return bIsStringSlotCode(nCode);
    case 78: return nCode == kTypeAnsiString || nCode == kTypeBuffer;
    case 79: return nCode == kTypeString || nCode == kTypeBuffer;
    case 80: return nCode == kTypeString || nCode == kTypeAnsiString;
    case kNativeIdentity: return nCode == kVtFixedArray || nCode == kVtArray;
    default: return nCode == nKind;
  }
}

// An object slot is replaced by the object's own data when that fits the
// native kind, else by the object converted to it.
bool bObjectDataForNative(CExecContext* pContext, CStackEntry* pSlot, uint16_t nKind, CXError* pError) {
  IElementServices& services = ElementServices();
  void* pObject = pSlot->pPointer();
  CStackEntry value{};
  const uint16_t nAsked = nKind == kNativeIdentity ? uint16_t(kVtFixedArray) : uint16_t(kSlotValueObject);
  const bool bOwn = services.bObjectValue(pObject, nAsked, &value, pContext, nullptr);
  if (!bOwn || !bNativeKindTakes(nKind, value.nKind())) {
    if (bOwn) value.Clear(pContext);
    uint16_t nTarget = nKind;
    if (nKind >= 77 && nKind <= 80) nTarget = nKind == 78 ? kTypeAnsiString : kTypeString;
    if (!services.bConvertObject(pObject, nTarget, &value, pContext, pError)) {
      if (pError && !pError->bIsError()) ReportConversionFailure(pError, kSlotValueObject, nKind);
      return false;
    }
  }
  pSlot->Clear(pContext);
  pSlot->Move(value);
  return true;
}

// Adaptation by declared code: kPrepareGoOn with the native code (and code
// page) to convert to, or an answer that ends the preparation.
int nAdapt(CExecContext* pContext, CStackEntry* pSlot, uint16_t nDeclared, uint32_t nKindWord, uint16_t* pNative,
           const uint32_t** ppCodePage, SStringForm* pForm, uint32_t nExtra, CXError* pError) {
  static const uint32_t kCp1252 = kCodePage1252;
  const uint16_t nKind = pSlot->nKind();
  if (bIsElementParameter(nDeclared)) return nAdaptToElementParameter(pContext, pSlot, nDeclared, nKindWord, pError);
  if (nKind == kSlotVariableRef && !bHolderValid(*pSlot)) return nRefuseForm(pContext, pSlot, nDeclared, pError);
  switch (nDeclared) {
    case 16:
      if (nKind != 61) return kPrepareGoOn;
      // A procedure value points at its own data.
      pSlot->Put(uint32_t(reinterpret_cast<uintptr_t>(pSlot->m_abValue + 8)), 4);
      pSlot->Put(uint32_t(0), 8);
      return kPrepareReady;
    case 30: return nToStringObject(pContext, pSlot, pError);
    // Text parameters reach their handler as the characters of a wide text.
    case 110: case 122: case 127: case 131:
      *pNative = kTypeString;
      return kPrepareGoOn;
    // Value parameters take any value as it stands: the handler reads it as
    // a typed value (an invalid holder was refused above).
    case 31: return kPrepareReady;
    case 34: return nKind == 34 ? kPrepareReady : kPrepareGoOn;
    case 39: case 101: case 102: case 114: case 120:
      *pNative = kTypeString;
      *ppCodePage = &kCp1252;
      return kPrepareGoOn;
    case 72:
      if (pSlot->nCode() != (kTypeInt32 | kTypeNullBit) || pSlot->Get<int32_t>() != 0) return kPrepareGoOn;
      pSlot->SetEmpty();  // the null object
      pSlot->m_type.SetCode(72);
      pSlot->m_nOwns = 0;
      return kPrepareReady;
    case 73: return kPrepareReady;
    case 75:
      if (nKind == kTypeString || nKind == kTypeAnsiString) return kPrepareReady;
      *pNative = kTypeString;
      return kPrepareGoOn;
    case 76: case 77: case 78: case 79: case 80: case 86: case 99:
      return nToStringForm(pContext, pSlot, nDeclared, nExtra, pForm, pError);
    case 47: case 48: case 49: case 105: case 106:
      return bIsTextCode(pSlot->nCode()) ? kPrepareReady : kPrepareGoOn;
    case 132: {
      const uint32_t nSubKind = nKindWord >> 16;
      return nSubKind >= 7 && nSubKind <= 11 && bIsTextCode(pSlot->nCode()) ? kPrepareReady : kPrepareGoOn;
    }
    case kSlotTexts: case kSlotIntegers: case kSlotTypedValues:
      return nToPresenceArray(pContext, pSlot, nDeclared, pError);
    case 93: return nCheckPresent(pSlot, pError);
    case 94: return nToTextObject(pContext, pSlot, pError);
    case 141: return nToDesignatedObject(pSlot, pError);
    case kSlotNamedArguments: return nToNamedArguments(pSlot, pError);
    case 89:
      *pNative = kTypeString;
      *ppCodePage = nullptr;
      return kPrepareGoOn;
    case 104:
      *pNative = kTypeInt32;
      return kPrepareGoOn;
    // An array parameter takes an array, one a variable holds, or a list.
    case 112: {
      if (nKind == kSlotVariableRef && pSlot->nDereference(0, pContext, pError) == 0) return kPrepareFailed;
      const uint16_t nHeld = pSlot->nKind();
      return nHeld == kVtFixedArray || nHeld == kVtDynamicArray ? kPrepareReady
                                                                : nListToArray(pContext, pSlot, pError);
    }
    case kSlotNativeBlock: {
      const uint16_t nElementType = uint16_t(nKindWord >> 16);
      return nToNativeBlock(pContext, pSlot, nElementType ? nElementType : uint16_t(kTypeInt32), pError);
    }
    default: return kPrepareGoOn;
  }
}

}  // namespace

int nToStringForm(CExecContext* pContext, CStackEntry* pSlot, uint16_t nKind, uint32_t nExtra, SStringForm* pForm,
                  CXError* pError) noexcept {
  const uint16_t nCode = pSlot->nKind();
  const uint16_t nBase = nKind == 99 ? 77 : nKind == 86 ? 80 : nKind;
  int nAnswer = kPrepareReady;
  switch (nBase) {
    case 77:
      if (!bIsStringSlotCode(nCode)) nAnswer = nConvertInPlace(pContext, pSlot, kTypeString, 0, nullptr, pError);
      break;
    case 78:
      if (nCode == kTypeString) return nRefuseForm(pContext, pSlot, kTypeAnsiString, pError, kFailureWideToAnsiForm);
      if (nCode != kTypeAnsiString && nCode != kTypeBuffer)
        nAnswer = nConvertInPlace(pContext, pSlot, kTypeAnsiString, 0, nullptr, pError);
      break;
    case 79:
      if (nCode == kTypeAnsiString) return nRefuseForm(pContext, pSlot, kTypeString, pError, kFailureAnsiToWideForm);
      if (nCode != kTypeString && nCode != kTypeBuffer)
        nAnswer = nConvertInPlace(pContext, pSlot, kTypeString, 0, nullptr, pError);
      break;
    case 80:
      if (nCode != kTypeString && nCode != kTypeAnsiString)
        nAnswer = nConvertInPlace(pContext, pSlot, kTypeString, 0, nullptr, pError);
      break;
    case 76: {
      if (nCode != kTypeString && nCode != kTypeAnsiString)
        return nRefuseForm(pContext, pSlot, nKind, pError, kFailureNotText);
      nAnswer = nToPrivateCopy(pContext, pSlot, pError);
      break;
    }
    default: return nRefuseForm(pContext, pSlot, nKind, pError);
  }
  if (nAnswer != kPrepareReady) return nAnswer;
  if (pForm) {
    pForm->nForm = nKind;
    pForm->nExtra = nKind == 99 || nKind == 86 ? nExtra : 0;
  }
  return kPrepareReady;
}

int nPrepareParameter(CExecContext* pContext, CStackEntry* pSlot, const CValueType& declared, uint32_t nKindWord,
                      uint32_t nFlags, uint32_t nExtra, SStringForm* pForm, CXError* pError) noexcept {
  const uint16_t nDeclared = declared.nCode() & 0xfeff;
  if ((nDeclared == 46 && pSlot->nKind() == 44) || (nDeclared == 4153 && pSlot->nKind() == 57)) return kPrepareReady;
  if (nDeclared == kVtNamedType) return nPrepareClassParameter(pContext, pSlot, declared, pError);
  if (nDeclared == kSlotVariableRef) return nPrepareHeldObject(pContext, pSlot, pError);
  if (pSlot->nKind() == kSlotMultipleValues && pSlot->nDereference(0, pContext, pError) == 0) return kPrepareFailed;
  if (pSlot->nKind() == nDeclared) return kPrepareReady;
  if (pSlot->nCode() == kSlotValueObject) {
    const int32_t nObjectKind = ElementServices().nObjectKind(pSlot->pPointer());
    if (bObjectToValue(pContext, pSlot, nDeclared, nKindWord, pError)) return kPrepareReady;
    if (nDeclared == 86 || nDeclared == 99) nExtra = uint32_t(nObjectKind);
  }
  uint16_t nNative = nDeclared;
  const uint32_t* pCodePage = nullptr;
  const int nAnswer = nAdapt(pContext, pSlot, nDeclared, nKindWord, &nNative, &pCodePage, pForm, nExtra, pError);
  if (nAnswer != kPrepareGoOn) return nAnswer;
  return nConvertInPlace(pContext, pSlot, nNative, nFlags, pCodePage, pError);
}

int nPrepareParameter(CExecContext* pContext, CStackEntry* pSlot, uint16_t nDeclaredType, uint32_t nKindWord,
                      uint32_t nFlags, uint32_t nExtra, SStringForm* pForm, CXError* pError) noexcept {
  return nPrepareParameter(pContext, pSlot, CValueType(nDeclaredType, 0), nKindWord, nFlags, nExtra, pForm, pError);
}

void* pSlotDataForNative(CExecContext* pContext, CStackEntry* pSlot, uint16_t nKind, CXError* pError) noexcept {
  if (nKind == kTypeOwnAnsiText) nKind = kTypeAnsiString;
  if (nKind == kTypeOwnWideText) nKind = kTypeString;
  if (pSlot->nCode() == kSlotValueObject) {
    if (!bObjectDataForNative(pContext, pSlot, nKind, pError)) return nullptr;
    if (nKind == kNativeIdentity) return pSlot->pValue();
  }
  const int nAnswer = nKind >= 77 && nKind <= 80 ? nToStringForm(pContext, pSlot, nKind, 0, nullptr, pError)
                                                  : nConvertInPlace(pContext, pSlot, nKind, 0, nullptr, pError);
  return nAnswer == kPrepareReady ? pSlot->pValue() : nullptr;
}

uint8_t* pBuildNativeArguments(CExecContext* pContext, const CStackEntry* pArguments, uint32_t nCount,
                               uint16_t nElementType, CXError* pError) noexcept {
  auto* pBlock = static_cast<uint8_t*>(std::calloc(size_t(nCount) + 1, kNativeArgumentSize));
  if (!pBlock) return nullptr;
  for (uint32_t i = 0; i < nCount; ++i) {
    uint8_t* pEntry = pBlock + size_t(i) * kNativeArgumentSize;
    CStackEntry value{};
    value.Duplicate(pArguments[i]);
    bool bDone = value.nDereference(0, pContext, pError) != 0;
    uint16_t nType = value.nKind();
    if (bDone && bIsStringSlotCode(nType)) {
      // The entry holds its own reference; entries are not aligned, so the
      // handle is copied bytewise.
      alignas(CRefString) uint8_t abHandle[sizeof(CRefString)];
      new (abHandle) CRefString(*std::launder(reinterpret_cast<const CRefString*>(value.pValue())));
      std::memcpy(pEntry, abHandle, sizeof abHandle);
    } else if (bDone) {
      alignas(8) uint8_t abValue[20] = {};
      bDone = !IsFailure(nConvertValue(value, abValue, nElementType, 0, nullptr, pContext, pError));
      std::memcpy(pEntry, abValue, 4);
      nType = nElementType & 0xfeff;
    }
    value.Clear(pContext);
    if (!bDone) {
      FreeNativeArguments(pBlock);
      return nullptr;
    }
    std::memcpy(pEntry + 4, &nType, sizeof nType);
  }
  return pBlock;
}

void FreeNativeArguments(uint8_t* pBlock) noexcept {
  if (!pBlock) return;
  for (uint8_t* pEntry = pBlock;; pEntry += kNativeArgumentSize) {
    uint16_t nType = 0;
    std::memcpy(&nType, pEntry + 4, sizeof nType);
    if (!nType) break;
    // Strings give back the block's reference; values converted into
    // objects (numerics, owned texts) are freed.
    alignas(8) uint8_t abValue[20] = {};
    std::memcpy(abValue, pEntry, sizeof(void*));
    ReleaseConverted(abValue, nType);
  }
  std::free(pBlock);
}
