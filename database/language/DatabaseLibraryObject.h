#pragma once
// CDatabaseComponent: the engine's library object (class 60), the
// component object every database function is called with. It carries the
// error the machine reads after each call and takes over the error of the
// database context a call worked with.
#include "common/component/ComponentBase.h"

struct IDatabaseContextFace;

class CDatabaseComponent final : public CComponentBase {
 public:
  static CComponentBase* pCreate() noexcept;
  void Destroy(uint32_t flags) noexcept override;
  // Copies the context's last error into the component's error, unless it
  // is no error or the same object.
  void TakeContextError(IDatabaseContextFace* context) noexcept;

 private:
  CDatabaseComponent() noexcept = default;
};
