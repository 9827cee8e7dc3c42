// The exports through which the managed host runs a language procedure when
// managed code invokes a delegate made for it: before the call (a nested
// execution on the procedure's context and a frame of empty slots for the
// result and the arguments), the call, its error text, and after it.
#include <new>

#include "common/Export.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/procedures/ProcedureReferences.h"
#include "vm/native/bridge/ManagedFrame.h"
#include "vm/native/bridge/ManagedValues.h"
#include "vm/native/managed/ManagedDelegates.h"

namespace {

// The kind of nested execution a delegate call runs in.
constexpr int32_t kDelegateExecution = 8;

CExecContext* pTargetContext(const SDelegateTarget* pTarget) noexcept {
  return pTarget && pTarget->pProcedure ? pTarget->pProcedure->pContext : nullptr;
}

}  // namespace

KP_EXPORT CManagedFrame* AvantAppelDelegueDotNet(SDelegateTarget* pTarget, int32_t nArguments) noexcept {
  CExecContext* pContext = pTargetContext(pTarget);
  if (!pContext || nArguments < 0) return nullptr;
  if (!pContext->bPushMessageFrame(kDelegateExecution, pTarget)) return nullptr;
  pContext->AddRef();
  const uint32_t nDepth = pContext->nStackDepth();
  bool bReady = true;
  for (int32_t i = 0; bReady && i <= nArguments; ++i) bReady = pContext->bPushEmpty(&pContext->m_clError);
  auto* pFrame = bReady ? new (std::nothrow) CManagedFrame : nullptr;
  if (pFrame && pFrame->bBind(pContext, nArguments)) return pFrame;
  delete pFrame;
  pContext->PopN(pContext->nStackDepth() - nDepth);
  pContext->PopMessageFrame();
  pContext->Release();
  return nullptr;
}

KP_EXPORT int32_t AppelDelegueDotNet(const SManagedFrameHandle* pHandle, SDelegateTarget* pTarget) noexcept {
  CManagedFrame* pFrame = pFrameOf(pHandle);
  CExecContext* pContext = pTargetContext(pTarget);
  if (!pFrame || !pContext || !pTarget->pProcedure->pProcedure) return 0;
  // The frame of a call: the result slot, the arguments, their count.
  const uint32_t n = uint32_t(pHandle->nArguments);
  return pContext->bPushInt32(int32_t(n), &pContext->m_clError) &&
                 pContext->CallProcedure(nullptr, pTarget->pProcedure->pProcedure, n, true, 0) < kCallFailed
             ? 1
             : 0;
}

KP_EXPORT const char16_t* GetErreurAppelDelegueDotNet(const SManagedFrameHandle* pHandle,
                                                      SDelegateTarget* pTarget) noexcept {
  CManagedFrame* pFrame = pFrameOf(pHandle);
  CExecContext* pContext = pTargetContext(pTarget);
  if (!pFrame || !pContext) return nullptr;
  const CXError& error = pContext->m_clError;
  return pFrame->pResultText(error.bIsError() && error.pszMessage ? error.pszMessage : u"");
}

// The frame made before the call is freed here: the host's block must not
// be used after this call.
KP_EXPORT int32_t ApresAppelDelegueDotNet(const SManagedFrameHandle* pHandle, SDelegateTarget* pTarget) noexcept {
  CExecContext* pContext = pTargetContext(pTarget);
  if (!pHandle || !pContext) return 0;
  // Back to the depth under the result slot the frame was made with.
  const CStackEntry* pResult = pHandle->pFrame ? pHandle->pFrame->pSlot(-1) : nullptr;
  const uint32_t nBase = pResult ? uint32_t(pResult - pContext->m_pStackBase) : pContext->nStackDepth();
  delete pHandle->pFrame;
  if (pContext->nStackDepth() > nBase) pContext->PopN(pContext->nStackDepth() - nBase);
  pContext->PopMessageFrame();
  pContext->Release();
  return 1;
}
