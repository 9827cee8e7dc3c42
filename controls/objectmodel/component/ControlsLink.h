#pragma once
// The control library's link object: its element check finds the
// positioned-value type that the library uses, its save state is the
// memory census of every open window, and its last detach gives back what
// the library holds of the other components.
#include "common/component/ComponentLink.h"

class ITypeRegistry;

class CControlsLink final : public CComponentLink {
 public:
  static CComponentLink* pCreate() noexcept;
  bool bCheckElements(uintptr_t arg) noexcept override;
  bool bSaveState(uintptr_t block, uintptr_t extra) noexcept override;
  // The manager's last detach comes before it frees the other components:
  // what the library holds of theirs goes now.
  void Detach(uint32_t flag) noexcept override;
};

// Looks the positioned-value type up in the registry and keeps it; true
// when found.
bool bBindGeoPositionType(ITypeRegistry* registry) noexcept;
// The type kept by the element check; null before it.
void* pPositionType() noexcept;
