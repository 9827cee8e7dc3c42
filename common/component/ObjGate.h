#pragma once
#include <cstdint>

#include "platform/Modules.h"

class CTypedValue;
class CXError;
class IComponentManager;
class ILanguageObject;

// The control library's gate object ("ObjGate", class 18 of component 1) as
// its callers see it: the version handshake, the creation of language
// objects and the property access to them. The control library's gate
// implements this interface, so the operations keep one fixed order on both
// sides of the library boundary.
class IObjGate {
 public:
  virtual void Destroy() noexcept = 0;                                                        // 0
  // 1: a language object of a control type into an empty out slot.
  virtual bool bCreateObject(uint32_t controlType, ILanguageObject** out) noexcept = 0;
  // 2: the object's companion, with a reference.
  virtual void* pGetObjectCompanion(ILanguageObject* object) noexcept = 0;
  // 3, 4: property access without checks or errors.
  virtual void SetPropertyValue(ILanguageObject* object, uint32_t id, CTypedValue* value) noexcept = 0;
  virtual CTypedValue* GetPropertyValue(CTypedValue* out, ILanguageObject* object, uint32_t id) noexcept = 0;
  // 5: the control library's version text.
  virtual const char16_t* pszGetVersion() noexcept = 0;
  // 6: true when the control library accepts this caller's version.
  virtual bool bIsModuleVersionAccepted(const char16_t* module, const char16_t* version) noexcept = 0;
  // 7: stores the component manager when none is stored yet.
  virtual void SetComponentManager(IComponentManager* manager) noexcept = 0;
  // 8: closes the application object.
  virtual uintptr_t CloseApplication() noexcept = 0;
  // 9: the gate's version into the first 18 characters of versions, the
  // oldest version it accepts from that caller into the next 18.
  virtual void GetVersionInfo(const char16_t* module, char16_t* versions) noexcept = 0;
  // 10, 11: property access with full error reporting; true on success.
  virtual bool bSetProperty(ILanguageObject* object, uint32_t id, CTypedValue* value, CXError* error) noexcept = 0;
  virtual bool bGetProperty(ILanguageObject* object, uint32_t id, CTypedValue* out, CXError* error) noexcept = 0;
  // 12: an object by name, under a parent or among the open windows.
  virtual ILanguageObject* pFindObject(const char16_t* name, ILanguageObject* parent) noexcept = 0;
  // 13: the language object of an existing field.
  virtual bool bCreateObjectWith(uint32_t controlType, ILanguageObject** out, void* field) noexcept = 0;
  virtual bool bIsPropertyAvailableRestricted(uint32_t type, uint32_t id, bool read, bool secondClass) noexcept = 0;  // 14
  virtual uint32_t nPropertyCount() noexcept = 0;                                             // 15
  virtual const char16_t* pszPropertyNameFE(uint32_t id, bool french) noexcept = 0;           // 16
  virtual void* Reserved17() noexcept = 0;                                                    // 17
  virtual uintptr_t Reserved18(uintptr_t first) noexcept = 0;                                 // 18
  virtual uintptr_t Reserved19(uintptr_t first) noexcept = 0;                                 // 19
  virtual uintptr_t Reserved20(uintptr_t first) noexcept = 0;                                 // 20
  virtual void* pGetDrawingTarget() noexcept = 0;                                             // 21
  virtual void* Reserved22() noexcept = 0;                                                    // 22
  virtual void* pGetWindowCompanion(uint32_t window) noexcept = 0;                            // 23
  virtual bool bCopyPropertyName(uint32_t id, uint32_t productLanguage, char16_t* buffer, uint32_t length) noexcept = 0;  // 24
  virtual uint32_t nGetReferenceCount(ILanguageObject* object) noexcept = 0;                  // 25
  virtual bool bIsPropertyAvailable(uint32_t type, uint32_t id, bool read, bool secondClass, bool restricted) noexcept = 0;  // 26
  // 27: the companion of the object's sub-element at a 1-based position
  // (a tab's page, a check box's option, a column's cell), with a
  // reference; null with the object's own error when there is none.
  virtual void* pGetElementCompanion(ILanguageObject*, int32_t, CXError*) noexcept { return nullptr; }
  // 28: true while the handle is a live companion the library handed out.
  virtual bool bIsCompanion(const void*) noexcept { return false; }

 protected:
  ~IObjGate() = default;
};

constexpr uint32_t kControlsComponent = 1;
constexpr uint32_t kClassObjGate = 18;
constexpr uint32_t kDescribeTextLength = 18;
// Messages of the virtual machine's table.
constexpr uint32_t kMsgCallerRefusedByControls = 28117;
constexpr uint32_t kMsgControlsTooOld = 28567;

// Takes one use of the gate: the first use creates it through the manager
// and runs the handshake; later ones answer whether a gate is bound. Each
// use is given back with ReleaseObjGateUse.
bool bInitObjGate(IComponentManager* manager, CXError* error) noexcept;
// The version handshake; on refusal the error (when given) receives message
// 28117 or 28567 of the virtual machine at level 3.
bool bCheckControlsGate(IComponentManager* manager, CXError* error, platform::ModuleHandle controlsModule) noexcept;
// The bound gate, null before a successful bInitObjGate.
IObjGate* BoundObjGate() noexcept;
// Deletes the bound gate and forgets the binding (library end).
void ReleaseObjGate() noexcept;
// Gives back one use bInitObjGate counted; the last one deletes the gate.
void ReleaseObjGateUse() noexcept;
