#pragma once
// CLanguageProxy: the control library's gate "ObjGate" (class 18). The
// virtual machine and the other components create language objects, read
// and write their properties by id with full error reporting, ask which
// control types offer a property, and check each other's versions through
// it. It holds no state; its 27 operations keep this fixed order.
#include <cstdint>

class CTypedValue;
class CXError;
class IComponentManager;
class ILanguageObject;

class CLanguageProxy final {
 public:
  static CLanguageProxy* pCreate() noexcept;

  virtual void Destroy() noexcept;                                                              // 0
  virtual bool bCreateObject(uint32_t controlType, ILanguageObject** out) noexcept;             // 1
  virtual void* pGetObjectCompanion(ILanguageObject* object) noexcept;                          // 2
  virtual void SetPropertyValue(ILanguageObject* object, uint32_t id, CTypedValue* value) noexcept;  // 3
  virtual CTypedValue* GetPropertyValue(CTypedValue* out, ILanguageObject* object, uint32_t id) noexcept;  // 4
  virtual const char16_t* pszGetVersion() noexcept;                                             // 5
  virtual bool bIsModuleVersionAccepted(const char16_t* module, const char16_t* version) noexcept;  // 6
  virtual void SetComponentManager(IComponentManager* manager) noexcept;                        // 7
  virtual uintptr_t CloseApplication() noexcept;                                                // 8
  virtual void GetVersionInfo(const char16_t* module, char16_t* versions) noexcept;             // 9
  virtual bool bSetProperty(ILanguageObject* object, uint32_t id, CTypedValue* value, CXError* error) noexcept;  // 10
  virtual bool bGetProperty(ILanguageObject* object, uint32_t id, CTypedValue* out, CXError* error) noexcept;    // 11
  virtual ILanguageObject* pFindObject(const char16_t* name, ILanguageObject* parent) noexcept;  // 12
  virtual bool bCreateObjectWith(uint32_t controlType, ILanguageObject** out, void* field) noexcept;  // 13
  virtual bool bIsPropertyAvailableRestricted(uint32_t type, uint32_t id, bool read, bool secondClass) noexcept;  // 14
  virtual uint32_t nPropertyCount() noexcept;                                                   // 15
  virtual const char16_t* pszPropertyNameFE(uint32_t id, bool french) noexcept;                 // 16
  virtual void* Reserved17() noexcept { return nullptr; }                                       // 17
  virtual uintptr_t Reserved18(uintptr_t first) noexcept { return first; }                      // 18
  virtual uintptr_t Reserved19(uintptr_t first) noexcept { return first; }                      // 19
  virtual uintptr_t Reserved20(uintptr_t first) noexcept { return first; }                      // 20
  virtual void* pGetDrawingTarget() noexcept;                                                   // 21
  virtual void* Reserved22() noexcept { return nullptr; }                                       // 22
  virtual void* pGetWindowCompanion(uint32_t window) noexcept;                                  // 23
  virtual bool bCopyPropertyName(uint32_t id, uint32_t productLanguage, char16_t* buffer, uint32_t length) noexcept;  // 24
  virtual uint32_t nGetReferenceCount(ILanguageObject* object) noexcept;                        // 25
  virtual bool bIsPropertyAvailable(uint32_t type, uint32_t id, bool read, bool secondClass, bool restricted) noexcept;  // 26

 private:
  CLanguageProxy() noexcept = default;
  ~CLanguageProxy() = default;
};

// The gate's version text and the fixed width of each half of the version
// information (operation 9).
inline constexpr uint32_t kVersionInfoHalf = 18;
