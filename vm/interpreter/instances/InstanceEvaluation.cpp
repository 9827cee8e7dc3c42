// An expression evaluation: code run to its end in the scope of another
// code instance, its instructions dispatched one by one while the context's
// state says an evaluation runs, and the value it leaves on top handed to
// the caller (or, for an assignment, given the caller's value).
#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "vm/interpreter/loop/DispatchLoop.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/calls/MessageFrames.h"
#include "vm/interpreter/loop/RunningCode.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/variablemodel/IVariable.h"

namespace {

// The states at whose end the value left on top counts.
bool bEndedWell(int32_t nState) noexcept {
  return nState == kStateEvaluating || nState == kStateRunning || nState == kStateReturn;
}

bool bInsideCode(const CRunningCode& code) noexcept { return code.nPosition() < code.m_pBlock->nSize; }

}  // namespace

bool CExecContext::EvaluateInstance(CRunningCode* pCode, CRunningCode* pEvalInstance, CTypedValue* pResult,
                                    bool bResultTarget, IVariable** ppValueObject) noexcept {
  if (ppValueObject) *ppValueObject = nullptr;
  if (!bPushMessageFrame(kFrameEvaluation, pCode)) return false;
  const SSavedState saved = SaveState();
  // Code that runs while the text is evaluated gets its own back afterwards.
  CRunningCode* const pSavedCode = m_pCodeInstance;
  CRunningCode* const pSavedEval = m_pEvalInstance;
  CStackEntry* const pSavedArgBase = m_pArgBase;
  m_bRun = true;
  m_pEvalInstance = pEvalInstance;
  pCode->AddRef();
  m_pCodeInstance = pCode;
  pCode->m_pContext = this;
  m_nState = kStateEvaluating;
  m_pArgBase = nullptr;
  CStackEntry* pCountSlot = m_pStackTop;
  bool bDone = false;
  if (bPushInt32(0, &m_clError)) {
    const CRunFloor floor(*this);
    pCode->Prepare(m_pProjectLink);
    UseOpcodesOf(*pCode);
    while (m_nState < kStateEvaluationFailed && bInsideCode(*pCode)) {
      DispatchOne(this, pCode);
      // A procedure the code called returns with the context running: the
      // evaluation goes on (a stop asked meanwhile stays).
      bChangeFrom(kStateRunning, kStateEvaluating);
    }
    bDone = bEndedWell(m_nState);
    if (bDone && m_pStackTop > pCountSlot + 1) {
      CStackEntry& top = m_pStackTop[-1];
      if (!bResultTarget) {
        if (ppValueObject) *ppValueObject = top.pGetValueObject();
        if (pResult) bDone = top.bToTypedValue(pResult, 0, this, &m_clError);
        // A caller told the evaluation failed has no object to give back.
        if (!bDone && ppValueObject && *ppValueObject) {
          (*ppValueObject)->Release();
          *ppValueObject = nullptr;
        }
      } else if (IVariable* pTarget = pResult ? top.pValueObjectOrNull() : nullptr) {
        CXError error;
        bDone = pTarget->bSetTypedValue(*pResult, this, &error);
        if (!bDone) m_clError.CopyFrom(error);
      }
    }
    // What the code left goes first: it may refer to a loop's element.
    while (m_pStackTop > pCountSlot + 1) Pop();
    while (!pCode->m_savedLoops.empty()) bEndLoop(false);
    ReleaseLocalObjects(pCode);
  }
  while (m_pStackTop > pCountSlot) Pop();
  pCode->Release();
  m_pCodeInstance = pSavedCode;
  m_pEvalInstance = pSavedEval;
  m_pArgBase = pSavedArgBase;
  if (pSavedCode) {
    UseOpcodesOf(*pSavedCode);
  }
  RestoreState(saved);
  PopMessageFrame();
  return bDone;
}
