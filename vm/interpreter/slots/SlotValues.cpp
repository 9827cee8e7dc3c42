/*
 * Loads evaluation-stack slots from typed values and objects, and reads slots back as typed
 * values, other codes, integers, strings or type names. A slot may stand for something else, so
 * the resolving operations first narrow a multiple value to one element, then read a value object
 * or dereference a reference, and only then convert. The plain converters at the end skip those
 * steps and expect a slot that is already resolved. Ownership travels with the slot's m_nOwns
 * mark: a replacement is built in a separate place, the old contents are cleared if owned, and the
 * replacement is then moved in.
 */
#include "vm/interpreter/slots/SlotValues.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <new>

#include "common/errors/CXError.h"
#include "common/heapstrings/HeapString.h"
#include "common/strings/CRefString.h"
#include "common/text/TextService.h"
#include "common/values/CTypedValue.h"
#include "vm/interpreter/slots/SlotObjects.h"
#include "vm/types/state/StackEntry.h"
#include "vm/code/conversions/ElementServices.h"
#include "vm/code/conversions/OperandConversions.h"
#include "vm/types/classes/AutomationHandles.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/InstanceEntry.h"
#include "vm/types/values/Conversion.h"
#include "vm/types/values/ConversionFailure.h"
#include "vm/types/values/ValueExports.h"
#include "vm/types/valuetypes/TypeDisplayNames.h"
#include "vm/types/variablemodel/VariableErrors.h"
#include "vm/types/variablemodel/StorageKinds.h"

