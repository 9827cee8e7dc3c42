// The visit of an instance as a variable object: the instance step of the
// value visit, reported to the variable visitor (slot 12 for a usable
// instance, 13 for a value-wrapping one, slot 0 for what those leave).
#include "vm/types/classes/Instance.h"
#include "vm/variables/instancevalues/InstanceVisit.h"

bool CInstance::bVisit(IVariableVisitor* pVisitor, void* pArgument) noexcept {
  if (!pVisitor) return false;
  CVariableInstanceStep step(*pVisitor, pArgument);
  return nVisitInstance(step, this) != 0;
}
