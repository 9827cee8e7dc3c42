#include "vm/builtins/propertynodes/PropertyCommands.h"

#include "common/component/ObjGate.h"
#include "vm/builtins/propertynodes/LanguageTarget.h"

namespace {

uint32_t nAnswer(bool bDone) noexcept { return bDone ? 0 : kHookFailed; }

uint32_t nThroughGate(EHookOperation operation, SNodeCommand& command) noexcept {
  if (operation == EHookOperation::kReadPropertyToEntry)
    return nAnswer(command.target->bReadPropertyInto(command.property, command.sink, command.error));
  // The control library's gate while one is bound: a target's identity for
  // it is the library's object the target stands for.
  IObjGate* pGate = BoundObjGate();
  if (!pGate) return kCommandRefused;
  auto* pObject = static_cast<ILanguageObject*>(command.target->pGetIdentity());
  const uint32_t nId = uint32_t(command.property);
  if (operation == EHookOperation::kReadProperty)
    return nAnswer(pGate->bGetProperty(pObject, nId, command.value, command.error));
  return nAnswer(pGate->bSetProperty(pObject, nId, command.value, command.error));
}

uint32_t nOwnProperty(EHookOperation operation, SNodeCommand& command) noexcept {
  if (operation == EHookOperation::kReadProperty)
    return nAnswer(command.target->bReadOwnProperty(command.property, command.value, command.error));
  if (operation == EHookOperation::kWriteProperty)
    return nAnswer(command.target->bWriteOwnProperty(command.property, *command.value, command.error));
  return kCommandRefused;
}

void Unlink(CPropertyCommand& command) noexcept {
  command.previous->next = command.next;
  command.next->previous = command.previous;
  command.previous = command.next = &command;
}

}  // namespace

uint32_t nCarryOutPropertyCommand(EHookOperation operation, CPropertyCommand& base) noexcept {
  if (operation != EHookOperation::kReadProperty && operation != EHookOperation::kReadPropertyToEntry &&
      operation != EHookOperation::kWriteProperty)
    return kCommandRefused;
  SNodeCommand& command = static_cast<SNodeCommand&>(base);
  if (!command.target) return kCommandRefused;
  switch (command.accessMode) {
    case kAccessThroughGate:
      return nThroughGate(operation, command);
    case kAccessOwnProperties:
      return nOwnProperty(operation, command);
    default:
      return kCommandRefused;
  }
}

uint32_t nSendPropertyCommand(EHookOperation operation, SNodeCommand& command, CExecHook* pChain) noexcept {
  const uint32_t nAnswer = pChain ? pChain->nOperate(operation, command) : nCarryOutPropertyCommand(operation, command);
  Unlink(command);
  return nAnswer;
}
