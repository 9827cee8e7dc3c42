#pragma once
// CComComponent: the communication component's object (class 60), the
// library object the machine keeps for component 10 and the object every
// language function of the component is called with. It owns the
// component's long-lived state: the built-in variables (mail, SMS and
// Pocket Outlook records, the HTTP clients' settings), the handle registry,
// the named HTTP forms, the parts' state and the gates it obtains from other
// components.
#include <cstdint>

#include "common/component/ComponentBase.h"
#include "communication/component/object/ComRecords.h"
#include "communication/component/object/ComponentParts.h"
#include "communication/component/object/HandleRegistry.h"
#include "communication/component/object/NamedForms.h"

class CXError;

namespace com {

class CComComponent final : public CComponentBase {
 public:
  // A new object (null when memory runs out), owned by the creating thread.
  static CComponentBase* pCreate() noexcept;

  uint32_t Reserved11() noexcept override { return 809; }
  uintptr_t nInfo(uint32_t query, uint32_t index) noexcept override;
  void Destroy(uint32_t flags) noexcept override;
  bool OnInit(uintptr_t a, uintptr_t b) noexcept override;
  void OnTerm(uintptr_t a, uintptr_t b) noexcept override;
  // The address of the variable of an id (null: none); the rules applied
  // after the machine wrote one.
  uintptr_t Query(uintptr_t id) noexcept override;
  void Action(uintptr_t id, uintptr_t) noexcept override;

  void* pVariableAddress(uint32_t id) noexcept;

  // The syntax check of an e-mail address: 0 when the whole address
  // matches the pattern of the mode (0 or 1), 1 when it does not; another
  // mode records error 101400 and gives 3.
  int32_t nCheckEmailAddress(const char16_t* address, int32_t mode) noexcept;

  // The XML component's manager, obtained on first use (the request is
  // made again after a failure); null when it cannot be had.
  void* pXmlManager(CXError* error) noexcept;

  CHandleRegistry* pHandles() noexcept { return m_handles; }
  CNamedForms& forms() noexcept { return m_forms; }
  SSmsRecord sms;
  SMailRecord mail;
  SContactRecord contact;
  SListRecord distributionList;
  SAppointmentRecord appointment;
  STaskRecord task;
  SClientSettings clients[4];  // 0 the HTTP client, 1-3 the SOAP clients
  // The state each registered part keeps for this object.
  void* partState[kPartKindCount] = {};
  // The messaging component's context, obtained by the messaging part.
  void* messagingContext = nullptr;
  bool initialised() const noexcept { return m_initialised; }

 private:
  CComComponent() noexcept;
  ~CComComponent();
  void StopParts(bool lastObject) noexcept;

  CHandleRegistry* m_handles = nullptr;
  CNamedForms m_forms;
  void* m_xmlManager = nullptr;
  bool m_initialised = false;
};

// The component object most recently initialised (null when none is).
CComComponent* pCurrentComponent() noexcept;
// Initialised component objects.
int32_t nComponentObjects() noexcept;

}  // namespace com
