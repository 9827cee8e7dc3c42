// Making managed delegates for language procedures through the managed
// helper class, and the delegate targets they call back into.
#include "vm/native/managed/ManagedDelegates.h"

#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/procedures/ProcedureReferences.h"
#include "vm/native/managed/ManagedMemberRef.h"
#include "vm/types/values/ConversionFailure.h"
#include "vm/types/valuetypes/ValueType.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// The targets live with the machine.
std::mutex gTargetsLock;
std::vector<std::unique_ptr<SDelegateTarget>> gTargets;

SDelegateTarget* pKeepTarget(std::unique_ptr<SDelegateTarget> pTarget) noexcept {
  std::lock_guard<std::mutex> hold(gTargetsLock);
  try {
    gTargets.push_back(std::move(pTarget));
  } catch (...) {
    return nullptr;
  }
  return gTargets.back().get();
}

bool bPushInt64(CExecContext* pContext, int64_t n) noexcept {
  if (!pContext->bPushEmpty(&pContext->m_clError)) return false;
  pContext->m_pStackTop[-1].SetInt64(n);
  return true;
}

// AttachKS(target address, 0) on the helper.
bool bAttachTarget(CExecContext* pContext, IManagedBridge* pBridge, SDelegateTarget* pTarget) noexcept {
  const uint32_t nDepth = pContext->nStackDepth();
  bool bDone = pContext->bPushEmpty(&pContext->m_clError) &&
               bPushInt64(pContext, int64_t(reinterpret_cast<uintptr_t>(pTarget))) && bPushInt64(pContext, 0);
  if (bDone) {
    SManagedMethod attach{u"AttachKS", 2, u"System.IntPtr,System.IntPtr", 0};
    bDone = pBridge->bCall(pTarget->hHelper, attach, false, pContext);
  }
  pContext->PopN(pContext->nStackDepth() - nDepth);
  return bDone;
}

// GetDelegate(method) on the helper: the delegate's handle taken over from
// the result slot, 0 when none came back.
ManagedHandle hGetDelegate(CExecContext* pContext, IManagedBridge* pBridge, ManagedHandle hHelper,
                           const std::u16string& method) noexcept {
  if (!pContext->bPushEmpty(&pContext->m_clError)) return 0;
  if (!pContext->bPushString(method.c_str(), &pContext->m_clError)) {
    pContext->Pop();
    return 0;
  }
  SManagedMethod getDelegate{u"GetDelegate", 1, u"System.String", 0};
  const bool bCalled = pBridge->bCall(hHelper, getDelegate, true, pContext);
  pContext->Pop();
  const ManagedHandle hDelegate = hTakeManagedResult(pContext);
  if (bCalled || !hDelegate) return hDelegate;
  ReleaseManagedHandle(hDelegate);
  return 0;
}

// A caller-owned copy of a procedure reference, bound to the context (the
// object a method applies to is not carried over).
SProcedureReference* pCopyForContext(const SProcedureReference& source, CExecContext* pContext) noexcept {
  auto* pCopy = new (std::nothrow) SProcedureReference(source);
  if (!pCopy) return nullptr;
  pCopy->object = SObjectHolder{};
  pCopy->pContext = pContext;
  pCopy->bOwnedByCaller = true;
  pContext->AddRef();
  return pCopy;
}

}  // namespace

SDelegateTarget::SDelegateTarget() noexcept = default;

SDelegateTarget::~SDelegateTarget() {
  if (hHelper) ReleaseManagedHandle(hHelper);
  FreeProcedureReference(pProcedure);
}

SDelegateOperand SplitDelegateOperand(std::u16string_view operand) noexcept {
  const size_t nBar = operand.find(u'|');
  if (nBar == std::u16string_view::npos) return {operand, {}};
  return {operand.substr(0, nBar), operand.substr(nBar + 1)};
}

