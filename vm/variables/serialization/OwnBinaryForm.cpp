/*
 * Keeps one registry of own binary forms for the whole process, built on first use and shared by
 * the setter and the lookup.
 */
#include "vm/variables/serialization/OwnBinaryForm.h"

#include "vm/variables/serialization/OwnFormRegistry.h"

namespace {

COwnFormRegistry<IOwnBinaryForm>& Forms() {
  static COwnFormRegistry<IOwnBinaryForm> forms;
  return forms;
}

}  // namespace

void SetOwnBinaryForm(const CClassDescription* pClass, IOwnBinaryForm* pForm) noexcept { Forms().Set(pClass, pForm); }

IOwnBinaryForm* pOwnBinaryForm(const CClassDescription* pClass) noexcept { return Forms().pFind(pClass); }
