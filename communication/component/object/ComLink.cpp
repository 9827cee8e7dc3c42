#include "communication/component/object/ComLink.h"

#include <new>

#include "common/component/ComponentGlue.h"

namespace com {

namespace {

void* gCertificateType = nullptr;

}  // namespace

CComponentLink* CComLink::pCreate() noexcept { return new (std::nothrow) CComLink; }

bool CComLink::bCheckElements(uintptr_t) noexcept {
  auto* registry = static_cast<ITypeRegistry*>(component::Services().typeRegistry);
  gCertificateType = registry ? registry->FindOrCreateType(u"+:008:2:STD:Certificat", 0) : nullptr;
  return gCertificateType != nullptr;
}

void* pCertificateType() noexcept { return gCertificateType; }

}  // namespace com
