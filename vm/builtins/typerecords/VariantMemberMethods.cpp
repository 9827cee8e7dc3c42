// The methods of "MembreVariant": its two collections of sub-members. The
// member holds its sub-members itself, so each collection is the member
// seen as a "MembreVariant" object, sharing the member's count.
#include "common/values/TypeCodes.h"
#include "vm/interpreter/members/AccessRecord.h"
#include "vm/interpreter/slots/ObjectResult.h"
#include "vm/builtins/typerecords/PropertyValues.h"
#include "vm/builtins/typerecords/VmTypeRecords.h"
#include "vm/variables/instancevalues/VariantMember.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {


void GiveSubMembers(void* pObject, void**, SAccessRecord* pAccess, CXError* pError) noexcept {
  CVariantMember* pMember = CVariantMember::pFromObject(pObjectOf(pObject));
  if (!pMember) {
    SetVmError(pError, kErrElementNotUsable, u"MembreVariant");
    return;
  }
  bGiveObjectResult(pAccess, pMember->pObject(), pError);
}

// Typed 111 without the type's own position in the descriptor list: an
// entry of the type counting the type itself would keep it alive for ever.
const SVmMethodRow kMemberMethods[] = {
    {u"Membres", u"Members", kTypeTypeValue, &GiveSubMembers},
    {u"Eléments", u"Items", kTypeTypeValue, &GiveSubMembers},
};

}  // namespace

std::span<const SVmMethodRow> VariantMemberMethods() noexcept { return kMemberMethods; }
