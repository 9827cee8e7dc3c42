/*
 * Allocates bare objects without throwing and gives them one shared type description, whose
 * address stays the same for the whole run.
 */
#include "vm/variables/instancevalues/BareObject.h"

#include <new>

namespace {
const SVmTypeInfo kBareObjectType{u""};
}

CBareObject* CBareObject::pNew() noexcept { return new (std::nothrow) CBareObject(); }

const SVmTypeInfo& CBareObject::TypeInfo() noexcept { return kBareObjectType; }

bool CBareObject::bCopyContent(IObjectBase* pOther) noexcept { return pOther && pOther->pGetOwnerObject(); }
