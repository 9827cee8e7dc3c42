#include "vm/interpreter/componenttypes/ComponentPropertyAccessor.h"

#include <new>

#include "common/errors/CXError.h"
#include "common/text/NameKey.h"
#include "common/values/TypeCodes.h"
#include "vm/code/conversions/ParameterConversions.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/members/AccessRecord.h"
#include "vm/interpreter/stack/StackEntry.h"
#include "vm/types/classes/DescriptionNames.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/componenttypes/ComponentObjects.h"
#include "vm/interpreter/componenttypes/ComponentTypeClasses.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/variables/model/VariableErrors.h"

namespace {

using PropertyGetterFn = bool (*)(void* pObject, SAccessRecord* pAccess, CXError* pError);
using PropertySetterFn = bool (*)(void* pObject, const void* pValue, uintptr_t nUnused, CXError* pError);

// A routine's answer: true only when it succeeded and reported nothing; a
// refusal without an error of its own reports the property unavailable.
bool bSucceeded(bool bAnswer, CXError* pError, const char16_t* pszName) noexcept {
  if (!bAnswer && pError && !pError->bIsError()) SetVmError(pError, kErrPropertyNotAvailable, pszName);
  return bAnswer && !(pError && pError->bIsError());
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
  return bSucceeded(pfnGet(m_pObject, &access, pError), pError, m_pszName);
}

// The value goes to the setter converted to the property's type, in the
// slot whose first bytes hold it (a counted text for the text results).
bool CComponentPropertyAccessor::bSetPropriete(const CStackEntry& source, CExecContext* pContext, CXError* pError,
                                               uint32_t) noexcept {
  const auto pfnSet = reinterpret_cast<PropertySetterFn>(m_record.setter);
  if (!pfnSet || !pContext) {
    SetVmError(pError, kErrReadOnly, m_pszName);
    return false;
  }
  const uint16_t nCode = nLanguageCode(m_record.valueType);
  CStackEntry value{};
  value.SetEmpty();
  value.Duplicate(source);
  SStringForm form;
  const bool bDone = nPrepareParameter(pContext, &value, nCode, nCode, 0, 0, &form, pError) != kPrepareFailed &&
                     bSucceeded(pfnSet(m_pObject, &value, 0, pError), pError, m_pszName);
  value.Clear(pContext);
  return bDone;
}