namespace {

constexpr uint16_t kCodeClassInstance = 37;
constexpr uint16_t kCodeAutomation = 72;
constexpr uint16_t kCodeAnyValue = 73;
constexpr uint16_t kCodeHiddenReference = 133;
constexpr uint16_t kCodeDynamicObject = 141;

// A multiple value stores a pointer to its elements followed by their count. These two readers
// don't test the code, so callers check for kSlotMultipleValues first.
CStackEntry* pElements(const CStackEntry& slot) noexcept { return slot.Get<CStackEntry*>(); }
uint32_t nElements(const CStackEntry& slot) noexcept { return slot.Get<uint32_t>(4); }

// 8-bit text kinds declared with a code page: by their text (121, 126,
// 130) or by the text pointer their storage gives (122, 127, 131).
bool bIsTextKind(uint16_t nKind) noexcept {
  return nKind == 121 || nKind == 122 || nKind == 126 || nKind == 127 || nKind == 130 || nKind == 131;
}
bool bIsTextPointerKind(uint16_t nKind) noexcept { return nKind == 122 || nKind == 127 || nKind == 131; }

// Codes that mean the same in a slot and in a typed value.
bool bIsTypedValueCode(uint16_t nKind) noexcept {
  return nKind <= 14 || nKind == 16 || nKind == 17 || nKind == 19 || (nKind >= 24 && nKind <= 28) ||
         nKind == 30 || nKind == 65 || nKind == 81 || nKind == 128 || nKind == 129 || nKind == kTypeInterface143;
}

// Whether an element of a multiple value has the wanted type: equal value
// types, a date or time text of either width.
bool bMatches(const CStackEntry& element, const CValueType& wanted) noexcept {
  // The mask drops bit 0x100 from the wanted code, so 0x118 is compared as 24.
  const uint16_t nKind = element.nKind(), nWanted = wanted.nCode() & 0xfeff;
  if ((nKind == 24 && nWanted == 128) || (nKind == 128 && nWanted == 24)) return true;
  if ((nKind == 25 && nWanted == 129) || (nKind == 129 && nWanted == 25)) return true;
  // Both types are copied and given their bare codes, so that marker bits cannot spoil the
  // comparison while the rest of the type still counts.
  CValueType type = element.m_type;
  type.SetCode(nKind);
  CValueType asked = wanted;
  asked.SetCode(nWanted);
  return type.bEqual(asked);
}

// The element that the first wanted type with a match gives, else the first.
uint32_t nChosenElement(const CStackEntry& slot, std::initializer_list<CValueType> wanted) noexcept {
  // The order of the wanted types outranks the order of the elements: with elements 24, 26 and
  // wanted types 26, 24, 25 the result is index 1. Index 0 also stands for "no match" and for a
  // slot without elements, so the user of the index must still check the count.
  for (const CValueType& type : wanted)
    for (uint32_t i = 0; i < nElements(slot); ++i)
      if (bMatches(pElements(slot)[i], type)) return i;
  return 0;
}

// The chosen element becomes the slot; the others are cleared.
void TakeElement(CStackEntry* pSlot, uint32_t nChosen, CExecContext* pContext) noexcept {
  // The element is moved out before the slot is cleared, because clearing releases the elements
  // with it. When the multiple value has no elements, the slot ends up as the fresh entry made
  // here.
  CStackEntry chosen{};
  if (nChosen < nElements(*pSlot)) chosen.Move(pElements(*pSlot)[nChosen]);
  pSlot->Clear(pContext);
  pSlot->Move(chosen);
}

// A typed value moved into place without counts (the caller keeps it).
const CTypedValue& Aligned(const CTypedValue* pValue, void* pBuffer) noexcept {
  // The result refers either to the caller's value or to the buffer, so both must outlive its use.
  // The copy is plain bytes in raw storage: no destructor runs on it, and so no reference is given
  // back that was never taken.
  if (reinterpret_cast<uintptr_t>(pValue) % alignof(CTypedValue) == 0) return *pValue;
  std::memcpy(pBuffer, static_cast<const void*>(pValue), sizeof(CTypedValue));
  return *std::launder(static_cast<const CTypedValue*>(pBuffer));
}

// A plain code through the typed value's raw form; a composite one through
// the storage services of its code.
bool bSlotToTypedValue(const CStackEntry& slot, CTypedValue* pOut, uint32_t nOptions) noexcept {
  const uint16_t nKind = slot.nKind();
  if (!bIsTypedValueCode(nKind)) {
    // Composite codes need a storage kind with a typed-value service; a code lacking either one
    // fails here without recording an error, which is left to the caller.
    const SStorageKind* pKind = pStorageKind(nKind);
    return pKind && pKind->bToTypedValue && pKind->bToTypedValue(slot.pValue(), slot.m_type, pOut, nOptions | 1);
  }
  pOut->SetType(nKind);
  if (pOut->nLowType() != LowType(nKind) && nKind != 15) return false;
  // For code 13 the slot's pointer itself is handed over, while other codes pass the address of
  // the slot's value. A null pointer under code 13 counts as success and leaves the value as
  // SetType made it.
  const int r = nKind == 13 ? (slot.pPointer() ? pOut->nSetRaw(slot.pPointer()) : 0) : pOut->nSetRaw(slot.pValue());
  pOut->SetMarkerBits(slot.nCode());
  return !IsFailure(r);
}

// The value a value object stands for, as its owners read it.
bool bValueOfObject(void* pObject, CStackEntry* pOut, CExecContext* pContext, CXError* pError) noexcept {
  // Emptied first so that the ownership test below is meaningful when the object refuses or is
  // null. After a failure the output holds nothing that the caller must clear.
  pOut->SetEmpty();
  if (pObject && ElementServices().bObjectValue(pObject, kSlotValueObject, pOut, pContext, pError)) return true;
  if (pOut->m_nOwns) pOut->Clear(pContext);
  return false;
}

}  // namespace

bool bValueOfValueObject(const CStackEntry& slot, CStackEntry* pOut, CExecContext* pContext,
                         CXError* pError) noexcept {
  return bValueOfObject(slot.pPointer(), pOut, pContext, pError);
}

bool bReadValueObject(CStackEntry* pSlot, uint32_t, CExecContext* pContext, CXError* pError) noexcept {
  // The value is read into a temporary while the slot still holds the object; clearing the slot
  // first could destroy the object being read, and a refusal could no longer leave the slot
  // unchanged.
  CStackEntry value;
  if (!bValueOfObject(pSlot->pPointer(), &value, pContext, pError)) return false;
  if (pSlot->m_nOwns) pSlot->Clear(pContext);
  pSlot->Move(value);
  return true;
}

bool bFromTypedValueUnaligned(CStackEntry* pSlot, const CTypedValue* pValue, CXError* pError) noexcept {
  // The buffer lives here rather than in Aligned because the returned reference may point into it
  // until the load is finished.
  alignas(CTypedValue) uint8_t abValue[sizeof(CTypedValue)];
  return pSlot->bFromTypedValue(Aligned(pValue, abValue), pError);
}

