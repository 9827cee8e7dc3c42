// "+=" of a number on a numeric variable, carried out in the variable's own
// storage: the variable reference on top, the number below it.
#include <cstring>

#include "common/values/TypeCodes.h"
#include "vm/interpreter/loop/InstructionSupport.h"
#include "vm/interpreter/loop/Instructions.h"
#include "vm/types/values/ValueExports.h"
#include "vm/types/variablemodel/IVariable.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// The number below the top converted to the code (its conversion failure
// reported).
bool bNumberBelowTop(CExecContext* p, uint16_t nCode, void* pOut) noexcept {
  CStackEntry& value = Top(p);
  if (value.nDereference(0, p, &p->m_clError) == 0) return false;
  uint8_t abBuffer[20] = {};
  if (nConversion(value.pValue(), value.nKind(), abBuffer, nCode) >= 100) {
    ReportConversionFailure(&p->m_clError, value.nKind(), nCode);
    return false;
  }
  std::memcpy(pOut, abBuffer, nCode == kTypeReal64 ? sizeof(double) : sizeof(int32_t));
  return true;
}

// Adds the number to the variable; only a plain variable is added to in place.
bool bAddToVariable(CExecContext* p, CVariable* pVariable, bool bReal) noexcept {
  if (pVariable->nGetKind() != kVariableKindPlain) {
    SetVmErrorWithTypeName(&p->m_clError, kErrCompoundNotPossible, u"+=", pVariable->m_type);
    return false;
  }
  if (bReal) {
    double d = 0;
    return bNumberBelowTop(p, kTypeReal64, &d) && pVariable->bAddReal(d, &p->m_clError);
  }
  int32_t n = 0;
  return bNumberBelowTop(p, kTypeInt32, &n) && pVariable->bAddInteger(n, &p->m_clError);
}

void AddInPlace(CExecContext* p, bool bReal) noexcept {
  CStackEntry& reference = *--p->m_pStackTop;
  IVariable* pObject = reference.pReferencedObjectOrNull();
  auto* pVariable = dynamic_cast<CVariable*>(pObject);
  if (!pVariable) {
    if (pObject) pObject->Release();
    else ClearIfOwned(p, reference);
    SetVmError(&p->m_clError, kErrCompoundNotPossible, u"+=", u"");
    if (p->RaiseFatal()) p->Pop();
    return;
  }
  const bool bDone = bAddToVariable(p, pVariable, bReal);
  pVariable->Release();
  if (!bDone && !p->RaiseError(&p->m_clError)) return;
  p->Pop();
}

}  // namespace

void OpAddIntToVariable(CExecContext* p) noexcept { AddInPlace(p, false); }
void OpAddRealToVariable(CExecContext* p) noexcept { AddInPlace(p, true); }
