// Elements looked up by name for a host: the execution context an element
// works in, and whether a control of a name exists. The name is resolved
// in the given context, else in the channel's call context, like every
// other name the host hands over.
#include <string>

#include "common/Export.h"
#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "common/strings/TextOrEmpty.h"
#include "common/text/CodePages.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/startup/embedding/ApiState.h"
#include "vm/types/variablemodel/IVariable.h"

using namespace embedding;

namespace {

constexpr uint8_t kReferenceMode = 0;

enum class EFound { kFound, kNotFound, kFailed };

// Resolves the name in the context; the element found is handed to use(),
// then dropped. A name that names nothing leaves no error behind.
template <class Use>
EFound Resolve(CExecContext& context, const char16_t* name, Use use) noexcept {
  if (!name || !context.bPushElementRef(name, kReferenceMode)) {
    if (context.m_clError.nCode != int32_t(kErrNoVariableOfName) && context.m_clError.bIsError())
      return EFound::kFailed;
    context.m_clError.Reset();
    return EFound::kNotFound;
  }
  const CStackEntry& slot = context.m_pStackTop[-1];
  const bool bObject = slot.nCode() == kSlotVariableRef || slot.nCode() == kSlotValueObject;
  use(bObject ? static_cast<IVariable*>(slot.pPointer()) : nullptr);
  context.Pop();
  return EFound::kFound;
}

CExecContext* pFindElementContext(void* handle, CExecContext* given, const char16_t* name) noexcept {
  SChannel* channel = pChannelOf(handle);
  if (!channel) return nullptr;
  CApiCall call(channel);
  CExecContext* context = given ? given : pCallContext(channel);
  if (!context) return nullptr;
  CExecContext* found = nullptr;
  if (Resolve(*context, name, [&](IVariable* element) {
        if (element) found = element->pGetExecutionContextOf();
      }) == EFound::kFailed)
    context->m_clError.Reset();
  return found;
}

}  // namespace

KP_EXPORT CExecContext* pKSEChercheContexteElement(void* handle, CExecContext* context, const char16_t* name) noexcept {
  return pFindElementContext(handle, context, name);
}

KP_EXPORT CExecContext* pKSEChercheContexteElementA(void* handle, CExecContext* context, const char* name) noexcept {
  if (!name) return pFindElementContext(handle, context, nullptr);
  CRefString wide;
  if (wide.nAssignMultiByte(name, -1, kCodePage1252, 0) != 0) return nullptr;
  return pFindElementContext(handle, context, pszOrEmpty(wide.pszGet()));
}

KP_EXPORT uint32_t nKSEChampExiste(void* handle, const char16_t* name, uint32_t* exists) noexcept {
  if (exists) *exists = 0;
  return nHostCall(handle, [&](SChannel&, CExecContext& context) -> uint32_t {
    switch (Resolve(context, name, [](IVariable*) {})) {
      case EFound::kFound:
        if (exists) *exists = 1;
        return kApiOk;
      case EFound::kNotFound:
        return kApiOk;
      default:
        SetErrorBlock(handle, context.m_clError);
        context.m_clError.Reset();
        return kApiFailed;
    }
  });
}
