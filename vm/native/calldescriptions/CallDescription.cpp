/*
 * Fills a call description in two stages: first what happened, as kind, flag and error, then
 * where, as the current entry and the call chain. Both DescribeCall overloads end in
 * bDescribeCode, whose result they return, so false means that only the chain is incomplete. Each
 * entry starts from NewCallEntry and is then filled by DescribeProcedure, so code that cannot be
 * located still leaves an entry with defined values.
 */
#include "vm/native/calldescriptions/CallDescription.h"

#include "vm/interpreter/errors/CallStackText.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/loop/RunningCode.h"
#include "vm/native/debugger/DebugInspection.h"

using debuglink::SDebugCodeLocation;

namespace {

// The statement of the code's current line; -1 when it has none.
int32_t nStatementOf(const CRunningCode& code) noexcept {
  const uint16_t nLine = code.nCurrentLine();
  return nLine == kNoLine ? -1 : int32_t(nLine);
}

// The chain and the current entry, common to every kind.
bool bDescribeCode(SCallDescription* pDescription, CExecContext* pContext) noexcept {
  pDescription->current = NewCallEntry();
  // Having no context is not a failure: the chain is emptied, so a reused description keeps no old
  // entries, and the current entry stays blank.
  if (!pContext) {
    pDescription->chain.clear();
    return true;
  }
  // Filled before the chain, so the current entry is there even when the chain runs out of memory.
  DescribeProcedure(&pDescription->current, pContext->m_pCodeInstance);
  return DescribeCallChain(pDescription, pContext);
}

}  // namespace

SDebugCodeLocation NewCallEntry() noexcept {
  SDebugCodeLocation entry;
  entry.version = 0;
  entry.element = -1;
  entry.first = -1;
  entry.second = 0;
  entry.statement = -1;
  return entry;
}

void DescribeProcedure(SDebugCodeLocation* pEntry, const CRunningCode* pCode) noexcept {
  if (!pCode || !pCode->m_pBlock) return;
  const SDebugCodeLocation location = debuglink::LocationOf(*pCode->m_pBlock, debuglink::nStatementOf(*pCode));
  // Copied field by field, which leaves the entry's version as it was.
  pEntry->element = location.element;
  pEntry->first = location.first;
  pEntry->second = location.second;
  pEntry->statement = location.statement;
  // Copying the name may need memory; a failure costs only the name, while the position already
  // stored stays valid.
  try {
    pEntry->name = location.name;
  } catch (...) {
    pEntry->name.clear();
  }
}

bool DescribeCallChain(SCallDescription* pDescription, CExecContext* pContext) noexcept {
  pDescription->chain.clear();
  std::vector<CRunningCode*> codes;
  ListCallChain(pContext, codes);
  try {
    pDescription->chain.reserve(codes.size());
    for (const CRunningCode* pCode : codes) {
      // The blank entry is appended first and filled in place, so the chain keeps one entry per
      // listed code even where DescribeProcedure returns early.
      pDescription->chain.push_back(NewCallEntry());
      DescribeProcedure(&pDescription->chain.back(), pCode);
    }
  } catch (...) {
    return false;
  }
  return true;
}

bool DescribeCall(SCallDescription* pDescription, int32_t nKind, CExecContext* pContext, bool bFlag,
                  const CXError* pError) noexcept {
  pDescription->kind = nKind;
  pDescription->flag = bFlag ? 1 : 0;
  // Reset before the optional copy, so that a description used twice does not keep the error of
  // its previous call.
  pDescription->error.Reset();
  if (pError) pDescription->error.CopyFrom(*pError);
  return bDescribeCode(pDescription, pContext);
}

bool DescribeCall(SCallDescription* pDescription, CExecContext* pContext, const char16_t* pszMessage) noexcept {
  pDescription->kind = kDescribeMessage;
  pDescription->flag = 0;
  pDescription->error.Reset();
  pDescription->error.nLevel = kErrorLevelError;
  pDescription->error.AppendMessage(pszMessage ? pszMessage : u"");
  if (pContext) pContext->AddPositionInfo(&pDescription->error);
  return bDescribeCode(pDescription, pContext);
}
