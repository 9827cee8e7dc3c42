#include "vm/interpreter/errors/CallStackText.h"

#include <string>

#include "common/errors/ModuleMessages.h"
#include "common/heapstrings/HeapString.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/loop/RunningCode.h"

namespace {

constexpr size_t kFullListLimit = 40;
constexpr size_t kListedAtEachEnd = 20;

void AppendLine(char16_t** ppText, const CRunningCode& code, const std::u16string& lineWord) noexcept {
  const uint16_t nLine = code.nCurrentLine();
  const char16_t* pszElement = code.m_pBlock->elementName.c_str();
  const char16_t* pszCode = code.m_pBlock->codeName.c_str();
  if (nLine == 0xffff)
    HStrAppendFormat(ppText, u"\r\n%s%s (%s)", u"", pszElement, pszCode);
  else
    HStrAppendFormat(ppText, u"\r\n%s%s (%s), %s %d", u"", pszElement, pszCode, lineWord.c_str(), int(nLine));
}

}  // namespace

void ListCallChain(CExecContext* pContext, std::vector<CRunningCode*>& chain) noexcept {
  if (!pContext || pContext->m_bChainGuard || !pContext->m_pCodeInstance) return;
  pContext->m_bChainGuard = true;
  try {
    chain.push_back(pContext->m_pCodeInstance);
    for (const SCallSave* pSave = pContext->m_pCallSave; pSave; pSave = pSave->pPrevious)
      if (pSave->pCode) chain.push_back(pSave->pCode);
  } catch (...) {
    // Out of memory: the chain stays as far as it got.
  }
  if (pContext->m_pOwnerContext != pContext) ListCallChain(pContext->m_pOwnerContext, chain);
  pContext->m_bChainGuard = false;
}

CRunningCode* pInstanceAtDepth(CExecContext* pContext, int nDepth) noexcept {
  if (nDepth == -1) return pContext->m_pForeignInstance;
  if (nDepth <= 0) return pContext->m_pCodeInstance;
  std::vector<CRunningCode*> chain;
  ListCallChain(pContext, chain);
  return size_t(nDepth) < chain.size() ? chain[size_t(nDepth)] : nullptr;
}

void BuildCallStackText(CExecContext* pContext, char16_t** ppOut) noexcept {
  std::u16string lineWord;
  try {
    bGetModuleMessage(VmModuleInfo(), kMsgLineWord, lineWord);
  } catch (...) {
    lineWord.clear();
  }
  std::vector<CRunningCode*> chain;
  ListCallChain(pContext, chain);
  HStrFree(ppOut);
  if (chain.empty()) return;
  char16_t* pszText = nullptr;
  const size_t n = chain.size();
  for (size_t i = 0; i < n; ++i) {
    if (n > kFullListLimit && i == kListedAtEachEnd) {
      HStrAppendFormat(&pszText, u"\r\n%s%s", u"", u"...");
      i = n - kListedAtEachEnd;
    }
    AppendLine(&pszText, *chain[i], lineWord);
  }
  HStrAssign(ppOut, pszText ? pszText + 2 : u"");
  HStrFree(&pszText);
}
