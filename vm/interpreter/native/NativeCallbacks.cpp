// A procedure of the application called from native code (a callback given
// to an outside library): its arguments are pushed by the caller's pusher
// over an empty result slot, it runs as a call under a message frame of its
// own, and the first word of its result is the callback's answer.
#include "common/values/TypeCodes.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/calls/MessageFrames.h"
#include "vm/interpreter/procedures/ProcedureCalls.h"
#include "vm/types/state/ThreadRecord.h"
#include "vm/code/codeinstances/CodeInstance.h"
#include "vm/code/codestore/CodeEntry.h"
#include "vm/code/codestore/CodeStore.h"
#include "vm/types/variablemodel/VariableErrors.h"

uint32_t CExecContext::nRunCallback(CCodeEntry* pProcedure, const SCallbackArguments& arguments) noexcept {
  // A context serves one thread: a call from another thread is refused
  // without touching it.
  if (!pProcedure || !arguments.pfnPush || !bIsCallingThread(m_pThread)) return 0;
  AddRef();
  if (!bPushMessageFrame(kFrameNativeCallback, pProcedure)) {
    RaiseError(&m_clError);
    Release();
    return 0;
  }
  const uint32_t nDepth = nStackDepth();
  uint32_t nAnswer = 0;
  bool bDone = bPushEmpty(&m_clError);
  const int32_t n = bDone ? arguments.pfnPush(this, arguments.pData) : -1;
  bDone = n >= 0 && nStackDepth() == nDepth + 1 + uint32_t(n);
  CCodeInstance* pInstance = nullptr;
  int32_t nStatus = kCallStoreFailed;
  if (bDone) {
    CCodeStore* pStore = pStoreOf(this);
    m_pResolveScope = nullptr;
    if (!pStore || !m_pCodeHost)
      SetVmError(&m_clError, kErrProcedureNotFound, pProcedure->name.c_str());
    else
      nStatus = nCallStatusOfModule(pStore->nGetInstance(pProcedure, &pInstance, m_pCodeHost, &m_clError));
    if (nStatus == kCallCannotRun) SetVmError(&m_clError, kErrCodeCannotRun);
  }
  if (nStatus == kCallDone) {
    SRunCall call;
    call.pInstance = pInstance;
    call.n = uint32_t(n);
    call.pFrameBase = m_pStackBase + nDepth;
    call.pOwnerElement = m_pOwnerElement;
    call.pElement = m_pCurrentElement;
    bDone = bRunCall(call);
    HandlePendingKey();  // a key pressed while the callback ran
    const CStackEntry& result = m_pStackBase[nDepth];
    if (bDone && result.nKind() != 0) nAnswer = result.Get<uint32_t>();
  } else {
    bDone = nStatus == kCallNothingRun;
  }
  if (!bDone) RaiseError(&m_clError);
  if (nStackDepth() > nDepth) PopN(nStackDepth() - nDepth);
  PopMessageFrame();
  Release();
  return nAnswer;
}