ManagedHandle MakeDelegateForProcedure(CExecContext* pContext, SProcedureReference* pProcedure,
                                       const char16_t* pszOperand, CXError* pError) noexcept {
  IManagedBridge* pBridge = pManagedBridge();
  std::unique_ptr<SDelegateTarget> pNewTarget(new (std::nothrow) SDelegateTarget);
  if (!pBridge || !pNewTarget) {
    FreeProcedureReference(pProcedure);
    return 0;
  }
  pNewTarget->pProcedure = pProcedure;
  std::u16string className, methodName;
  try {
    const SDelegateOperand operand = SplitDelegateOperand(pszOperand ? pszOperand : u"");
    className = operand.className;
    methodName = operand.methodName;
  } catch (...) {
    return 0;
  }
  const SManagedClass helperClass{{u"", u"", className.c_str()}};
  SManagedMethod constructor{u"", 0, u"", 0};
  const uint32_t nDepth = pContext->nStackDepth();
  if (pContext->bPushEmpty(&pContext->m_clError) && pContext->bPushInt32(0, &pContext->m_clError))
    pNewTarget->hHelper = pBridge->nCreate(helperClass, constructor, pContext);
  pContext->PopN(pContext->nStackDepth() - nDepth);
  if (!pNewTarget->hHelper) {
    if (pError && pError != &pContext->m_clError) pError->CopyFrom(pContext->m_clError);
    return 0;
  }
  // Kept only once the helper holds it and has answered its delegate: a
  // failed attempt frees the target, its helper and its procedure at once.
  if (!bAttachTarget(pContext, pBridge, pNewTarget.get())) return 0;
  const ManagedHandle hDelegate = hGetDelegate(pContext, pBridge, pNewTarget->hHelper, methodName);
  if (!hDelegate) return 0;
  pNewTarget->hDelegate = hDelegate;
  if (pKeepTarget(std::move(pNewTarget))) return hDelegate;
  ReleaseManagedHandle(hDelegate);
  return 0;
}

int32_t CreateManagedDelegate(CExecContext* pContext, const char16_t* pszOperand) noexcept {
  CStackEntry& top = pContext->m_pStackTop[-1];
  if (top.nKind() == kVtAutomation) return 1;
  if (top.nKind() != kProcedureValueCode) {
    CConversionFailure failure;
    failure.InitFromEntry(top, CValueType(kProcedureValueCode, 0));
    failure.Report(&pContext->m_clError, kUelDelegateConversion);
    return 0;
  }
  const auto* pSource = static_cast<const SProcedureReference*>(top.pPointer());
  SProcedureReference* pCopy = pSource ? pCopyForContext(*pSource, pContext) : nullptr;
  if (!pCopy) {
    SetVmError(&pContext->m_clError, kErrNoProcedureReference, kProcedureRefParameter);
    return 0;
  }
  const ManagedHandle hDelegate = MakeDelegateForProcedure(pContext, pCopy, pszOperand, &pContext->m_clError);
  if (!hDelegate) return 0;
  if (top.m_nOwns) top.Clear(pContext);
  top.SetRaw(kVtAutomation, &hDelegate, sizeof hDelegate, 1);
  return 1;
}

ManagedHandle CreateProcedureDelegate(CExecContext* pContext, CXError* pError, const char16_t* pszName,
                                      const char16_t* pszOperand) noexcept {
  if (!bEnsureManagedBridge(pError)) return 0;
  SProcedureReference* pProcedure = pContext->pNewProcedureRef(pszName ? pszName : u"", u"", nullptr);
  if (!pProcedure) return 0;
  return MakeDelegateForProcedure(pContext, pProcedure, pszOperand, pError);
}

void FreeDelegateTargets() noexcept {
  std::vector<std::unique_ptr<SDelegateTarget>> targets;
  {
    std::lock_guard<std::mutex> hold(gTargetsLock);
    targets.swap(gTargets);
  }
}

size_t nDelegateTargetCount() noexcept {
  std::lock_guard<std::mutex> hold(gTargetsLock);
  return gTargets.size();
}
