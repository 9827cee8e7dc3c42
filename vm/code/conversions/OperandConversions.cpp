#include "vm/code/conversions/OperandConversions.h"

#include <atomic>
#include <cstring>

#include "common/errors/CXError.h"
#include "common/values/TypeCodes.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/classes/MemberTable.h"
#include "vm/code/conversions/ElementServices.h"
#include "vm/types/instances/InstanceEntry.h"
#include "vm/types/values/ConversionFailure.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/types/valuetypes/ValueType.h"
#include "vm/types/values/Conversion.h"
#include "vm/types/values/ValueExports.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

std::atomic<PFN_OperatorOverload> gOverload{nullptr};

// An overload that keeps converting without producing is not asked forever.
constexpr int kMostOverloadRetries = 8;

using PFN_Arithmetic = int32_t (*)(KP_VALUE_ARITHMETIC_ARGS) noexcept;

int nRunWithOverload(CExecContext* pContext, PFN_Arithmetic pfnOperation, const char16_t* pszOperator,
                     CStackEntry& left, CStackEntry& right, CStackEntry* pOut, const void* pSite, CXError* pError) {
  for (int nTry = 0;; ++nTry) {
    alignas(8) uint8_t abResult[20] = {};
    uint16_t nType = 0;
    uint32_t nReport = 0;
    const int nCode = pfnOperation(left.pValue(), left.nKind(), right.pValue(), right.nKind(), abResult, &nType,
                                   nOperationFlags(pContext), &nReport);
    if (!IsFailure(nCode)) {
      pOut->SetRaw(nType, abResult, sizeof abResult, bCodeOwnsResource(nType & 0xfeff));
      return 1;
    }
    const PFN_OperatorOverload pfnOverload = gOverload.load(std::memory_order_acquire);
    const int nAnswer = pfnOverload && nTry < kMostOverloadRetries
                            ? pfnOverload(pContext, right, left, pSite, pOut, pError)
                            : 0;
    if (nAnswer == 0)
      return ReportOperatorResult(pContext, pError, pszOperator, nCode, &left.m_type, &left, &right.m_type, &right);
    if (nAnswer != 2) return nAnswer == 1 ? 1 : 0;
  }
}

// Codes whose slots only match the same code (objects, automation, procedures).
bool bSameCodeOnly(uint16_t nCode) { return nCode == 61 || nCode == 65 || nCode == 72 || nCode == 137; }

bool bIsSimpleCode(uint16_t nCode) {
  return (nCode >= 1 && nCode <= 31) || nCode == 73 || nCode == 81 || nCode == 110 || nCode == 128 ||
         nCode == 129 || nCode == 134;
}

// Failure kind of a pair of types that no declared-type rule covers.
constexpr int32_t kFailureNoRule = 117;

bool bRefuse(const CStackEntry& slot, uint16_t nTo, CXError* pError, int32_t nKind = 0) {
  ReportConversionFailure(pError, slot.nCode(), nTo, nKind);
  return false;
}

// Answer of nTakeObjectValue when the value is to be converted as it now is.
constexpr int kGoOnConverting = -1;

// Objects that stand for a value: a class instance (111) is replaced by
// its default value, an automation object (72) goes through the machine's
// value service, which may convert it to an integer (8) straight into the
// destination. Answers kGoOnConverting or the conversion's result code.
int nTakeObjectValue(CStackEntry* pValue, void* pDestination, uint16_t nDestinationType, CExecContext* pContext,
                     CXError* pError) {
  const uint16_t nKind = pValue->nKind();
  if (nKind != kVtNamedType && nKind != kVtAutomation) return kGoOnConverting;
  CStackEntry value{};
  bool bFollowed = false;
  if (nKind == kVtNamedType) {
    // An instance without a value of its own reads as itself.
    CInstance* pInstance = pEntryInstance(*pValue);
    bFollowed = pInstance && pInstance->bGetPropriete(&value, pContext, pError, 0) && pEntryInstance(value) != pInstance;
    if (!bFollowed && pInstance) value.Clear(pContext);
  } else {
    IElementServices& services = ElementServices();
    int32_t n = 0;
    if (nDestinationType == kTypeInt32 && services.bAutomationToInteger(*pValue, &n)) {
      std::memcpy(pDestination, &n, sizeof n);
      return kResultOk;
    }
    bFollowed = services.bResolveAutomation(*pValue, &value, pContext, pError);
  }
  if (!bFollowed || value.nDereference(0, pContext, pError) == 0) {
    if (bFollowed) value.Clear(pContext);
    if (!pError || !pError->bIsError()) ReportConversionFailure(pError, nKind, nDestinationType);
    return kResultNotSupported;
  }
  pValue->Clear(pContext);
  pValue->Move(value);
  return kGoOnConverting;
}

// 37: the instance seen as the part of the destination's class: the part
// is searched from the one the slot sees, else from the instance's class.
bool bInstanceAsClass(const CStackEntry& slot, CStackEntry* pOut, const CValueType& type, CXError* pError) {
  CMemberTable* pNode = nullptr;
  CInstance* pInstance = pEntryInstance(slot, &pNode);
  const auto* pClass = static_cast<const CClassDescription*>(static_cast<CMemberScope*>(type.pDescription()));
  if (!pInstance || !pClass) {
    pOut->Duplicate(slot);
    return true;
  }
  CMemberTable* pFound = pNode ? pNode->pFindNode(pClass) : nullptr;
  if (!pFound && pInstance->pDescription()) pFound = pInstance->pDescription()->MemberTable().pFindNode(pClass);
  if (!pFound) {
    SetVmError(pError, kErrIncompatibleClass, kIncompatibleClassDetail);
    return false;
  }
  SetInstanceEntry(pOut, pInstance, pFound, kVtClassInstance);
  return true;
}

