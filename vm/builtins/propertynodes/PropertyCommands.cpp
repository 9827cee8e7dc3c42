#include "vm/builtins/propertynodes/PropertyCommands.h"

#include "common/component/ObjGate.h"
#include "vm/builtins/propertynodes/LanguageTarget.h"

namespace {

// The control library's own gate, bound when the library starts: a target's
// identity for it is the library's object the target stands for.
class CControlLibraryGate final : public IPropertyGate {
 public:
  bool bReadProperty(void* pIdentity, int32_t nId, CTypedValue* pOut, CXError* pError) noexcept override {
    IObjGate* pGate = BoundObjGate();
    return pGate && pGate->bGetProperty(static_cast<ILanguageObject*>(pIdentity), uint32_t(nId), pOut, pError);
  }
  bool bWriteProperty(void* pIdentity, int32_t nId, CTypedValue* pValue, CXError* pError) noexcept override {
    IObjGate* pGate = BoundObjGate();
    return pGate && pGate->bSetProperty(static_cast<ILanguageObject*>(pIdentity), uint32_t(nId), pValue, pError);
  }
};

CControlLibraryGate g_controlLibraryGate;

// The control library's gate while one is bound.
IPropertyGate* pPropertyGate() noexcept { return BoundObjGate() ? &g_controlLibraryGate : nullptr; }

uint32_t nAnswer(bool bDone) noexcept { return bDone ? 0 : kHookFailed; }

uint32_t nThroughGate(EHookOperation operation, SNodeCommand& command) noexcept {
  if (operation == EHookOperation::kReadPropertyToEntry)
    return nAnswer(command.target->bReadPropertyInto(command.property, command.sink, command.error));
  IPropertyGate* pGate = pPropertyGate();
  if (!pGate) return kCommandRefused;
  void* pIdentity = command.target->pGetIdentity();
  if (operation == EHookOperation::kReadProperty)
    return nAnswer(pGate->bReadProperty(pIdentity, command.property, command.value, command.error));
  return nAnswer(pGate->bWriteProperty(pIdentity, command.property, command.value, command.error));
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
