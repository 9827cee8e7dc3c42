#pragma once
#include <functional>
#include <string>

#include "common/component/ComponentManager.h"
#include "common/component/ObjGate.h"
#include "common/errors/CXError.h"

// A control library gate whose handshake answers are set by the test; its
// property access and list content are forwarded to the test's functions.
class FakeGate final : public IObjGate {
 public:
  void Delete() noexcept override { ++deletes; }
  const char16_t* pszVersion() noexcept override { return version.c_str(); }
  bool bAcceptCaller(const char16_t* callerFile, const char16_t* callerVersion) noexcept override {
    askedCaller = callerFile;
    askedVersion = callerVersion;
    return accepts;
  }
  void BindManager(IComponentManager* manager) noexcept override { boundManager = manager; }
  void* pApplication() noexcept override { return nullptr; }
  void Describe(const char16_t*, char16_t* versions) noexcept override {
    version.copy(versions, kDescribeTextLength - 1);
    oldestAccepted.copy(versions + kDescribeTextLength, kDescribeTextLength - 1);
  }
  bool bGetProperty(uintptr_t control, uint32_t property, CTypedValue* value, CXError* error) noexcept override {
    if (get && get(control, property, value)) return true;
    if (error) {
      error->nLevel = kErrorLevelError;
      error->nCode = static_cast<int32_t>(property);
    }
    return false;
  }
  bool bSetProperty(uintptr_t control, uint32_t property, const CTypedValue* value, CXError*) noexcept override {
    return set && set(control, property, *value);
  }
  IListContent* pListContent(IControlObject*) noexcept override { return list; }

  std::u16string version = u"20.0.250.12";
  std::u16string oldestAccepted = u"10.00Ak";
  bool accepts = true;
  std::u16string askedCaller, askedVersion;
  IComponentManager* boundManager = nullptr;
  int deletes = 0;
  std::function<bool(uintptr_t, uint32_t, CTypedValue*)> get;
  std::function<bool(uintptr_t, uint32_t, const CTypedValue&)> set;
  IListContent* list = nullptr;
};

// A component manager that hands out one gate.
class FakeManager final : public IComponentManager {
 public:
  using IComponentManager::pclCreateObject;
  void* pclCreateObject(uint32_t classId, uint32_t componentNumber, const char16_t* name,
                      CXError* error) noexcept override {
    ++creates;
    askedClass = classId;
    askedComponent = componentNumber;
    askedName = name;
    if (!gate && error) error->nLevel = kErrorLevelError;
    return static_cast<IObjGate*>(gate);
  }
  platform::ModuleHandle hGetModule(uint32_t, CXError*) noexcept override { return nullptr; }

  FakeGate* gate = nullptr;
  int creates = 0;
  uint32_t askedClass = 0, askedComponent = 0;
  std::u16string askedName;
};
