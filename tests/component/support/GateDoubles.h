/*
 * Stands in for the control library's gate and for the component manager that delivers it, so that
 * code using them can be tested alone. FakeManager hands out the FakeGate a test assigns to it;
 * the gate records the handshake and passes property, lookup and companion calls to functions the
 * test may set. Neither class owns the pointers put into it, so the test keeps those objects
 * alive.
 */
#pragma once
#include <functional>
#include <string>

#include "common/component/ComponentManager.h"
#include "common/component/ObjGate.h"
#include "common/errors/CXError.h"

// A control library gate whose handshake answers are set by the test; its
// property access is forwarded to the test's functions, with the caller's
// error.
class FakeGate final : public IObjGate {
 public:
  // Only counts: a test holds the gate as an ordinary member and still reads its fields after the
  // deletion.
  void Destroy() noexcept override { ++deletes; }
  // out is written on failure too, so the caller finds null there together with false.
  bool bCreateObject(uint32_t, ILanguageObject** out) noexcept override {
    *out = created;
    return created != nullptr;
  }
  void* pGetObjectCompanion(ILanguageObject* object) noexcept override {
    // A companionOf that is set decides alone, even when it answers null; companion counts only
    // without it.
    return companionOf ? companionOf(object) : companion;
  }
  // Plain writes are dropped; a test sees writes through bSetProperty and its set function.
  void SetPropertyValue(ILanguageObject*, uint32_t, CTypedValue*) noexcept override {}
  CTypedValue* GetPropertyValue(CTypedValue* out, ILanguageObject* object, uint32_t property) noexcept override {
    // Without a value function, out goes back holding what the caller had in it.
    if (value) value(object, property, out);
    return out;
  }
  // The pointer leads into the version string, so it holds only until a test assigns another
  // version.
  const char16_t* pszGetVersion() noexcept override { return version.c_str(); }
  bool bIsModuleVersionAccepted(const char16_t* callerFile, const char16_t* callerVersion) noexcept override {
    // The texts are copied, so a test can compare them after the caller's buffers are gone.
    askedCaller = callerFile;
    askedVersion = callerVersion;
    return accepts;
  }
  void SetComponentManager(IComponentManager* manager) noexcept override { boundManager = manager; }
  uintptr_t CloseApplication() noexcept override { return 0; }
  // versions has two slots of kDescribeTextLength units, the gate's version and then the oldest
  // caller it accepts. copy() adds no closing zero, so the caller must pass a zeroed buffer; the
  // cut leaves the last unit of each slot untouched.
  void GetVersionInfo(const char16_t*, char16_t* versions) noexcept override {
    version.copy(versions, kDescribeTextLength - 1);
    oldestAccepted.copy(versions + kDescribeTextLength, kDescribeTextLength - 1);
  }
  bool bSetProperty(ILanguageObject* object, uint32_t property, CTypedValue* value, CXError* error) noexcept override {
    // The test of set comes first because calling an empty std::function throws, which would end
    // the program inside a noexcept method.
    return set && set(object, property, *value, error);
  }
  // A refused read without an error of its own reports the property's number.
  bool bGetProperty(ILanguageObject* object, uint32_t property, CTypedValue* value, CXError* error) noexcept override {
    if (get && get(object, property, value, error)) return true;
    // An error set by the get function is kept. With no get function, reading property 7 gives
    // false and nCode 7.
    if (error && !error->bIsError()) {
      error->nLevel = kErrorLevelError;
      error->nCode = static_cast<int32_t>(property);
    }
    return false;
  }
  ILanguageObject* pFindObject(const char16_t* name, ILanguageObject* parent) noexcept override {
    return find ? find(name, parent) : nullptr;
  }
  bool bCreateObjectWith(uint32_t, ILanguageObject**, void*) noexcept override { return false; }
  bool bIsPropertyAvailableRestricted(uint32_t, uint32_t, bool, bool) noexcept override { return false; }
  uint32_t nPropertyCount() noexcept override { return 0; }
  const char16_t* pszPropertyNameFE(uint32_t, bool) noexcept override { return nullptr; }
  void* Reserved17() noexcept override { return nullptr; }
  uintptr_t Reserved18(uintptr_t first) noexcept override { return first; }
  uintptr_t Reserved19(uintptr_t first) noexcept override { return first; }
  uintptr_t Reserved20(uintptr_t first) noexcept override { return first; }
  void* pGetDrawingTarget() noexcept override { return nullptr; }
  void* Reserved22() noexcept override { return nullptr; }
  void* pGetWindowCompanion(uint32_t) noexcept override { return nullptr; }
  bool bCopyPropertyName(uint32_t, uint32_t, char16_t*, uint32_t) noexcept override { return false; }
  uint32_t nGetReferenceCount(ILanguageObject*) noexcept override { return 0; }
  bool bIsPropertyAvailable(uint32_t, uint32_t, bool, bool, bool) noexcept override { return false; }

  // These defaults pass the handshake, so a test changes only the answer it wants refused.
  std::u16string version = u"20.0.250.12";
  std::u16string oldestAccepted = u"10.00Ak";
  bool accepts = true;
  std::u16string askedCaller, askedVersion;
  IComponentManager* boundManager = nullptr;
  int deletes = 0;
  ILanguageObject* created = nullptr;  // what every creation gives (none: it fails)
  void* companion = nullptr;           // the companion of any object
  std::function<bool(ILanguageObject*, uint32_t, CTypedValue*, CXError*)> get;
  std::function<bool(ILanguageObject*, uint32_t, const CTypedValue&, CXError*)> set;
  std::function<void(ILanguageObject*, uint32_t, CTypedValue*)> value;  // the plain property read
  std::function<ILanguageObject*(const char16_t*, ILanguageObject*)> find;
  std::function<void*(ILanguageObject*)> companionOf;  // instead of the one companion
};

// A component manager that hands out one gate.
class FakeManager final : public IComponentManager {
 public:
  using IComponentManager::pclCreateObject;
  // The using-declaration above keeps any other pclCreateObject overloads of the base visible,
  // which this override would hide.
  void* pclCreateObject(uint32_t classId, uint32_t componentNumber, const char16_t* name,
                      CXError* error) noexcept override {
    ++creates;
    askedClass = classId;
    askedComponent = componentNumber;
    askedName = name;
    // A missing gate counts as a failed creation: the error gets its level but no message, and a
    // null error is accepted.
    if (!gate && error) error->nLevel = kErrorLevelError;
    // The caller gets a void*, so the pointer has to be turned into the interface type first; the
    // base's address need not equal that of the FakeGate.
    return static_cast<IObjGate*>(gate);
  }
  platform::ModuleHandle hGetModule(uint32_t, CXError*) noexcept override { return nullptr; }

  FakeGate* gate = nullptr;
  int creates = 0;
  uint32_t askedClass = 0, askedComponent = 0;
  std::u16string askedName;
};
