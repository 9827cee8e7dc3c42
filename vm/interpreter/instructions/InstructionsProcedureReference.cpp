// Opcode 233 of the base table: the reference to a procedure named by a
// text operand, pushed as the 32-bit address of the context's shared
// reference (0 when the procedure is not found; the error is raised).
#include <cstdlib>

#include "common/text/WideText.h"
#include "vm/interpreter/loop/InstructionSupport.h"
#include "vm/interpreter/loop/Instructions.h"
#include "vm/interpreter/procedures/ProcedureReferences.h"
#include "vm/interpreter/service/ServiceOperations.h"
#include "vm/code/codeinstances/CodeInstance.h"
#include "vm/types/variablemodel/VariableErrors.h"

void OpPushProcedureReference(CExecContext* p) noexcept {
  // The name may lie on any byte boundary; an address of 0 names nothing,
  // one that names no text of the code is refused.
  const char16_t* pszText = nullptr;
  if (!bCodeTextOrNone(p, ReadU32(p), &pszText)) return;
  char16_t* pszName = pszText ? pszDupWideUnaligned(pszText) : nullptr;
  const bool bRead = !pszText || pszName;
  if (!bRead) SetVmError(&p->m_clError, kErrNoMemory, 0u);
  SProcedureRefRequest request;
  request.pszName = pszName ? pszName : u"";
  SProcedureReference* pReference = bRead ? p->pProcedureRef(request, 0, &p->m_clError) : nullptr;
  std::free(pszName);
  (p->m_pStackTop++)->SetInt32(int32_t(reinterpret_cast<uintptr_t>(pReference)));
  if (!p->bCheckStackEnd(&p->m_clError) || !pReference) p->RaiseError(&p->m_clError);
}
