/*
 * Declares the concrete class behind the IObjGate interface, through which other modules reach the
 * control library. An instance comes from pCreate and is given back through Destroy. In between,
 * callers pass language objects and numeric property ids, and each call stands alone, because
 * nothing is remembered in the instance.
 */
#pragma once
// CLanguageProxy: the control library's gate "ObjGate" (class 18). The
// virtual machine and the other components create language objects, read
// and write their properties by id with full error reporting, ask which
// control types offer a property, and check each other's versions through
// it. It holds no state; its 27 operations keep the order of IObjGate.
#include <cstdint>

#include "common/component/ObjGate.h"
#include "controls/objectmodel/language/SharedDefaults.h"

// The position of each operation in the virtual table comes from IObjGate, not from the order of
// the lines here. A signature that no longer matches the interface fails to compile because of
// override.
class CLanguageProxy final : public IObjGate {
 public:
  // Returns null when memory runs out.
  static CLanguageProxy* pCreate() noexcept;

  void Destroy() noexcept override;                                                              // 0
  bool bCreateObject(uint32_t controlType, ILanguageObject** out) noexcept override;             // 1
  void* pGetObjectCompanion(ILanguageObject* object) noexcept override;                          // 2
  // Leaves the value empty on return and reports no error; operation 10 is the one with an error
  // object.
  void SetPropertyValue(ILanguageObject* object, uint32_t id, CTypedValue* value) noexcept override;  // 3
  CTypedValue* GetPropertyValue(CTypedValue* out, ILanguageObject* object, uint32_t id) noexcept override;  // 4
  const char16_t* pszGetVersion() noexcept override;                                             // 5
  bool bIsModuleVersionAccepted(const char16_t* module, const char16_t* version) noexcept override;  // 6
  void SetComponentManager(IComponentManager* manager) noexcept override;                        // 7
  uintptr_t CloseApplication() noexcept override;                                                // 8
  // The buffer must have room for two halves of kVersionInfoHalf characters each.
  void GetVersionInfo(const char16_t* module, char16_t* versions) noexcept override;             // 9
  bool bSetProperty(ILanguageObject* object, uint32_t id, CTypedValue* value, CXError* error) noexcept override;  // 10
  bool bGetProperty(ILanguageObject* object, uint32_t id, CTypedValue* out, CXError* error) noexcept override;    // 11
  ILanguageObject* pFindObject(const char16_t* name, ILanguageObject* parent) noexcept override;  // 12
  bool bCreateObjectWith(uint32_t controlType, ILanguageObject** out, void* field) noexcept override;  // 13
  bool bIsPropertyAvailableRestricted(uint32_t type, uint32_t id, bool read, bool secondClass) noexcept override;  // 14
  uint32_t nPropertyCount() noexcept override;                                                   // 15
  // The next call on the same thread overwrites the returned text; operation 24 copies into the
  // caller's buffer instead.
  const char16_t* pszPropertyNameFE(uint32_t id, bool french) noexcept override;                 // 16
  void* Reserved17() noexcept override { return nullptr; }                                       // 17
  uintptr_t Reserved18(uintptr_t first) noexcept override { return nReturnArgument(first); }  // 18
  uintptr_t Reserved19(uintptr_t first) noexcept override { return nReturnArgument(first); }  // 19
  uintptr_t Reserved20(uintptr_t first) noexcept override { return nReturnArgument(first); }  // 20
  void* pGetDrawingTarget() noexcept override;                                                   // 21
  void* Reserved22() noexcept override { return nullptr; }                                       // 22
  void* pGetWindowCompanion(uint32_t window) noexcept override;                                  // 23
  // A name too long for the buffer is cut and still counts as success; false means no buffer, no
  // such name or a failure.
  bool bCopyPropertyName(uint32_t id, uint32_t productLanguage, char16_t* buffer, uint32_t length) noexcept override;  // 24
  uint32_t nGetReferenceCount(ILanguageObject* object) noexcept override;                        // 25
  bool bIsPropertyAvailable(uint32_t type, uint32_t id, bool read, bool secondClass, bool restricted) noexcept override;  // 26
  // The element itself is released before the return, so the caller holds only the companion.
  void* pGetElementCompanion(ILanguageObject* object, int32_t number, CXError* error) noexcept override;  // 27
  bool bIsCompanion(const void* handle) noexcept override;                                         // 28

 private:
  // Private together with the destructor, so an instance cannot be placed on the stack or deleted
  // from outside, which Destroy's delete this relies on.
  CLanguageProxy() noexcept = default;
  ~CLanguageProxy() = default;
};

// The gate's version text and the fixed width of each half of the version
// information (operation 9).
inline constexpr uint32_t kVersionInfoHalf = 18;
