#include "communication/component/object/ComponentParts.h"

namespace com {

namespace {

// Constant-initialised, so registrations made by other files' static
// objects find it whatever their order.
CPartRegistration* gFirst = nullptr;

}  // namespace

CPartRegistration::CPartRegistration(const SComponentPart& registered) noexcept : part(registered) {
  next = gFirst;
  gFirst = this;
}

const SComponentPart* pRegisteredPart(ComPartKind kind) noexcept {
  for (const CPartRegistration* r = gFirst; r; r = r->next)
    if (r->part.kind == kind) return &r->part;
  return nullptr;
}

}  // namespace com
