// The Null test of the language (`x = Null`, `x <> Null`): the null state
// of the value or of the variable the top slot designates.
#include "vm/interpreter/loop/InstructionSupport.h"
#include "vm/interpreter/service/ServiceOperations.h"
#include "vm/types/variablemodel/IVariable.h"
#include "vm/types/variablemodel/StorageOperations.h"

namespace {

// A variable (or an object that stands for one) answers for itself; any
// other slot is read as a plain value and its storage tested.
bool bSlotIsNull(CExecContext* p, CStackEntry& slot, bool* pbNull) noexcept {
  IVariable* pVariable = slot.pReferencedObjectOrNull();
  if (!pVariable) pVariable = slot.pValueObjectOrNull();
  if (pVariable) return pVariable->bIsNull(pbNull, p, &p->m_clError);
  if (!slot.nDereference(0, p, &p->m_clError)) return false;
  int32_t bNull = 0;
  if (!slot.bIsNull() && !bIsNullValue(slot.pValue(), slot.m_type, &bNull, false, p, &p->m_clError)) return false;
  *pbNull = slot.bIsNull() || bNull != 0;
  return true;
}

}  // namespace

void PushNullTest(CExecContext* p) noexcept {
  const bool bNotNull = ReadU8(p) != 0;
  bool bNull = false;
  if (!bSlotIsNull(p, Top(p), &bNull) && !p->RaiseFatal()) return;
  p->Pop();
  WriteBoolean(*p->m_pStackTop++, bNull != bNotNull);
}
