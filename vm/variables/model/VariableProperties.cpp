// Properties of the value a variable designates (property number 0 and up).
#include "common/datetime/DateTime.h"
#include "common/errors/CXError.h"
#include "common/heapstrings/HeapString.h"
#include "common/values/CTypedValue.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/types/valuetypes/TypeDisplayNames.h"
#include "vm/types/variablemodel/StorageKinds.h"
#include "vm/variables/storage/StorageTypedValue.h"
#include "vm/types/variablemodel/StorageValues.h"
#include "vm/types/valuetypes/DateParts.h"
#include "vm/types/values/Conversion.h"
#include "vm/variables/model/DataSourceProperties.h"
#include "vm/variables/model/FontProperties.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/ObjectSlot.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// The highest number this code knows. A larger one is reported as too recent, while a known number
// that does not suit the value is refused by name; the two cases give different errors.
constexpr int32_t kLastKnownProperty = 38;

enum : int32_t {
  kPropDatePart = 7,
  kPropTimePart = 8,
  kPropName = 9,
  kPropHeldCode = 20,
  kPropHeldTypeName = 21,
  kPropElementCount = 23,
  kPropMarked = 25,
  kPropDurationMs = 32,
  kPropObjectInfo = 35,  // enumerations and combinations: served by their storage kind
  kPropRunBefore = 36,   // the lists of a procedure value
  kPropRunAfter = 37,
};

// Properties that no code lets a program change (the held code and type
// name, element count, emptiness, mark, object information and 38).
bool bIsReadOnlyProperty(int32_t nProperty) {
  // bSetProperty asks this before it consults the storage kinds, so no kind can make one of these
  // properties writable.
  switch (nProperty) {
    case kPropHeldCode: case kPropHeldTypeName: case kPropElementCount: case 24: case kPropMarked:
    case kPropObjectInfo: case 38:
      return true;
    default:
      return false;
  }
}

// The value code of a property.
uint16_t nPropertyCode(int32_t nProperty) {
  // This table serves twice: nGetTypeCode announces the code to callers, and bSetProperty converts
  // the assigned value to it. A number not listed, such as the parts 0 to 6, is a 32-bit integer.
  // Changing a code here also means changing how the setter and getter branches read and fill the
  // entry.
  switch (nProperty) {
    case kPropDatePart: return kTypeDateText;
    case kPropTimePart: return kTypeTimeText;
    case kPropName: case kPropHeldTypeName: return kTypeString;
    case 12: case 13: case 14: case 15: case 17: case 18: case 19: case 24: case kPropMarked: return kTypeBoolean;
    case 28: case 29: case 30: case 31: return kTypeNumeric;
    case kPropDurationMs: return kTypeInt64;
    default: return kTypeInt32;
  }
}

}  // namespace

// Properties 20, 21 and 23 of a variant, read from the typed value it holds:
// its code, the display name of its type and the element count of an array
// of typed values. False for the other properties and values.
bool CVariable::bGetVariantProperty(CStackEntry* pOut) noexcept {
  // held refers into view, so view has to live until the last use of the typed value.
  const CHeldTypedValue view(m_pStorage);
  const CTypedValue& held = view.Value();
  switch (m_nProperty) {
    case kPropHeldCode:
      pOut->SetInt32(held.nLowType());
      return true;
    case kPropHeldTypeName: {
      char16_t* pszName = nullptr;
      GetTypeDisplayName(&pszName, CValueType(held.nLowType(), 0));
      CRefString name;
      // The display name is copied into a counted string before HStrFree gives back the buffer; a
      // null name becomes empty text.
      name.nAssignWideZ(pszName ? pszName : u"");
      HStrFree(&pszName);
      pOut->SetString(name);
      return true;
    }
    case kPropElementCount: {
      // False without an error lets bGetProperty try its remaining branches, which end in the
      // refusal.
      if (held.nLowType() != kTypeValueArray) return false;
      CValueArray array;
      std::memcpy(&array, held.pData(), sizeof array);
      pOut->SetInt32(int32_t(array.nCount));
      return true;
    }
    default:
      return false;
  }
}

