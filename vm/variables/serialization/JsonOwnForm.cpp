/*
 * Keeps one registry of JSON forms by class, shared by the setter and the lookup.
 */
#include "vm/variables/serialization/JsonOwnForm.h"

#include "vm/variables/serialization/OwnFormRegistry.h"

namespace {

COwnFormRegistry<IOwnJsonForm>& Forms() {
  // Built on first use, so registration during static initialisation works.
  static COwnFormRegistry<IOwnJsonForm> forms;
  return forms;
}

}  // namespace

void SetOwnJsonForm(const CClassDescription* pClass, IOwnJsonForm* pForm) noexcept { Forms().Set(pClass, pForm); }

IOwnJsonForm* pOwnJsonForm(const CClassDescription* pClass) noexcept { return Forms().pFind(pClass); }
