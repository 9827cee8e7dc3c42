/*
 * Finds a project's global variable by index in the default instance of the calling context. The
 * store holds no data of its own, so one static object serves all contexts.
 */
#include "vm/interpreter/project/ProjectGlobalStore.h"

#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/project/GlobalStore.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

class CProjectGlobalStore final : public IGlobalStore {
 public:
  CVariable* pFindGlobal(CExecContext* pContext, uint8_t a, uint16_t d, CXError* pError) noexcept override {
    const CGlobalsOwner* pGlobals = a == kGlobalsOfProject ? pContext->m_pDefaultInstance : nullptr;
    // State 2 is required before the frame is read; an unknown selector leaves the owner null and
    // falls through to the name error below.
    if (pGlobals && pGlobals->nState != 2) {
      SetVmError(pError, kErrVariablesNotReady);
      return nullptr;
    }
    CVariable* pVariable = pGlobals ? pGlobals->frame.pAt(d) : nullptr;
    if (!pVariable) SetVmError(pError, kErrNoVariableOfName, u"");
    return pVariable;
  }
};

}  // namespace

IGlobalStore* pProjectGlobalStore() noexcept {
  static CProjectGlobalStore store;
  return &store;
}