bool bFromTypedValueAs(CStackEntry* pSlot, const CTypedValue& value, uint16_t nKind, CXError* pError) noexcept {
  if (!bIsTextKind(nKind)) return bFromTypedValueUnaligned(pSlot, &value, pError);
  CRefString text;
  if (bIsTextPointerKind(nKind)) {
    const char16_t* pszText = nullptr;
    auto& source = const_cast<CTypedValue&>(value);
    // A failed read or a null text leaves the string empty, and the slot is still loaded as a
    // string with a true result.
    if (source.nGetTextW(&pszText) == 0 && pszText) text.nAssignWideZ(pszText);
  } else {
    value.nGetRefString(&text);
  }
  pSlot->SetString(text, kTypeString);
  return true;
}

void SetClassInstance(CStackEntry* pSlot, CInstance* pInstance, CMemberTable* pLink) noexcept {
  if (pInstance && pInstance->pDescription()) {
    SetInstanceEntry(pSlot, pInstance, pLink, kCodeClassInstance);
    return;
  }
  // Two null words keep the layout of a code-37 slot, instance then link, so readers of either
  // word find null. The final 0 marks the slot as owning nothing.
  const void* apWords[2] = {};
  pSlot->SetRaw(kCodeClassInstance, apWords, sizeof apWords, 0);
}

void TakeClassInstance(CStackEntry* pSlot, CInstance* pInstance, CExecContext* pContext) noexcept {
  // The instance is dereferenced at once, so it must not be null here, unlike in SetClassInstance.
  if (pInstance->pDescription()) {
    TakeInstanceEntry(pSlot, pInstance, nullptr, kCodeClassInstance);
    return;
  }
  // Without a class the slot becomes the empty form, which takes no reference, so the caller's
  // reference has to be given back here or it would leak.
  SetClassInstance(pSlot, pInstance, nullptr);
  CInstance::Release(pInstance, 0, nullptr, pContext);
}

void SetAutomationHandle(CStackEntry* pSlot, void* pObject, uint32_t nKind) noexcept {
  IAutomationHandles* pBridge = pAutomationHandles();
  // A handle is duplicated only when object, kind and bridge are all present. The slot is marked
  // as owner in either case, so a pointer stored as it stands is owned by the slot too.
  void* pHandle = pObject && nKind && pBridge ? pBridge->pDuplicate(pObject) : pObject;
  pSlot->SetRaw(kCodeAutomation, &pHandle, sizeof pHandle, 1);
}

void SetDynamicObject(CStackEntry* pSlot, IDynamicObject* pObject) noexcept {
  if (!pObject) {
    pSlot->SetNullInt32();
    return;
  }
  const int32_t nKind = pObject->nElementKind();
  // Each query answers a new reference, which the slot takes over without counting it again. An
  // element kind other than 0 or 2, such as 1, stores a null reference under the same code.
  IVariable* pElement = nKind == kDynamicElementsFirst    ? pObject->pFirstElement()
                        : nKind == kDynamicElementsSecond ? pObject->pSecondElement()
                                                          : nullptr;
  pSlot->SetRaw(kSlotVariableRef, &pElement, sizeof pElement, 1);
}

void TakeFirstValue(CStackEntry* pSlot, CExecContext* pContext) noexcept {
  if (pSlot->nKind() == kSlotMultipleValues) TakeElement(pSlot, 0, pContext);
}

// The result may point into the slot's own elements, which the slot still owns, so it must not be
// used after the slot is cleared or narrowed.
CStackEntry* pFirstValueSlot(CStackEntry* pSlot) noexcept {
  return pSlot->nKind() == kSlotMultipleValues && nElements(*pSlot) > 0 ? pElements(*pSlot) : pSlot;
}

void TakeValueOfType(CStackEntry* pSlot, const CValueType& wanted, CExecContext* pContext) noexcept {
  if (pSlot->nKind() == kSlotMultipleValues) TakeElement(pSlot, nChosenElement(*pSlot, {wanted}), pContext);
}

void TakeDateTimeValue(CStackEntry* pSlot, CExecContext* pContext) noexcept {
  if (pSlot->nKind() != kSlotMultipleValues) return;
  // With elements 25, 24 and 26 this picks index 2. Since bMatches pairs 24 with 128 and 25 with
  // 129, either width is found; with no match the first element is taken.
  const uint32_t n = nChosenElement(*pSlot, {CValueType(26, 0), CValueType(24, 0), CValueType(25, 0)});
  TakeElement(pSlot, n, pContext);
}