uint16_t CVariable::nGetTypeCode(CExecContext* pContext) noexcept {
  if (m_nProperty == -1) return nBaseCode();
  // Properties of data sources and their objects have the codes of the
  // data-source property table.
  const uint16_t nOwn = nBaseCode();
  // The service is asked only for codes routed to a data source, and kVtMemberObject is left out
  // even if it is routed. An answer of 0 means the service has no code for the property, and the
  // general table decides.
  IDataSourceService* pService =
      nOwn != kVtMemberObject && bRoutesPropertiesToSource(nOwn) ? pDataSourceService() : nullptr;
  if (const uint16_t nCode = pService ? pService->nPropertyCode(m_nProperty, pContext) : 0) return nCode;
  return nPropertyCode(m_nProperty);
}

int32_t CFullVariable::nGetAccessKind() noexcept {
  if (m_nProperty != -1) return 2;
  switch (nBaseCode()) {
    case 20: case 53: case 54: case 55: case 70: case 134: return 1;
    default: return 2;
  }
}

bool CVariable::bSetProperty(const CStackEntry& source, CExecContext* pContext, CXError* pError) noexcept {
  // Routing comes before the range check, so the source decides about its own numbers, including
  // those above 38.
  if (bRoutesPropertiesToSource(nBaseCode())) return bSetSourceProperty(source, pContext, pError);
  if (m_nProperty > kLastKnownProperty) {
    ReportCodeTooRecent(pError, 5);
    return false;
  }
  if (bIsReadOnlyProperty(m_nProperty)) {
    ReportPropertyRefused(pError, m_nProperty, m_type);
    return false;
  }
  // Composite values answer their own properties first.
  if (const SStorageKind* pKind = pStorageKind(nBaseCode()); pKind && pKind->nSetProperty) {
    // kStoragePropertyNotOwn is the only answer that lets the general branches below run. Any
    // other is final: done gives true, and the rest give false with no further report from here.
    int r = pKind->nSetProperty(m_pStorage, m_type, m_nProperty, source, pContext, pError);
    if (r != kStoragePropertyNotOwn) return r == kStoragePropertyDone;
  }
  uint16_t nCode = nBaseCode();
  uint16_t nTarget = nPropertyCode(m_nProperty);
  CStackEntry value;
  value.SetEmpty();
  // Converting once, before the branches, lets each of them rely on a single type. For property
  // 32, for instance, the value always arrives as a 64-bit integer whatever number type was
  // assigned.
  int r = nConvertBetweenTypes(source.pValue(), source.nKind(), value.pValue(), nTarget, 0, nullptr);
  if (IsFailure(r)) {
    ReportConversionFailure(pError, source.nCode(), nTarget);
    return false;
  }
  // The conversion received only the address of the payload, so the code and ownership are set by
  // hand. Without them the Clear at the end would not release a decimal or a string. From here on
  // no branch may return early past that Clear.
  value.m_type.SetCode(nTarget);
  value.m_nOwns = bCodeOwnsResource(nTarget) ? 1 : 0;
  // bDone tells whether the value was stored, bKnown whether the property exists for this type. A
  // part that exists but gets a bad value thus keeps its specific error, and only an unknown one
  // gets the general refusal.
  bool bDone = false, bKnown = true;
  auto* pBytes = static_cast<uint8_t*>(m_pStorage);
  if (m_nProperty >= 0 && m_nProperty <= 6) {
    bDone = bSetValuePart(m_nProperty, m_type, pBytes, value.Get<int32_t>(), pError);
  } else if (nCode == kTypeDuration && m_nProperty >= 28 && m_nProperty <= 31) {
    auto* pNumeric = static_cast<const CDecimal*>(value.pPointer());
    bDone = pNumeric && SetDurationInUnits(pBytes, *pNumeric, m_nProperty);
    if (!bDone) SetVmError(pError, kErrPartOutOfRange);
  } else if (nCode == kTypeDateTime && (m_nProperty == kPropDatePart || m_nProperty == kPropTimePart)) {
    bDone = bSetDateTimeHalf(m_nProperty == kPropDatePart, pBytes, value);
    if (!bDone) SetVmError(pError, kErrDateArithmetic);
  } else if (nCode == kTypeDuration && m_nProperty == kPropDurationMs) {
    // Property 32 is the duration's stored 64-bit number itself, so the bytes are copied without
    // any arithmetic; the getter loads them the same way.
    std::memcpy(m_pStorage, value.pValue(), 8);
    bDone = true;
  } else if (nCode == kTypeFont && bIsFontProperty(m_nProperty)) {
    auto* pFont = LoadStorage<CFontDesc*>(m_pStorage);
    // A font variable that holds no font has nothing to change, so the property is treated as
    // unknown and refused.
    bKnown = bDone = pFont != nullptr;
    if (pFont) SetFontProperty(*pFont, m_nProperty, value);
  } else {
    bKnown = false;
  }
  if (!bKnown) ReportPropertyRefused(pError, m_nProperty, m_type);
  value.Clear(nullptr);
  return bDone;
}

