// A slot's value as a value object: the slot's own object, or a new object
// holding a copy of its value.
#include "vm/types/state/StackEntry.h"

#include "vm/interpreter/slots/HeldValueObject.h"
#include "vm/code/conversions/ElementServices.h"

IVariable* CStackEntry::pGetValueObject() const noexcept {
  if (nCode() == kSlotValueObject) {
    void* pObject = pPointer();
    if (pObject) ElementServices().AddRefObject(pObject);
    return static_cast<IVariable*>(pObject);
  }
  return CHeldValueObject::pNew(*this);
}