bool bPrepareValue(CStackEntry* pSlot, CExecContext* pContext, CXError* pError, uint32_t nOptions,
                   const CValueType* pWanted) noexcept {
  if (pSlot->nKind() == kSlotMultipleValues) {
    if (pWanted)
      TakeValueOfType(pSlot, *pWanted, pContext);
    else
      TakeFirstValue(pSlot, pContext);
  }
  // This test comes after the narrowing because the chosen element can itself be a value object,
  // which then still has to be read.
  return pSlot->nCode() != kSlotValueObject || bReadValueObject(pSlot, nOptions, pContext, pError);
}

bool bConvertToTypedValue(CStackEntry* pSlot, CTypedValue* pOut, uint32_t nOptions, CExecContext* pContext,
                          CXError* pError) noexcept {
  // References take the path that dereferences a duplicate, so the slot itself stays unresolved.
  // Its results 1 and 2 both become false here.
  const bool bDone = pSlot->nKind() == kSlotVariableRef
                         ? bElementToTypedValue(*pSlot, pOut, nOptions, pContext, pError) == 0
                         : bSlotToTypedValue(*pSlot, pOut, nOptions);
  // An error already recorded deeper down is more precise and is kept; 1053 is set only when there
  // is none.
  if (!bDone && pError && !pError->bIsError()) SetVmError(pError, kErrSlotNotReadable);
  return bDone;
}

int bElementToTypedValue(const CStackEntry& slot, CTypedValue* pOut, uint32_t nOptions, CExecContext* pContext,
                         CXError* pError) noexcept {
  // The context is checked first, so a null reference without a context answers 2, not 1.
  if (!pContext) return 2;
  if (!slot.pPointer()) return 1;
  CStackEntry value{};
  // Dereferencing changes the entry it works on, so it is done on a duplicate, which is cleared
  // below whether or not the read succeeded.
  value.Duplicate(slot);
  const bool bDone = value.nDereference(0, pContext, pError) != 0 && bSlotToTypedValue(value, pOut, nOptions);
  if (value.m_nOwns) value.Clear(pContext);
  return bDone ? 0 : 2;
}

bool bResolveToTypedValue(CStackEntry* pSlot, CTypedValue* pOut, CExecContext* pContext, CXError* pError) noexcept {
  return pSlot->nDereference(0, pContext, pError) != 0 && bConvertToTypedValue(pSlot, pOut, 0, pContext, pError);
}

uint16_t nCodeOfKind(uint16_t nKind) noexcept { return bIsTextKind(nKind) ? uint16_t(kTypeString) : nKind; }

bool bToTypedValueAs(CStackEntry* pSlot, CTypedValue* pOut, uint16_t nKind, CExecContext* pContext,
                     CXError* pError) noexcept {
  if (nKind == kCodeAnyValue || nKind == kVtNamedType || nKind == kCodeHiddenReference)
    return pSlot->bToTypedValue(pOut, 0, pContext, pError);
  if (nKind == kCodeDynamicObject) {
    // Dynamic objects are not made by this engine.
    SetVmError(pError, kErrNoDynamicObject);
    return false;
  }
  const uint16_t nCode = nCodeOfKind(nKind);
  TakeValueOfType(pSlot, CValueType(nCode, 0), pContext);
  // The slot is narrowed and resolved in place, and stays so even if the conversion below fails.
  if (!bResolveToTypedValue(pSlot, pOut, pContext, pError)) return false;
  if (nKind == kKindAny) return true;
  // Noted before the conversion, which works in place on the typed value, so that a failure can
  // name the type it started from.
  const uint16_t nFrom = pOut->nType();
  if (!IsFailure(pOut->nConvert(nCode, 0, nullptr))) return true;
  ReportConversionFailure(pError, nFrom, nCode, kConversionPlaceTypedValueAs);
  return false;
}

