#include "vm/builtins/propertynodes/PropertyCommands.h"

#include "common/component/ObjGate.h"
#include "vm/interpreter/events/ActionHandlers.h"
#include "vm/interpreter/elements/ElementMethodCalls.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/errors/InterpreterHooks.h"
#include "vm/interpreter/project/ProjectLink.h"
#include "vm/builtins/propertynodes/LanguageTarget.h"

namespace {

uint32_t nAnswer(bool bDone) noexcept { return bDone ? kActionDone : kActionFailed; }

uint32_t nThroughGate(bool bWrite, SNodeCommand& command) noexcept {
  if (command.sink)
    return bWrite ? kCommandRefused
                  : nAnswer(command.target->bReadPropertyInto(command.property, command.sink, command.error));
  // The control library's gate while one is bound: a target's identity for
  // it is the library's object the target stands for.
  IObjGate* pGate = BoundObjGate();
  if (!pGate) return kCommandRefused;
  auto* pObject = static_cast<ILanguageObject*>(command.target->pGetIdentity());
  const uint32_t nId = uint32_t(command.property);
  if (!bWrite) return nAnswer(pGate->bGetProperty(pObject, nId, command.value, command.error));
  return nAnswer(pGate->bSetProperty(pObject, nId, command.value, command.error));
}

uint32_t nOwnProperty(bool bWrite, SNodeCommand& command) noexcept {
  if (command.sink) return kCommandRefused;
  if (!bWrite) return nAnswer(command.target->bReadOwnProperty(command.property, command.value, command.error));
  return nAnswer(command.target->bWriteOwnProperty(command.property, *command.value, command.error));
}

// An element method call goes to the element's own methods.
bool bCallElementMethod(SElementMethodRequest& request) noexcept {
  return request.pElement->bCallOwnMethod(request.nMethod, request.pArguments, request.pError);
}

__attribute__((constructor)) void InstallPropertyCommands() {
  InterpreterHooks().nCarryOutPropertyCommand = nCarryOutPropertyCommand;
  SetElementMethodCarrier(bCallElementMethod);
}

}  // namespace

uint32_t nCarryOutPropertyCommand(bool bWrite, SActionRequest* pRequest) noexcept {
  SNodeCommand& command = static_cast<SNodeCommand&>(*pRequest);
  if (!command.target) return kCommandRefused;
  switch (command.accessMode) {
    case kAccessThroughGate:
      return nThroughGate(bWrite, command);
    case kAccessOwnProperties:
      return nOwnProperty(bWrite, command);
    default:
      return kCommandRefused;
  }
}

void InitPropertyCommand(SNodeCommand& command, IProjectObject* pProject, bool bWithFlags) noexcept {
  InitActionRequest(&command, pProject, bWithFlags);
}

uint32_t nSendPropertyCommand(EPropertyOperation operation, SNodeCommand& command, CExecContext* pContext,
                              bool bPassOverFilters) noexcept {
  const bool bWrite = operation == EPropertyOperation::kWrite;
  InitPropertyCommand(command, pProjectOf(pContext), pContext && (pContext->m_nOptions & 1) != 0);
  uint32_t nStatus = kCommandRefused;
  if (!pContext) {
    nStatus = nCarryOutPropertyCommand(bWrite, &command);
  } else {
    pContext->EnsureActionFilter();
    IActionHandler* pHandler = bPassOverFilters ? pContextActionHandler() : pContext->pFirstActionHandler();
    nStatus = bWrite ? pHandler->SetElementProperty(pContext, &command)
                     : pHandler->GetElementProperty(pContext, &command);
  }
  UnlinkActionRequest(command);
  return nStatus;
}
