// The type checks that decide how an argument is bound to a parameter.
#include "vm/types/frames/ProcFrame.h"
#include "vm/variables/model/Variable.h"
#include "vm/variables/model/VariableErrors.h"

namespace {

// Codes of the simple values that convert into one another.
bool bIsSimpleCode(uint16_t nCode) {
  const uint16_t n = nCode & 0xfeff;
  return (n >= 1 && n <= 31) || n == 73 || n == 81 || n == 110 || n == 128 || n == 129 || n == 134;
}

bool bIsNarrowTextCode(uint16_t n) { return (n >= 17 && n <= 19) || (n >= 21 && n <= 23) || n == 134; }
bool bIsWideTextCode(uint16_t n) { return n == 16 || n == 20 || n == 81 || n == 110; }

bool bSameDescription(const CValueType& a, const CValueType& b) {
  IValueTypeDescription* pA = a.pDescription();
  IValueTypeDescription* pB = b.pDescription();
  return pA == pB || (pA && pB && pA->bEqual(pB));
}

}  // namespace

bool bCheckArgumentType(const CValueType& type, const CStackEntry& argument, uint32_t, bool* pbByValue,
                        CXError* pError) noexcept {
  const uint16_t nT = type.nCode() & 0xfeff;
  const uint16_t nA = argument.nKind();
  bool bPass;
  switch (nT) {
    case 31:
      bPass = bIsSimpleCode(nA);
      break;
    case kVtArray:
      SetVmError(pError, kErrArrayParameter);
      return false;
    case kVtStructure:
    case kVtDynamicStructure:
      bPass = nA == kVtStructure && bSameDescription(type, argument.m_type);
      if (nA == 83 && (type.nCode() == 36 || type.nCode() == 292)) bPass = *pbByValue = true;
      break;
    case kVtDynamicObject:
      bPass = nA == 61 || nA == 19 || nA == 16;
      break;
    case kVtAutomationVariant:
      bPass = nA == kVtAutomation;
      break;
    case kVtNamedObjectVariant:
      bPass = nA == kVtNamedObject;
      break;
    case kVtAnyClass:
      bPass = nA == kVtClassInstance;
      break;
    case kVtNamedType:
    case kVtNamedTypeVariant:
      bPass = nA == kVtNamedType && type.pObject() == argument.m_type.pObject();
      break;
    case kVtDynamicArray:
      bPass = nA == 83 || argument.nCode() == 339;
      if (bPass) *pbByValue = true;
      break;
    default:
      bPass = nA == nT || (bIsSimpleCode(nT) && (bIsSimpleCode(nA) || nA == 135 || nA == 136));
      break;
  }
  if (!bPass) ReportConversionFailure(pError, nA, nT);
  return bPass;
}

int nCheckReferenceBinding(const CValueType& type, CVariable& variable, CExecContext* pContext,
                           CXError* pError) noexcept {
  const uint16_t nT = type.nCode() & 0xfeff;
  const uint16_t nV = variable.nGetTypeCode(pContext) & 0xfeff;
  if (variable.nKind() == 29) return 0;
  bool bBind;
  switch (nT) {
    case 8:
    case 14:
      bBind = nV == 8 || nV == 14;
      break;
    case kVtStructure:
    case kVtDynamicStructure:
      bBind = (nV == kVtStructure || nV == kVtDynamicStructure) && bSameDescription(type, variable.m_type);
      break;
    case kVtDynamicObject:
      return nV == kVtDynamicObject ? 0 : 2;
    case kVtArray:
      if (nV == kVtArray && (!variable.m_type.pDescription() || bSameDescription(type, variable.m_type))) return 0;
      SetVmError(pError, kErrArrayElementTypes);
      return 1;
    case kVtAutomationVariant:
      bBind = nV == kVtAutomation;
      break;
    case kVtNamedObjectVariant:
      bBind = nV == kVtNamedObject;
      break;
    default:
      bBind = nV == nT || (bIsNarrowTextCode(nT) && bIsNarrowTextCode(nV)) ||
              (bIsWideTextCode(nT) && bIsWideTextCode(nV));
      break;
  }
  if (bBind) return 0;
  ReportConversionFailure(pError, nV, nT);
  return 1;
}
