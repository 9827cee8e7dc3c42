#include <cstring>

#include "vm/interpreter/elements/ElementCallErrors.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/declarations/NamedValues.h"
#include "vm/interpreter/procedures/OverloadResolution.h"
#include "vm/interpreter/procedures/OverloadTables.h"
#include "vm/interpreter/slots/SlotValues.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/Instance.h"
#include "vm/variables/arrays/Array.h"
#include "vm/variables/arrays/ArrayDescription.h"
#include "vm/types/variablemodel/IVariable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

constexpr uint16_t kDeclaredStructure = 36;
constexpr uint16_t kDeclaredDynamicStructure = 4132;
constexpr uint16_t kDeclaredClassInstance = 37;
constexpr uint16_t kDeclaredClassInstanceToo = 4133;
constexpr uint16_t kDeclaredClassInstanceRef = 16421;
constexpr uint16_t kDeclaredEnumeration = 135;
constexpr uint16_t kDeclaredCombination = 136;
constexpr uint16_t kDeclaredDynamicArray = 4130;
constexpr uint16_t kDeclaredAlias = 15;
constexpr uint16_t kDeclaredClass = 111;
constexpr uint16_t kDeclaredCountedObject = 50;
// The distance of an instance to a class parameter that names no class.
constexpr uint32_t kNoDeclaredClassDistance = 65536;

// The candidates' comparisons, one record per candidate on the native
// stack while the choice runs.
constexpr uint32_t kMaxCandidates = 256;

bool bBetter(const SProcedureScore& a, const SProcedureScore& b) noexcept {
  const uint32_t aKeys[] = {a.nConversions, a.nFamilyConversions, a.nAnyValue, a.nDerived, a.nDistance};
  const uint32_t bKeys[] = {b.nConversions, b.nFamilyConversions, b.nAnyValue, b.nDerived, b.nDistance};
  for (size_t i = 0; i < std::size(aKeys); ++i)
    if (aKeys[i] != bKeys[i]) return aKeys[i] < bKeys[i];
  return false;
}

// The cases of a class argument.
enum : int32_t {
  kClassNoInstance = 2,
  kClassLiveInstance = 3,
  kClassPlaceholder = 4,
  kClassDestroyed = 5,
};

// The case of a class argument and its instance: an instance reference by
// the instance's state; a value object answers for the instance it holds
// (0 when it holds none); any other argument has no instance when null,
// else no case (0).
int32_t nClassArgumentCase(const CStackEntry& argument, const CInstance** ppInstance) noexcept {
  *ppInstance = nullptr;
  if (IVariable* pValue = argument.pValueObjectOrNull()) {
    void* pObject = nullptr;
    const int32_t nCase = pValue->nGetObjectState(&pObject, nullptr);
    *ppInstance = static_cast<const CInstance*>(pObject);
    return nCase;
  }
  if (argument.nKind() != kDeclaredClassInstance) return argument.bIsNull() ? kClassNoInstance : 0;
  const CInstance* pInstance = argument.Get<CInstance*>();
  *ppInstance = pInstance;
  if (!pInstance) return kClassNoInstance;
  if (pInstance->nFlags() & kInstanceDestroyed) return kClassDestroyed;
  if (pInstance->nFlags() & kInstancePlaceholder) return kClassPlaceholder;
  return kClassLiveInstance;
}

// A class parameter: no object, or a destroyed one, fits every class; an
// instance of the declared class fits exactly, one of a class derived from
// it fits with the number of derivations between them (65536 when the
// parameter names no class); a placeholder or another class does not fit.
// A value object stands for the instance it holds.
int nMatchClassParameter(const SProcedureParameter& parameter, const CStackEntry& argument,
                         uint32_t* pnDistance) noexcept {
  const CInstance* pInstance = nullptr;
  switch (nClassArgumentCase(argument, &pInstance)) {
    case 1:
    case kClassNoInstance:
    case kClassDestroyed:
      return kMatchExact;
    case kClassLiveInstance:
      if (pInstance) break;
      return kMatchRefused;
    default:
      return kMatchRefused;
  }
  const auto* pDeclared = static_cast<const CMemberScope*>(parameter.type.pDescription());
  const CClassDescription* pClass = pInstance->pDescription();
  if (pClass == pDeclared) return kMatchExact;
  if (!pDeclared) {
    *pnDistance = kNoDeclaredClassDistance;
    return kMatchDerived;
  }
  const uint32_t nDepth = pClass ? pClass->nInheritanceDepth(pDeclared) : 0;
  if (nDepth < 2) return kMatchRefused;
  *pnDistance = nDepth - 1;
  return kMatchDerived;
}

