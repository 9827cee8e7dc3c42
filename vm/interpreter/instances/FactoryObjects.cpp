/*
 * Turns the implementation a native class's factory makes into an object on the stack. The operand
 * reader takes identity and description from the code; then the class lookup, the factory call,
 * the wrapping into an instance and the push follow in turn. Errors gather in m_clError on the
 * way, and raising them is left to the operand reader.
 */
#include "vm/interpreter/instances/FactoryObjects.h"

#include "vm/interpreter/instances/ClassIdentities.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/instances/InstanceCreation.h"
#include "vm/interpreter/loop/InstructionSupport.h"
#include "vm/interpreter/native/NativeObjectCalls.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/DescriptionNames.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/InstanceImplementation.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

constexpr uint32_t kNoDescriptionBit = 0x80000000u;

}  // namespace

CInstance* pGetInstanceOfObject(IInstanceImplementation* pOutside, uint32_t nKind) noexcept {
  return pOutside ? CInstance::pFromImplementation(pOutside, nKind != 0) : nullptr;
}

bool bPushNewFromFactory(CExecContext* p, uint32_t nClassId, const SFactoryParameter& parameter) noexcept {
  CClassDescription* pClass = pClassByIdentity(nClassId, &p->m_clError);
  if (!pClass) return false;
  INativeClassCalls* pCalls = pNativeCallsOfClass(pClass);
  NativeFactoryFn pfnFactory = pCalls ? pCalls->pFactory() : nullptr;
  SNativeCallFrame frame{p, 0, nullptr, nullptr};
  IInstanceImplementation* pMade = pfnFactory ? pfnFactory(&frame, &parameter, &p->m_clError) : nullptr;
  if (!pMade) {
    if (!p->m_clError.bIsError()) SetVmError(&p->m_clError, kErrClassNotInstantiable, pszDescriptionName(pClass));
    return false;
  }
  CInstance* pInstance = pGetInstanceOfObject(pMade, kOutsideObjectHeld);
  // Released before the null test, so the factory's reference is given back even when no instance
  // was made.
  pMade->Release();
  if (!pInstance) {
    SetVmError(&p->m_clError, kErrNoMemory);
    return false;
  }
  const bool bPushed = p->bPushEmpty(&p->m_clError);
  // The slot takes its own count; the release below drops the local one, pushed or not.
  if (bPushed) p->m_pStackTop[-1].SetObject(pInstance);
  CInstance::Release(pInstance, 0, nullptr, p);
  return bPushed;
}

void PushFromFactoryOperands(CExecContext* p) noexcept {
  const uint32_t nClassId = ReadU32(p);
  SkipOperand(p, 4);
  const uint32_t nLength = ReadU32(p);
  SFactoryParameter parameter{nullptr, 0};
  // A length of 12 takes the next 12 bytes; 0 or 0x80000000 takes none and leaves the parameter
  // null and 0.
  if (nLength != 0 && !(nLength & kNoDescriptionBit)) {
    parameter = {pTakeInlineBytes(p, nLength), nLength};
    if (!parameter.pDescription) {
      RaiseInvalidInstruction(p);
      return;
    }
  }
  if (!bPushNewFromFactory(p, nClassId, parameter)) p->RaiseFatal();
}