// Collection kind of a member-object type (113); 0 without a description.
uint32_t nCollectionKind(const CValueType& type) {
  IValueTypeDescription* pDescription = type.pDescription();
  return pDescription ? pDescription->nKind() : 0;
}

}  // namespace

void SetOperatorOverload(PFN_OperatorOverload pfnOverload) noexcept {
  gOverload.store(pfnOverload, std::memory_order_release);
}

int nDivideSlots(CExecContext* pContext, CStackEntry& left, CStackEntry& right, CStackEntry* pOut, const void* pSite,
                 CXError* pError) noexcept {
  return nRunWithOverload(pContext, nDivisionEx, u"/", left, right, pOut, pSite, pError);
}

int nModuloSlots(CExecContext* pContext, CStackEntry& left, CStackEntry& right, CStackEntry* pOut, const void* pSite,
                 CXError* pError) noexcept {
  return nRunWithOverload(pContext, nModuloEx, u"%", left, right, pOut, pSite, pError);
}

int nConvertValue(const CStackEntry& source, void* pDestination, uint16_t nDestinationType, uint32_t nFlags,
                  const uint32_t* pCodePage, CExecContext* pContext, CXError* pError) noexcept {
  CStackEntry value{};
  value.Duplicate(source);
  if (value.nDereference(0, pContext, pError) == 0) {
    value.Clear(pContext);
    return kResultNotSupported;
  }
  if (const int nObject = nTakeObjectValue(&value, pDestination, nDestinationType & 0xfeff, pContext, pError);
      nObject != kGoOnConverting) {
    value.Clear(pContext);
    return nObject;
  }
  const uint16_t nFrom = value.nKind();
  const int nResult = nConvertBetweenTypes(value.pValue(), nFrom, pDestination, nDestinationType & 0xfeff,
                                           nFlags | nOperationFlags(pContext), pCodePage);
  value.Clear(pContext);
  if (IsFailure(nResult)) {
    // What the destination was prepared with (a numeric object) is not kept.
    ReleaseConverted(pDestination, nDestinationType & 0xfeff);
    ReportConversionFailure(pError, nFrom, nDestinationType);
  }
  return nResult;
}

int nConvertSlotToCode(const CStackEntry& slot, CStackEntry* pOut, uint16_t nCode, uint32_t nFlags,
                       const uint32_t* pCodePage, CExecContext* pContext, CXError* pError) noexcept {
  const uint16_t nTo = nCode & 0xfeff;
  if (slot.nKind() == nTo) {
    pOut->Duplicate(slot);
    return kResultOk;
  }
  alignas(8) uint8_t abValue[20] = {};
  const int nResult = nConvertValue(slot, abValue, nTo, nFlags | 1, pCodePage, pContext, pError);
  pOut->SetRaw(uint16_t(nTo | (slot.nCode() & kTypeNullBit)), abValue, sizeof abValue, bCodeOwnsResource(nTo));
  return nResult;
}

bool bConvertSlotToCode(const CStackEntry& slot, CStackEntry* pOut, uint16_t nCode, uint32_t nFlags,
                        const uint32_t* pCodePage, CExecContext* pContext, CXError* pError) noexcept {
  if (!IsFailure(nConvertSlotToCode(slot, pOut, nCode, nFlags, pCodePage, pContext, pError))) return true;
  pOut->Clear(pContext);
  return false;
}

bool bConvertSlotToType(const CStackEntry& slot, CStackEntry* pOut, const CValueType& type, CExecContext* pContext,
                        CXError* pError) noexcept {
  const uint16_t nTo = type.nCode() & 0xfeff;
  const uint16_t nFrom = slot.nKind();
  // Simple codes and the holders of enumerations and combinations go
  // through the value system.
  if (bIsSimpleCode(nTo) || nTo == kVtEnumeration || nTo == kVtCombination)
    return bConvertSlotToCode(slot, pOut, nTo, 0, nullptr, pContext, pError);
  if (bSameCodeOnly(nTo)) {
    if (nFrom != nTo) return bRefuse(slot, nTo, pError);
  } else if (nTo == kVtClassInstance) {
    if (nFrom != kVtClassInstance && nFrom != kVtNamedType) return bRefuse(slot, nTo, pError);
    return bInstanceAsClass(slot, pOut, type, pError);
  } else if (nTo == kVtArray || nTo == kVtMemberObject) {
    // Associative arrays: the same description; queues, stacks or lists:
    // the same collection kind.
    const bool bMatches = nFrom == nTo && (nTo == kVtArray ? slot.bMatchesType(type)
                                                           : nCollectionKind(slot.m_type) == nCollectionKind(type));
    if (!bMatches) {
      SetVmError(pError, kErrIncompatibleClass, kIncompatibleClassDetail);
      return false;
    }
  } else if (nTo == kVtNamedType) {
    if (nFrom != nTo || !type.bEqual(slot.m_type)) return bRefuse(slot, nTo, pError);
  } else if (nTo == kVtDynamicArray) {
    if (nFrom != nTo || !type.bCompatible(slot.m_type)) return bRefuse(slot, nTo, pError);
  } else {
    return bRefuse(slot, nTo, pError, kFailureNoRule);
  }
  pOut->Duplicate(slot);
  return true;
}