// The dynamic array of an argument: its own, or the one a value object of
// a dynamic array holds (null when there is none); false for other
// arguments.
bool bArrayArgument(const CStackEntry& argument, const CArray** ppArray) noexcept {
  if (IVariable* pValue = argument.pValueObjectOrNull()) {
    if (pValue->nGetTypeCode(nullptr) != kDeclaredDynamicArray) return false;
    *ppArray = static_cast<const CArray*>(pValue->pGetArrayObject());
    return true;
  }
  if (argument.nKind() != kDeclaredDynamicArray) return false;
  *ppArray = static_cast<const CArray*>(argument.pPointer());
  return true;
}

// A dynamic array parameter: an array of as many dimensions as declared,
// and of the declared element type when the parameter asks for it. An
// array or a declaration without its description is not compared.
int nMatchArrayParameter(const SProcedureParameter& parameter, const CStackEntry& argument) noexcept {
  const CArray* pArray = nullptr;
  if (!bArrayArgument(argument, &pArray)) return kMatchRefused;
  const auto* pDeclared = static_cast<const CArrayDescription*>(parameter.type.pDescription());
  if (!pArray || !pDeclared) return kMatchExact;
  if (pArray->nDimensions() != pDeclared->nDimensions()) return kMatchRefused;
  if ((parameter.nFlags & kParameterMatchesElementType) && !pArray->ElementType().bEqual(pDeclared->ElementType()))
    return kMatchRefused;
  return kMatchExact;
}

}  // namespace

int CExecContext::nMatchProcedureParameter(const SProcedureParameter& parameter, const CStackEntry& argument,
                                           uint32_t* pnDistance) noexcept {
  *pnDistance = 0;
  const uint16_t nDeclared = uint16_t(parameter.nDeclared & 0x7fff);
  const uint16_t nArgument = argument.nKind();
  switch (nDeclared) {
    case kDeclaredClass:
      return nMatchSpecialParameter(kDeclaredClass, nDeclared, parameter.type, argument);
    case kDeclaredStructure:
    case kDeclaredDynamicStructure:
      return (nArgument & 0xff) == kDeclaredStructure ? kMatchExact : kMatchRefused;
    case kDeclaredClassInstance:
    case kDeclaredClassInstanceToo:
    case kDeclaredClassInstanceRef:
      return nMatchClassParameter(parameter, argument, pnDistance);
    case kDeclaredEnumeration:
      return nArgument == kDeclaredEnumeration && argument.m_type.pDescription() == parameter.type.pDescription()
                 ? kMatchExact
                 : kMatchRefused;
    case kDeclaredCombination:
      return nArgument == kDeclaredCombination || nArgument == 8 ? kMatchExact : kMatchRefused;
    case kDeclaredDynamicArray:
      return nMatchArrayParameter(parameter, argument);
    default:
      break;
  }
  if ((nDeclared & 0xff) == (nArgument & 0xff)) return kMatchExact;
  if (nDeclared == kDeclaredAlias || !bIsSimpleArgumentCode(nDeclared)) {
    if (nDeclared == kDeclaredCountedObject) return kMatchAnyValue;
    return nMatchSpecialParameter(nDeclared, nDeclared, parameter.type, argument);
  }
  return nArgumentCompatibility(parameter.nDeclared, nArgument);
}

