// The current code position written into an error, and the database
// context of a context.
#include "vm/interpreter/project/CodePositions.h"

#include <string>

#include "common/heapstrings/HeapString.h"
#include "vm/interpreter/loops/DatabaseBrowse.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/errors/ReferenceErrors.h"
#include "vm/interpreter/loop/RunningCode.h"
#include "vm/types/variablemodel/VariableErrors.h"

void CExecContext::AddCodePositionToError(CXError* pError) noexcept { AddErrorPosition(pError, true); }

// Extra position information is added on each call with an error, even when the position text is
// already there or no code is running.
void CExecContext::AddErrorPosition(CXError* pError, bool bLineRead) noexcept {
  if (!pError) return;
  AddPositionInfo(pError);
  // A position already written (by the code that failed first) is kept.
  if (!m_pCodeInstance || (pError->pszPosition && *pError->pszPosition)) return;
  const SCodeBlock& block = *m_pCodeInstance->m_pBlock;
  std::u16string name;
  try {
    // Element "Orders" with code "Total" gives "Orders.Total"; without a code name it gives just
    // "Orders".
    name = block.codeName.empty() ? block.elementName : block.elementName + u"." + block.codeName;
  } catch (...) {
    // Out of memory here leaves the position empty, and the error itself stands.
    return;
  }
  HStrAssign(&pError->pszPosition, name.c_str());
  HStrAssign(&pError->pszPositionOwner, block.elementName.c_str());
  if (pError->pszPosition && pError->pszPositionOwner) {
    const CRunningCode& code = *m_pCodeInstance;
    // The line is either the one the running code holds as current or one worked out from its
    // position.
    pError->wLine = bLineRead ? code.nCurrentLine() : code.nLineAt(code.nPosition());
    pError->wColumn = 0;
  }
}

IDatabaseContext* pGetDatabaseContext(CExecContext* pContext, CXError*) noexcept {
  if (!pContext) return nullptr;
  // A failed making leaves the field null, so the next call tries again.
  if (!pContext->m_pDatabaseContext) pContext->m_pDatabaseContext = pEnsureDatabaseContext(pContext, nullptr);
  return pContext->m_pDatabaseContext;
}

void* CExecContext::GetDatabaseContext(CXError* pError, const void*) noexcept {
  IDatabaseContext* pDatabase = pGetDatabaseContext(this, pError);
  return pDatabase ? pDatabase->pEngineContext() : nullptr;
}

// The flag only decides whether a missing database context is reported as an error; the answer is
// the same either way.
bool CExecContext::bEnsureDatabaseContext(bool bFlag) noexcept {
  if (pGetDatabaseContext(this, &m_clError)) return true;
  if (bFlag) SetVmError(&m_clError, kErrNoDatabaseContext);
  return false;
}