bool CVariable::bGetProperty(CStackEntry* pOut, CExecContext* pContext, CXError* pError) noexcept {
  if (bRoutesPropertiesToSource(nBaseCode())) return bGetSourceProperty(pOut, pContext, pError);
  if (m_nProperty > kLastKnownProperty) {
    ReportCodeTooRecent(pError, 6);
    return false;
  }
  uint16_t nCode = nBaseCode();
  // The mark is a flag of the variable and not part of its value, so it is answered before the
  // storage kinds, for every type that is not routed to a source.
  if (m_nProperty == kPropMarked) {
    pOut->SetBoolean((m_nFlags & kVarMarked) != 0);
    return true;
  }
  if (const SStorageKind* pKind = pStorageKind(nCode); pKind && pKind->nGetProperty) {
    int r = pKind->nGetProperty(m_pStorage, m_type, m_nProperty, pOut, pContext, pError);
    if (r != kStoragePropertyNotOwn) return r == kStoragePropertyDone;
  }
  auto* pBytes = static_cast<const uint8_t*>(m_pStorage);
  if (m_nProperty >= 0 && m_nProperty <= 6) return bGetValuePart(m_nProperty, m_type, pBytes, pOut, pError);
  if (nCode == kTypeDuration && m_nProperty >= 28 && m_nProperty <= 31) {
    CDecimal* pNumeric = pDurationInUnits(pBytes, m_nProperty);
    // The payload is the pointer to the decimal, and the last argument makes the entry its owner,
    // so the decimal is not freed here.
    pOut->SetRaw(kTypeNumeric, &pNumeric, sizeof pNumeric, 1);
    return pNumeric != nullptr;
  }
  if (nCode == kTypeDateTime && (m_nProperty == kPropDatePart || m_nProperty == kPropTimePart)) {
    GetDateTimeHalf(m_nProperty == kPropDatePart, static_cast<const uint8_t*>(m_pStorage), pOut);
    return true;
  }
  if (nCode == kTypeDuration && m_nProperty == kPropDurationMs) {
    pOut->SetInt64(LoadStorage<int64_t>(m_pStorage));
    return true;
  }
  if (nCode == kTypeFont && bIsFontProperty(m_nProperty)) {
    // With no font held, control falls through the branches below to the refusal at the end.
    if (auto* pFont = LoadStorage<const CFontDesc*>(m_pStorage)) {
      GetFontProperty(*pFont, m_nProperty, pOut);
      return true;
    }
  }
  if (nCode == kTypeVariant && bGetVariantProperty(pOut)) return true;
  if (m_nProperty == kPropHeldTypeName && bIsObjectSlotType(m_type)) {
    // The class of the instance held; empty for none or one destroyed.
    CInstance* pInstance = CObjectSlot(m_pStorage).pInstance();
    // All three conditions are needed before the name is read: an instance, neither destroyed nor
    // a placeholder, and with a description. In the other cases the property reads as empty text
    // and still succeeds.
    const bool bLive = pInstance && !(pInstance->nFlags() & (kInstanceDestroyed | kInstancePlaceholder)) &&
                       pInstance->pDescription();
    CRefString name;
    if (IsFailure(name.nAssignWideZ(bLive ? pInstance->pDescription()->Name().c_str() : u""))) return false;
    pOut->SetString(name);
    return true;
  }
  if (nCode == kVtDynamicObject && (m_nProperty == kPropRunBefore || m_nProperty == kPropRunAfter)) {
    // Written only: reading them is as a property this runtime does not know.
    ReportCodeTooRecent(pError, 6);
    return false;
  }
  if (nCode == kVtArray && m_nProperty == kPropElementCount) {
    // The count comes from the description of the declared type and not from the storage, so an
    // array without a description cannot answer and is reported under the variable's name.
    IValueTypeDescription* pDescription = m_type.pDescription();
    if (!pDescription) {
      SetVmError(pError, kErrNoDescription, m_name.pszGet());
      return false;
    }
    pOut->SetInt32(int32_t(pDescription->nElementCount()));
    return true;
  }
  ReportPropertyRefused(pError, m_nProperty, m_type);
  return false;
}
