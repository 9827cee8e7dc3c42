/*
 * Creates GUID instances and recognises them among other objects through the static type record
 * kGuidType.
 */
#include "vm/variables/signals/VmGuid.h"

#include <new>

const SVmTypeInfo kGuidType{u"GUID"};

CGuidInstance* CGuidInstance::pCreate() noexcept { return new (std::nothrow) CGuidInstance(); }

CGuidInstance* CGuidInstance::pFromObject(IObjectBase* pObject) noexcept {
  return static_cast<CGuidInstance*>(pOfType(pObject, kGuidType));
}
