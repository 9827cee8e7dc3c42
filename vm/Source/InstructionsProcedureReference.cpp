// Opcode 233 of the base table: the reference to a procedure named by a
// text operand, pushed as the 32-bit address of the context's shared
// reference (0 when the procedure is not found; the error is raised).
#include <string>

#include "vm/Source/InstructionSupport.h"
#include "vm/Source/Instructions.h"
#include "vm/Source/ProcedureReferences.h"
#include "vm/code/codeinstances/CodeInstance.h"
#include "vm/variables/model/VariableErrors.h"

namespace {

// The zero-terminated UTF-16 text at an address operand, read byte-wise
// (it may lie on any byte boundary).
bool bTextAt(uint32_t nAddress, std::u16string* pOut) noexcept {
  try {
    for (const auto* pText = reinterpret_cast<const uint8_t*>(uintptr_t(nAddress)); pText[0] || pText[1]; pText += 2)
      pOut->push_back(char16_t(pText[0] | pText[1] << 8));
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

void OpPushProcedureReference(CExecContext* p) noexcept {
  std::u16string name;
  const bool bRead = bTextAt(ReadU32(p), &name);
  if (!bRead) SetVmError(&p->m_clError, kErrNoMemoryFor, uint32_t(name.size() * sizeof(char16_t)));
  SProcedureRefRequest request;
  request.pszName = name.c_str();
  SProcedureReference* pReference = bRead ? p->pProcedureRef(request, 0, &p->m_clError) : nullptr;
  (p->m_pStackTop++)->SetInt32(int32_t(reinterpret_cast<uintptr_t>(pReference)));
  if (!p->bCheckStackEnd(&p->m_clError) || !pReference) p->RaiseError(&p->m_clError);
}
