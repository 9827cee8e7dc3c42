#include "vm/interpreter/componenttypes/ComponentPropertyAccessor.h"

#include <new>

#include "common/errors/CXError.h"
#include "common/text/NameKey.h"
#include "common/values/TypeCodes.h"
#include "vm/code/conversions/ParameterConversions.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/members/AccessRecord.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/classes/DescriptionNames.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/componenttypes/ComponentObjects.h"
#include "vm/interpreter/componenttypes/ComponentTypeCalls.h"
#include "vm/interpreter/componenttypes/ComponentTypeClasses.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

using PropertyGetterFn = bool (*)(void* pObject, SAccessRecord* pAccess, CXError* pError);
using PropertySetterFn = bool (*)(void* pObject, const void* pValue, uintptr_t nUnused, CXError* pError);

// Runs a routine with an error object of its own, so that an error left
// in the caller's from earlier work is not taken for the routine's. True
// only when it succeeded and reported nothing; its error goes to the
// caller's, and a refusal without an error of its own reports the
// property unavailable.
template <class Routine>
bool bSucceeded(Routine&& routine, CXError* pError, const char16_t* pszName) noexcept {
  CXError own;
  const bool bAnswer = routine(&own);
  if (bAnswer && !own.bIsError()) return true;
  if (!own.bIsError()) SetVmError(&own, kErrPropertyNotAvailable, pszName);
  if (pError) pError->CopyFrom(own);
  return false;
}

// The language type of a property's value code: the counted texts of
// the results are texts.
uint16_t nLanguageCode(uint32_t nValueType) noexcept {
  const uint16_t nCode = uint16_t(nValueType);
  return nCode == kTypeText1252 || nCode == kTypeText1252Wide ? uint16_t(kTypeString) : nCode;
}

}  // namespace

CComponentPropertyAccessor* CComponentPropertyAccessor::pNew(CInstance* pInstance, const char16_t* pszName,
                                                             CXError* pError) noexcept {
  void* pObject = pComponentTypeObject(pInstance);
  CComponentType* pType = pObject ? pComponentTypeOfInstance(pInstance) : nullptr;
  CNameKey key;
  key.source = pszName ? pszName : u"";
  UpdateNameKey(key);
  CComponentPropertyEntry* pEntry = pType ? pFindComponentProperty(SComponentContext{}, *pType, key) : nullptr;
  const SPropertyMemberRecord* pRecord = pEntry ? pPropertyRecord(*pEntry) : nullptr;
  auto* pAccessor =
      pRecord ? new (std::nothrow) CComponentPropertyAccessor(pInstance, pObject, *pRecord, pEntry->name.c_str())
              : nullptr;
  if (!pAccessor) SetVmError(pError, pRecord ? uint32_t(kErrNoMemory) : uint32_t(kErrPropertyNotAvailable), key.source);
  return pAccessor;
}

CComponentPropertyAccessor::CComponentPropertyAccessor(CInstance* pInstance, void* pObject,
                                                       const SPropertyMemberRecord& record,
                                                       const char16_t* pszName) noexcept
    : m_pInstance(pInstance), m_pObject(pObject), m_record(record), m_pszName(pszName) {
  m_pInstance->AddRef();
}

CComponentPropertyAccessor::~CComponentPropertyAccessor() { CInstance::Release(m_pInstance, 0, nullptr, nullptr); }

bool CComponentPropertyAccessor::bGetPropriete(CStackEntry* pOut, CExecContext* pContext, CXError* pError,
                                               uint32_t) noexcept {
  const auto pfnGet = reinterpret_cast<PropertyGetterFn>(m_record.getter);
  if (!pfnGet) {
    SetVmError(pError, kErrPropertyNotAvailable, m_pszName);
    return false;
  }
  pOut->SetEmpty();
  SAccessRecord access{pOut, 0, pContext};
  // An object the getter hands back is of a type of the property's own
  // component, whatever element call runs around the access.
  const int32_t nFormer = pContext ? pContext->m_nPropertyComponent : -1;
  CComponentType* pType = pComponentTypeOfInstance(m_pInstance);
  if (pContext && pType) pContext->m_nPropertyComponent = pType->component;
  const bool bDone =
      bSucceeded([&](CXError* pOwn) { return pfnGet(m_pObject, &access, pOwn); }, pError, m_pszName);
  if (pContext) pContext->m_nPropertyComponent = nFormer;
  return bDone;
}

// The value goes to the setter converted to the property's type, in the
// form a function's argument of that type takes (a counted text for the
// text results, a typed value for a value). A record without a setter may
// name one that takes the value as a text.
bool CComponentPropertyAccessor::bSetPropriete(const CStackEntry& source, CExecContext* pContext, CXError* pError,
                                               uint32_t) noexcept {
  const bool bTextSetter = !m_record.setter && m_record.textSetter;
  const auto pfnSet = reinterpret_cast<PropertySetterFn>(bTextSetter ? m_record.textSetter : m_record.setter);
  if (!pfnSet || !pContext) {
    SetVmError(pError, kErrReadOnly, m_pszName);
    return false;
  }
  if (!bTextSetter && bIsComponentTypeCode(m_record.valueType))
    return bSetObjectProperty(source, pContext, pError);
  const uint16_t nCode = bTextSetter ? uint16_t(kTypeString) : nLanguageCode(m_record.valueType);
  CStackEntry value{};
  value.SetEmpty();
  value.Duplicate(source);
  SStringForm form;
  bool bDone = nPrepareParameter(pContext, &value, nCode, nCode, 0, 0, &form, pError) != kPrepareFailed;
  const void* pArgument = bDone ? pContext->pArgumentAs(nCode, &value) : nullptr;
  if (bDone)
    bDone = bSucceeded([&](CXError* pOwn) { return pArgument && pfnSet(m_pObject, pArgument, 0, pOwn); }, pError,
                       m_pszName);
  value.Clear(pContext);
  return bDone;
}

// An object of one of the component's types goes to the setter as the
// word that holds it (null for no object), as a function's argument of
// that type does; an object of another type is refused.
bool CComponentPropertyAccessor::bSetObjectProperty(const CStackEntry& source, CExecContext* pContext,
                                                    CXError* pError) noexcept {
  CComponentType* pType = pComponentTypeOfInstance(m_pInstance);
  void* pArgument = nullptr;
  CXError own;
  const bool bTaken = pType && bComponentTypeArgument(pContext, uint32_t(pType->component), m_record.valueType,
                                                      source, &pArgument, &own);
  if (!bTaken || !pArgument) {
    if (!own.bIsError()) SetVmError(&own, kErrNotAssignableType);
    if (pError) pError->CopyFrom(own);
    return false;
  }
  const auto pfnSet = reinterpret_cast<PropertySetterFn>(m_record.setter);
  return bSucceeded([&](CXError* pOwn) { return pfnSet(m_pObject, pArgument, 0, pOwn); }, pError, m_pszName);
}