void CExecContext::ScoreProcedureCandidate(const SProcedureDescription& description, uint32_t nArgCount,
                                           SProcedureScore* pScore) noexcept {
  *pScore = SProcedureScore{};
  pScore->nNotExact = description.nParameterCount;
  if (nArgCount < description.nMandatory) return;
  if (nArgCount > description.nParameterCount && !description.bOpenList) return;
  const uint32_t nCompared = description.bOpenList ? description.nParameterCount : nArgCount;
  for (uint32_t i = 0; i < nCompared; ++i) {
    if (i >= nArgCount) break;  // an open list with fewer arguments: the rest are optional
    const CStackEntry& given = m_pStackTop[int32_t(i) - int32_t(nArgCount)];
    // A caller's slot given through an indirection is compared itself.
    const CStackEntry& slot = given.pDesignatedSlot() ? *given.pDesignatedSlot() : given;
    CStackEntry first{};
    const CStackEntry* pArgument = &slot;
    if (slot.nKind() == kSlotMultipleValues) {
      first.Duplicate(slot);
      TakeFirstValue(&first, this);
      pArgument = &first;
    }
    uint32_t nDistance = 0;
    const int nResult = nMatchProcedureParameter(description.pParameters[i], *pArgument, &nDistance);
    if (pArgument == &first && first.m_nOwns) first.Clear(this);
    switch (nResult) {
      case kMatchRefused:
      case kMatchRefusedToo:
        return;
      case kMatchExact:
        --pScore->nNotExact;
        break;
      case kMatchConversion:
        ++pScore->nConversions;
        break;
      case kMatchFamily:
        ++pScore->nFamilyConversions;
        break;
      case kMatchAnyValue:
        ++pScore->nAnyValue;
        break;
      case kMatchDerived:
        ++pScore->nDerived;
        pScore->nDistance += nDistance;
        break;
      default:
        break;
    }
  }
  pScore->bValid = 1;
}

void* ChooseProcedureOverload(CExecContext* pContext, IProcedureCandidates& candidates, uint32_t nArgCount) noexcept {
  const uint32_t nCount = candidates.nCount() < kMaxCandidates ? candidates.nCount() : kMaxCandidates;
  if (nCount == 1) return candidates.pElement(0);
  // Arguments given by name are laid out only once a code is chosen: no
  // overload can be compared with them.
  if (nArgCount == 1 && pArgumentRecordOf(pContext->m_pStackTop[-1])) {
    ReportNoProcedureOverload(pContext, candidates.pszName());
    return nullptr;
  }
  SProcedureScore scores[kMaxCandidates];
  uint32_t nSkipped = 0;
  for (uint32_t i = 0; i < nCount; ++i) {
    scores[i] = SProcedureScore{};
    SProcedureDescription description;
    const int nLoad = candidates.nLoad(i, &description);
    if (nLoad == kCandidateStop || nLoad == kCandidateStopToo) return nullptr;
    if (nLoad == kCandidateUnreadable) {
      SetVmError(&pContext->m_clError, kErrDescriptionUnreadable);
      continue;
    }
    if (nLoad == kCandidateNoDescription) {
      ++nSkipped;
      continue;
    }
    pContext->ScoreProcedureCandidate(description, nArgCount, &scores[i]);
    if (scores[i].bValid && scores[i].nNotExact == 0) return candidates.pElement(i);
  }
  if (nCount > 0 && nSkipped == nCount) return candidates.pElement(nCount - 1);
  int nBest = -1;
  for (uint32_t i = 0; i < nCount; ++i)
    if (scores[i].bValid && (nBest < 0 || bBetter(scores[i], scores[nBest]))) nBest = int(i);
  if (nBest >= 0) return candidates.pElement(uint32_t(nBest));
  ReportNoProcedureOverload(pContext, candidates.pszName());
  return nullptr;
}

void ReportNoProcedureOverload(CExecContext* pContext, const char16_t* pszName) noexcept {
  SetVmError(&pContext->m_clError, kErrNoOverloadFits, pszName ? pszName : u"");
}
