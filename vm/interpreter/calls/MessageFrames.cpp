/*
 * Puts a context's per-call state aside when outside code enters it, and brings that state back
 * when the code is done. Frames form a linked list with the newest first, so pushes and pops must
 * pair up in strict nesting order on the context's thread. A push also makes the context the
 * thread's current one, and the matching pop gives that place back to the context that had it
 * before. When a push is refused, the same list is read to explain in the error how the nesting
 * built up.
 */
#include "vm/interpreter/calls/MessageFrames.h"

#include <new>

#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/loop/RunningCode.h"
#include "vm/types/state/ThreadRecord.h"
#include "vm/types/pools/StackBlockPool.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// Stacked frames listed after the refused one in the overflow error.
constexpr int32_t kFramesDescribed = 20;

// The name of a frame's code object: its element's name.
const char16_t* pszCodeName(const void* pObject) noexcept {
  const auto* pCode = static_cast<const CRunningCode*>(pObject);
  return pCode ? pCode->m_pBlock->elementName.c_str() : u"";
}
const char16_t* pszBlockName(const void* pObject) noexcept {
  const auto* pBlock = static_cast<const SCodeBlock*>(pObject);
  return pBlock ? pBlock->elementName.c_str() : u"";
}

// The detail line that tells how a frame of the kind came about.
void DescribeFrame(CXError* pError, int32_t nKind, const void* pObject) noexcept {
  // The kind decides what pObject is cast to: a code block for a native callback, running code for
  // the element code and handler kinds. A push with the wrong pairing would be misread here,
  // perhaps much later, when an overflow lists the frame. A kind without a case shows its number,
  // so 13 gives "Contexte 13".
  switch (nKind) {
    case kFrameRunInstance: pError->AddText(u"Execution LE"); break;
    case kFrameEndOfInitialisation: pError->AddText(u"Fin Initialisation"); break;
    case kFrameLanguageCall: pError->AddText(u"Appel KS"); break;
    case kFrameBridgeCall: pError->AddText(u"Appel KS Requete"); break;
    case kFrameElementCode: pError->AddFormattedText(u"Execution code : %s", pszCodeName(pObject)); break;
    case kFrameNativeCallback: pError->AddFormattedText(u"Execution callback : %s", pszBlockName(pObject)); break;
    case kFrameExceptionHandler:
      pError->AddFormattedText(u"Execution traitement exception : %s", pszCodeName(pObject));
      break;
    case kFrameErrorHandler: pError->AddFormattedText(u"Execution traitement erreur : %s", pszCodeName(pObject)); break;
    case kFrameExternalCall: pError->AddText(u"Execution externe"); break;
    // The element records of these frames are not named here.
    case kFrameEventProcedure: pError->AddFormattedText(u"Execution traitement : %s", u""); break;
    case kFrameProcedureInContext: pError->AddFormattedText(u"Execution procedure : %s", u""); break;
    case kFrameEvaluation: pError->AddText(u"Evaluation debogueur"); break;
    case kFrameStoredProcedure: pError->AddText(u"Execution procedure stockee"); break;
    default: pError->AddFormattedText(u"Contexte %d", int(nKind)); break;
  }
}

void SetThreadContext(SThreadRecord* pThread, CExecContext* pContext) noexcept {
  if (pThread) pThread->m_pCurrentContext = pContext;
}

}  // namespace

// False means no frame was added, so the caller must not pop: that would take down the frame of an
// outer run. The frame keeps pObject as a bare pointer, so the object must outlive it.
bool CExecContext::bPushMessageFrame(int32_t nKind, const void* pObject) noexcept {
  // Frames come and go in order on the context's thread: its block pool
  // serves them.
  void* pMemory = m_nMessageDepth < kMaxMessageFrames ? pAllocateThreadBlock(sizeof(SMessageFrame)) : nullptr;
  auto* pFrame = pMemory ? new (pMemory) SMessageFrame : nullptr;
  // The depth limit and a failed allocation both end here, with the same error. With 400 frames
  // stacked, the text describes the refused frame and then the 20 newest, leaving out the other
  // 380.
  if (!pFrame) {
    SetVmError(&m_clError, kErrStackExhausted);
    AddSourceLine(&m_clError, u"vm", 9113);
    m_clError.AddText(u"Probleme d'empilement de messages Windows (prises/pertes de focus, ...)");
    DescribeFrame(&m_clError, nKind, pObject);
    int32_t nDescribed = 0;
    for (const SMessageFrame* p = m_pMessageFrames; p && nDescribed < kFramesDescribed; p = p->pPrevious, ++nDescribed)
      DescribeFrame(&m_clError, p->nKind, p->pObject);
    return false;
  }
  ++m_nMessageDepth;
  // Set before the frame is filled, so that the frame stores the context its own pop must return
  // to.
  m_pPrevThreadContext = m_pThread ? m_pThread->m_pCurrentContext : nullptr;
  SetThreadContext(m_pThread, this);
  *pFrame = {m_pCodeInstance,   m_pForeignInstance, {m_CallCompare[0], m_CallCompare[1]},
             m_nCodeVersion,    m_pOpcodeTable,     m_pArgBase,
             m_pResultValue,    m_pPrevThreadContext, m_pCurrentElement,
             m_pOwnerElement,   m_CurrentObject,    m_pCallSave,
             m_pStackTop,       m_pResolveScope,    m_pMessageFrames,
             nKind,             pObject};
  m_pMessageFrames = pFrame;
  // The frame holds the outer run's current object until it comes down.
  m_CurrentObject = SObjectHolder{};
  return true;
}

void CExecContext::PopMessageFrame() noexcept {
  SMessageFrame* pFrame = m_pMessageFrames;
  if (!pFrame) return;
  bResetFrom(kStateIsolatedStop);
  m_pCodeInstance = pFrame->pCodeInstance;
  m_pForeignInstance = pFrame->pForeignInstance;
  m_CallCompare[0] = pFrame->anCallCompare[0];
  m_CallCompare[1] = pFrame->anCallCompare[1];
  m_nCodeVersion = pFrame->nCodeVersion;
  m_pOpcodeTable = pFrame->pOpcodeTable;
  m_pArgBase = pFrame->pArgBase;
  m_pResultValue = pFrame->pResultValue;
  m_pResolveScope = pFrame->pResolveScope;
  m_pPrevThreadContext = pFrame->pPrevThreadContext;
  m_pCurrentElement = pFrame->pCurrentElement;
  m_pOwnerElement = pFrame->pOwnerElement;
  // What the inner run left as current object is released before the outer one overwrites the
  // holder.
  ReleaseObjectHolder(m_CurrentObject, this);
  m_CurrentObject = pFrame->currentObject;
  m_pCallSave = pFrame->pCallSave;
  // Only the pointer moves back: entries the inner run left above it are not released here.
  m_pStackTop = pFrame->pStackTop;
  m_pMessageFrames = pFrame->pPrevious;
  SetThreadContext(m_pThread, m_pPrevThreadContext);
  // Built by placement new in a pool block, the frame needs its destructor called by hand before
  // the block goes back.
  pFrame->~SMessageFrame();
  FreeThreadBlock(pFrame);
  --m_nMessageDepth;
}
