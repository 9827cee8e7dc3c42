#pragma once
// The communication library's link object (made at its first attach): its
// element check looks up the standard component's Certificat structure type,
// which the secure sockets take.
#include "common/component/ComponentLink.h"

namespace com {

class CComLink final : public CComponentLink {
 public:
  static CComponentLink* pCreate() noexcept;
  bool bCheckElements(uintptr_t a) noexcept override;
};

// The Certificat type found by the element check (null before, or when the
// type registry has none).
void* pCertificateType() noexcept;

}  // namespace com
