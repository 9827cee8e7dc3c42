#pragma once
// CDatabaseComponent: the engine's library object (class 60), the
// component object every database function is called with. It carries the
// error the machine reads after each call and takes over the error of the
// database context a call worked with.
#include "common/component/ComponentBase.h"
#include "common/strings/CRefString.h"
#include "database/context/ContextVariables.h"

class CDatabaseContext;
struct IDatabaseContextFace;

class CDatabaseComponent final : public CComponentBase, public ICallerLinkTexts {
 public:
  static CComponentBase* pCreate() noexcept;
  void Destroy(uint32_t flags) noexcept override;
  // Copies the context's last error into the component's error, unless it
  // is no error or the same object.
  void TakeContextError(IDatabaseContextFace* context) noexcept;
  // The numbered variables of the running code's database context, as the
  // machine reads and writes them in the call's context: the address of
  // the variable (0 when the context has none of the number), and the
  // rules applied once the machine has written it.
  uintptr_t Query(uintptr_t number) noexcept override;
  void Action(uintptr_t number, uintptr_t) noexcept override;
  CRefString& LinkText(uint32_t index) noexcept override { return m_linkTexts[index & 3]; }

 private:
  CDatabaseComponent() noexcept = default;
  // The database context of the current call's execution context.
  CDatabaseContext* pCallContext() noexcept;
  CRefString m_linkTexts[4];
};
