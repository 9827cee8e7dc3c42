#pragma once
#include <cstdint>

#include "platform/Modules.h"

class CTypedValue;
class CXError;
class IComponentManager;
class IControlObject;
class IListContent;

// The control library's gate object ("ObjGate", class 18 of component 1): the
// version handshake with its callers and the property access to its controls.
// Operations keep the gate's fixed order.
class IObjGate {
 public:
  virtual void Delete() noexcept = 0;  // 0
  virtual void Slot1() noexcept {}
  virtual void Slot2() noexcept {}
  virtual void Slot3() noexcept {}
  virtual void Slot4() noexcept {}
  // 5: the control library's version text.
  virtual const char16_t* pszVersion() noexcept = 0;
  // 6: true when the control library accepts this caller's version.
  virtual bool bAcceptCaller(const char16_t* callerFile, const char16_t* callerVersion) noexcept = 0;
  // 7: stores the component manager when none is stored yet.
  virtual void BindManager(IComponentManager* manager) noexcept = 0;
  // 8
  virtual void* pApplication() noexcept = 0;
  // 9: the gate's version into the first 18 characters of versions, the
  // oldest version it accepts from that caller into the next 18.
  virtual void Describe(const char16_t* callerFile, char16_t* versions) noexcept = 0;
  // 10, 11: property access of a control by its handle; true on success.
  virtual bool bGetProperty(uintptr_t control, uint32_t property, CTypedValue* value, CXError* error) noexcept = 0;
  virtual bool bSetProperty(uintptr_t control, uint32_t property, const CTypedValue* value,
                            CXError* error) noexcept = 0;
  // 12: the list-content interface of a row-showing control (the table kind
  // answers through its table interface); null for other controls.
  virtual IListContent* pListContent(IControlObject* control) noexcept = 0;

 protected:
  ~IObjGate() = default;
};

constexpr uint32_t kControlsComponent = 1;
constexpr uint32_t kClassObjGate = 18;
constexpr uint32_t kDescribeTextLength = 18;
// Messages of the virtual machine's table.
constexpr uint32_t kMsgCallerRefusedByControls = 28117;
constexpr uint32_t kMsgControlsTooOld = 28567;

// Binds the gate once per library: the first call creates it through the
// manager and runs the handshake; later calls answer whether a gate is bound.
bool bInitObjGate(IComponentManager* manager, CXError* error) noexcept;
// The version handshake; on refusal the error (when given) receives message
// 28117 or 28567 of the virtual machine at level 3.
bool bCheckControlsGate(IComponentManager* manager, CXError* error, platform::ModuleHandle controlsModule) noexcept;
// The bound gate, null before a successful bInitObjGate.
IObjGate* BoundObjGate() noexcept;
// Deletes the bound gate and forgets the binding (library end).
void ReleaseObjGate() noexcept;