bool bConvertInPlace(CStackEntry* pSlot, uint16_t nCode, CExecContext* pContext, CXError* pError) noexcept {
  // This step already replaces the object by its value, and that replacement remains if the
  // conversion below fails.
  if (pSlot->nCode() == kSlotValueObject && !bReadValueObject(pSlot, 0, pContext, pError)) return false;
  const uint16_t nTarget = nCode & 0xfeff;
  if (pSlot->nKind() == nTarget) return true;
  // The result is built outside the slot, so a failed conversion leaves the slot's value intact.
  uint8_t abBuffer[20] = {};
  if (IsFailure(nConvertBetweenTypes(pSlot->pValue(), pSlot->nKind(), abBuffer, nTarget, 0, nullptr))) {
    ReportConversionFailure(pError, pSlot->nKind(), nTarget, 0);
    return false;
  }
  // Saved before the slot is cleared and joined to the new code, so a null value stays null under
  // its new type. The converted bytes are handed over without another count, and the slot owns
  // them only if the target code has something to release.
  const uint16_t nNull = pSlot->nCode() & kTypeNullBit;
  if (pSlot->m_nOwns) pSlot->Clear(pContext);
  pSlot->SetRaw(uint16_t(nTarget | nNull), abBuffer, sizeof abBuffer, bCodeOwnsResource(nTarget));
  return true;
}

bool bConvertToKind(CStackEntry* pSlot, uint16_t nKind, CExecContext* pContext, CXError* pError) noexcept {
  if (pSlot->nDereference(0, pContext, pError) == 0) return false;
  if (nKind == kKindAny || nKind == kCodeAnyValue) return true;
  // Converted into a separate entry, so after a failure the slot still holds its dereferenced
  // value.
  CStackEntry converted{};
  if (!bConvertSlotToType(*pSlot, &converted, CValueType(nCodeOfKind(nKind), 0), pContext, pError)) return false;
  if (pSlot->m_nOwns) pSlot->Clear(pContext);
  pSlot->Move(converted);
  return true;
}

bool bConvertToInt32(const CStackEntry& slot, int32_t* pnOut, uint32_t nOptions, CXError* pError) noexcept {
  const uint16_t nKind = slot.nKind();
  if (nKind == kTypeInt32 || (nKind == kTypeInt32Wide && (nOptions & kInt32AcceptWide))) {
    *pnOut = slot.Get<int32_t>();
    return true;
  }
  // The full code is compared, so an empty code carrying marker bits goes on to the conversion.
  // The marker is the ordinary integer -2023406815, which a caller cannot tell from a slot really
  // holding that number.
  if (slot.nCode() == kTypeEmpty && (nOptions & kInt32EmptyGivesMarker)) {
    *pnOut = kInt32EmptyMarker;
    return true;
  }
  if (nConversion(slot.pValue(), nKind, pnOut, kTypeInt32) < kResultFirstFailure) return true;
  ReportConversionFailure(pError, nKind, kTypeInt32, kConversionPlaceInt32);
  return false;
}

bool bGetString(const CStackEntry& slot, CRefString* pOut, uint32_t nOptions, const uint32_t* pFormat,
                CXError* pError) noexcept {
  const uint16_t nKind = slot.nKind();
  if (nKind == kTypeString) {
    *pOut = *static_cast<const CRefString*>(slot.pValue());
    return true;
  }
  // Converting into a local string leaves the caller's string untouched on failure.
  CRefString converted;
  if (!IsFailure(nConvertBetweenTypes(slot.pValue(), nKind, &converted, kTypeString, nOptions, pFormat))) {
    *pOut = converted;
    return true;
  }
  if (pError) ReportConversionFailure(pError, nKind, kTypeString, kConversionPlaceString);
  return false;
}

void WidenAnsiString(CStackEntry* pSlot) noexcept {
  auto& text = *static_cast<CRefString*>(pSlot->pValue());
  CRefString wide;
  nWideFromAnsiString(text, uint32_t(pTextService()->nCodePage()), &wide);
  // The reference names the string inside the slot itself, so it is released only after the
  // conversion has read it, and before SetString writes over its place.
  text.Release();
  pSlot->SetString(wide, kTypeString);
}

void GetTypeName(const CStackEntry& slot, CRefString* pOut, CExecContext* pContext) noexcept {
  char16_t* pszName = nullptr;
  CStackEntry value;
  // No error is passed on: when the object refuses, the name silently falls back to the slot's own
  // type.
  if (slot.nCode() == kSlotValueObject && bValueOfObject(slot.pPointer(), &value, pContext, nullptr)) {
    GetTypeDisplayName(&pszName, value.m_type);
    if (value.m_nOwns) value.Clear(pContext);
  } else {
    GetTypeDisplayName(&pszName, slot.m_type);
  }
  // A missing name gives an empty string. The name is a heap string owned here, so it is freed
  // once it has been assigned.
  pOut->nAssignWideZ(pszName ? pszName : u"");
  HStrFree(&pszName);
}
