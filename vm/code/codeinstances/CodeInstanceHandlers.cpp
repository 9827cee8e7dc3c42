// Handler declarations at the head of a procedure's byte code and the run of
// a declared handler.
#include "common/bytebuffer/LittleEndian.h"
#include "common/errors/CXError.h"
#include "vm/code/codeinstances/CodeInstance.h"
#include "vm/code/codemodules/CodeModule.h"
#include "vm/types/valuetypes/CodeVersionErrors.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {
constexpr uint32_t kUelHandlerKind = 53;
}  // namespace

void CCodeInstance::ReleaseHandlers() noexcept {
  for (CCodeHandler* pHandler : m_handlers) pHandler->Release();
  m_handlers.clear();
}

int CCodeInstance::nReadHandlers(std::vector<CCodeHandler*>* pOuter) noexcept {
  pOuter->swap(m_handlers);
  m_handlers.clear();
  const uint32_t nLength = m_pModule->nCodeLength();
  uint32_t nAt = nPosition();
  bool bAny = false;
  while (nAt < nLength && m_pCodeStart[nAt] == kHandlerOpcode) {
    if (nLength - nAt < 6) break;
    const uint8_t nKind = m_pCodeStart[nAt + 1];
    const uint32_t nRest = LoadU32(m_pCodeStart + nAt + 2);
    const uint32_t nMinimum = nKind == kHandlerByName ? 8 : 4;
    // Another kind, or a declaration that would move the position out of
    // the code, is code this engine cannot run.
    const bool bKnownKind = nKind == kHandlerByName || nKind == kHandlerByError;
    const bool bFits = nRest >= nMinimum && nRest <= nLength - nAt - 6;
    // A handler's name is a string slot that loading patched with its text;
    // any other non-zero word is no address to follow.
    const bool bNamed = nKind == kHandlerByName && bFits;
    const char16_t* pszName = bNamed ? m_pModule->pszCodeText(nAt + 6) : nullptr;
    const bool bBadName = bNamed && !pszName && LoadU32(m_pCodeStart + nAt + 6) != 0;
    if (!bKnownKind || !bFits || bBadName) {
      ReportCodeTooRecent(m_pHost->pError(), 1, m_pModule->nVersion(), kUelHandlerKind);
      return 0;
    }
    uint32_t anWords[2];
    m_pHost->CurrentWords(&anWords[0], &anWords[1]);
    const uint32_t nBody = nAt + (nKind == kHandlerByName ? 14 : 10);
    CCodeHandler* pHandler = new (std::nothrow) CCodeHandler(nKind, nBody, anWords[0], anWords[1], this);
    if (!pHandler) return 0;
    try {
      if (nKind == kHandlerByName) {
        if (pszName) pHandler->name = pszName;
      } else {
        pHandler->nErrorFamily = m_pCodeStart[nAt + 6];
        pHandler->nErrorNumber = LoadU16(m_pCodeStart + nAt + 7);
        pHandler->nHandlerFlags = m_pCodeStart[nAt + 9];
      }
      m_handlers.push_back(pHandler);
    } catch (...) {
      pHandler->Release();
      return 0;
    }
    bAny = true;
    nAt += 6 + nRest;
  }
  if (!bAny) return 1;
  SetPosition(nAt);
  return 2;
}

void CCodeInstance::RestoreHandlers(std::vector<CCodeHandler*>& outer) noexcept {
  ReleaseHandlers();
  m_handlers.swap(outer);
}

CCodeHandler* CCodeInstance::pPopHandler() noexcept {
  if (m_handlers.empty()) return nullptr;
  CCodeHandler* pHandler = m_handlers.front();
  m_handlers.erase(m_handlers.begin());
  return pHandler;
}

CCodeHandler* CCodeInstance::pTakeHandlerFor(uint8_t nFamily, uint16_t nNumber) noexcept {
  if (m_handlers.empty() || !m_handlers.front()->bMatchesError(nFamily, nNumber)) return nullptr;
  return pPopHandler();
}

bool CCodeInstance::bRunHandler(const CCodeHandler& handler) noexcept {
  // The handler runs in a frame of the declaring instance's size.
  CCodeInstance* pRun = pNew(m_pModule, m_pHost);
  if (!pRun || !pRun->m_frame.bReserve(m_frame.nCount())) {
    if (pRun) pRun->Delete();
    SetVmError(m_pHost->pError(), kErrNoMemory, 1024u);
    return false;
  }
  pRun->SetPosition(handler.nCodePosition);
  void* pPrevious = m_pHost->pCurrentCode();
  m_pHost->SetCurrentCode(static_cast<ICodeHandlerSite*>(pRun));
  const bool bResult = m_pHost->bRunInstance(*pRun, handler.anWords[0], handler.anWords[1]);
  m_pHost->SetCurrentCode(pPrevious);
  // The handler's code is this instance's: the calls it queued wait here.
  MoveDeferredCalls(pRun->deferredCalls, deferredCalls);
  pRun->Delete();
  return bResult;
}
