// The result setters of the language functions: one conversion of a value
// of a result type code into an evaluation-stack slot, used for the result
// entry of a call and for the slot of an access record.
#include <cstring>

#include "common/strings/CRefString.h"
#include "common/values/TypeCodes.h"
#include "common/values/CTypedValue.h"
#include "vm/interpreter/members/AccessRecord.h"
#include "vm/interpreter/componenttypes/ComponentTypeCalls.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/slots/ObjectResult.h"
#include "vm/interpreter/slots/SlotValues.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/classes/Instance.h"
#include "vm/variables/instancevalues/VariantHost.h"
#include "vm/variables/instancevalues/VariantMember.h"
#include "vm/types/variablemodel/VariableErrors.h"
#include "vm/variables/signals/VmTypeInstance.h"

namespace {

template <class T>
T Load(const void* pValue) noexcept {
  T value;
  std::memcpy(&value, pValue, sizeof value);
  return value;
}

// An object of the machine's own types is held with a count of its own; a
// variant member as the class instance that stands for it; none is the
// null object. Any other object, or a member no instance can stand for,
// is not stored: the slot holds the null object and the error is set.
bool bStoreObject(CStackEntry& slot, CExecContext* pContext, IObjectBase* pObject, CXError* pError) noexcept {
  if (auto* pInstance = dynamic_cast<CVmTypeInstance*>(pObject)) {
    pInstance->PutInSlot(&slot);
    return true;
  }
  slot.SetObject(nullptr);
  if (!pObject) return true;
  CVariantMember* pNode = CVariantMember::pFromObject(pObject);
  IVariantHost* pHost = pNode ? pVariantHost() : nullptr;
  CInstance* pInstance = pHost ? pHost->pInstanceForNode(*pNode, pContext, pError) : nullptr;
  if (!pInstance) {
    if (pError && !pError->bIsError()) SetVmError(pError, kErrNotAssignableType);
    return false;
  }
  SetClassInstance(&slot, pInstance, nullptr);
  CInstance::Release(pInstance, 0, nullptr, pContext);
  return true;
}

bool bStoreValue(CStackEntry& slot, CExecContext* pContext, const void* pValue, uint32_t nTypeCode,
                 CXError* pError) noexcept {
  if (!pValue) return false;
  if (bIsComponentTypeCode(nTypeCode)) {
    if (slot.m_nOwns) slot.Clear(pContext);
    return bStoreComponentTypeResult(slot, pContext, nTypeCode, Load<void*>(pValue), pError);
  }
  const uint16_t nCode = uint16_t(nTypeCode & 0xffff);
  switch (nCode) {
    case kTypeBoolean:
    case kTypeInt32:
    case kTypeInt64:
    case kTypeReal64:
    case kTypeInt32Wide:
    case kTypeDuration:
    case kTypeDateTime:
    case kTypeString:
    case kTypeAnsiString:
    case kTypeBuffer:
    case kTypeVariant:
    case kTypeTypeValue:
      break;
    default:
      return false;
  }
  if (slot.m_nOwns) slot.Clear(pContext);
  switch (nCode) {
    case kTypeBoolean: slot.SetBoolean(Load<int32_t>(pValue) ? 1 : 0); return true;
    case kTypeInt32: slot.SetInt32(Load<int32_t>(pValue)); return true;
    case kTypeInt64: slot.SetInt64(Load<int64_t>(pValue)); return true;
    case kTypeReal64: slot.SetRaw(nCode, pValue, sizeof(double), 0); return true;
    case kTypeInt32Wide: slot.SetRaw(nCode, pValue, sizeof(void*), 0); return true;
    case kTypeDuration:
    case kTypeDateTime: slot.SetRaw(nCode, pValue, sizeof(int64_t), 0); return true;
    case kTypeVariant:
      if (slot.bFromTypedValue(*static_cast<const CTypedValue*>(pValue))) return true;
      slot.SetEmpty();
      return false;
    case kTypeTypeValue: return bStoreObject(slot, pContext, Load<IObjectBase*>(pValue), pError);
    default: slot.SetString(*static_cast<const CRefString*>(pValue), nCode); return true;
  }
}

}  // namespace

bool CExecContext::SetStackValue(uint32_t nArgCount, const void* pValue, uint32_t nTypeCode) noexcept {
  return bStoreValue(m_pStackTop[-int32_t(nArgCount) - 1], this, pValue, nTypeCode, &m_clError);
}

bool CExecContext::SetAccessValue(SAccessRecord* pAccess, const void* pValue, uint32_t nTypeCode) noexcept {
  if (!pAccess || !pAccess->pResult) return false;
  return bStoreValue(*pAccess->pResult, this, pValue, nTypeCode, &m_clError);
}

// A component's string result (121) is a counted wide text.
bool CExecContext::SetCallResult(SAccessRecord* pAccess, const void* pValue, uint32_t nTypeCode) noexcept {
  const uint32_t nStored = (nTypeCode & 0xffff) == kTypeText1252 ? uint32_t(kTypeString) : nTypeCode;
  return SetAccessValue(pAccess, pValue, nStored);
}

bool bGiveObjectResult(SAccessRecord* pAccess, IObjectBase* pObject, CXError* pError) noexcept {
  if (!pAccess || !pAccess->pResult) return false;
  return bStoreValue(*pAccess->pResult, pAccess->pContext, &pObject, kTypeTypeValue, pError);
}
