#pragma once
// A stand-in for the control library: targets that keep their properties
// in a map and count their references and reads, and the library's gate,
// bound, that reaches them through their identity.
#include <map>
#include <string>
#include <vector>

#include "common/component/ObjGate.h"
#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "tests/component/support/GateDoubles.h"
#include "vm/types/state/StackEntry.h"
#include "vm/builtins/propertynodes/LanguageTarget.h"
#include "vm/types/variablemodel/IVariable.h"
#include "vm/types/variablemodel/VariableErrors.h"

constexpr uint32_t kErrFakeRefused = 1056;

// A counted interface such as a control's automation object.
struct CountedInterface final : IValueInterface {
  int32_t AddRef() noexcept override { return ++refs; }
  int32_t Release() noexcept override { return --refs; }
  int32_t refs = 1;
};

class FakeTarget final : public ILanguageTarget {
 public:
  FakeTarget(std::u16string name, int32_t family, uint32_t controlType)
      : name(std::move(name)), family(family), controlType(controlType) {}

  void AddRef() noexcept override { ++refs; }
  void Release() noexcept override { --refs; }
  const char16_t* pszGetName() noexcept override { return name.c_str(); }
  int32_t nGetFamily(int32_t* pnArgument) noexcept override {
    *pnArgument = 0;
    return family;
  }
  uint32_t nGetControlType() noexcept override { return controlType; }
  ILanguageTarget* pChildAt(int32_t nPosition) noexcept override {
    return Give(nPosition >= 1 && size_t(nPosition) <= children.size() ? children[nPosition - 1] : nullptr);
  }
  ILanguageTarget* pChildNamed(const char16_t* pszName, uint32_t nFlags) noexcept override {
    namedFlags.push_back(nFlags);
    if (nFlags != namedFlag) return nullptr;
    for (FakeTarget* pChild : children)
      if (pChild->name == pszName) return Give(pChild);
    return nullptr;
  }
  ILanguageTarget* pChildByValue(const CTypedValue& value) noexcept override {
    int32_t n = 0;
    value.nGetInt32(&n);
    return pChildAt(n);
  }
  int32_t nGetIndexKind() noexcept override { return indexKind; }
  ILanguageTarget* pSecondChildAt(int32_t nPosition, IVariable** ppElement) noexcept override {
    *ppElement = nullptr;
    if (nPosition < 1 || size_t(nPosition) > secondChildren.size()) return nullptr;
    if (secondElement && nPosition == 1) {
      secondElement->AddRef();
      *ppElement = secondElement;
      return nullptr;
    }
    return Give(secondChildren[nPosition - 1]);
  }
  void* pGetIdentity() noexcept override { return this; }
  CExecContext* pGetExecContext() noexcept override { return context; }
  bool bReadOwnProperty(int32_t nId, CTypedValue* pOut, CXError* pError) noexcept override {
    ++reads;
    auto it = properties.find(nId);
    if (it == properties.end()) {
      SetVmError(pError, kErrFakeRefused, nId);
      return false;
    }
    *pOut = it->second;
    return true;
  }
  bool bWriteOwnProperty(int32_t nId, const CTypedValue& value, CXError* pError) noexcept override {
    if (readOnly) {
      SetVmError(pError, kErrFakeRefused, nId);
      return false;
    }
    properties[nId] = value;
    writtenTypes.push_back(value.nLowType());
    return true;
  }
  bool bReadPropertyInto(int32_t nId, CStackEntry* pSink, CXError* pError) noexcept override {
    if (valueObject && nId == valueObjectId) {
      valueObject->AddRef();
      pSink->SetRaw(kSlotValueObject, &valueObject, sizeof valueObject, 1);
      return true;
    }
    CTypedValue value;
    return bReadOwnProperty(nId, &value, pError) && pSink->bFromTypedValue(value, pError);
  }
  uint32_t nGetAssignType(int32_t) noexcept override { return assignType; }
  ISeriesTarget* pGetSeries() noexcept override {
    if (series) series->AddRef();
    return series;
  }
  IValueInterface* pGetAutomationObject() noexcept override {
    if (automation) automation->AddRef();
    return automation;
  }
  IElement* pGetDescription() noexcept override { return description; }
  void EnumerateChildren(IChildVisitor& visitor) noexcept override { Enumerate(enumerated, visitor); }
  // Records the call; a method that does not answer fails with an error.
  bool bCallOwnMethod(int32_t nMethod, CSlotAccessor* pArguments, CXError* pError) noexcept override {
    ++methodCalls;
    calledMethod = nMethod;
    calledArguments = pArguments;
    calledError = pError;
    if (!methodAnswers) SetVmError(pError, kErrFakeRefused, nMethod);
    return methodAnswers;
  }

  // A child an enumeration hands out, through its second entry when asked.
  struct SListed {
    SEnumeratedChild child;
    bool bSecondEntry;
  };
  static void Enumerate(const std::vector<SListed>& listed, IChildVisitor& visitor) {
    for (const SListed& entry : listed) {
      if (entry.bSecondEntry) {
        visitor.OnOtherChild(entry.child);
      } else {
        visitor.OnChild(entry.child);
      }
    }
  }

  void SetInt(int32_t nId, int32_t n) { properties[nId].SetInt32(n); }
  void SetText(int32_t nId, const char16_t* psz) { properties[nId].SetString(psz); }
  int32_t Int(int32_t nId) {
    int32_t n = -999;
    properties[nId].nGetInt32(&n);
    return n;
  }

  std::u16string name;
  int32_t family;
  uint32_t controlType;
  int32_t refs = 1;
  int32_t reads = 0;
  int32_t indexKind = 1;
  // The children of the second child interface; the first position gives
  // secondElement itself when set.
  std::vector<FakeTarget*> secondChildren;
  IVariable* secondElement = nullptr;
  // The property read as this element (one reference each read).
  IVariable* valueObject = nullptr;
  int32_t valueObjectId = -1;
  uint32_t namedFlag = 0;  // the flag under which children are found by name
  uint32_t assignType = 0;
  bool readOnly = false;
  IValueInterface* automation = nullptr;
  ISeriesTarget* series = nullptr;
  IElement* description = nullptr;  // handed out as it is, never used
  CExecContext* context = nullptr;   // whose chain the commands take (none: carried out at once)
  std::map<int32_t, CTypedValue> properties;
  std::vector<FakeTarget*> children;
  std::vector<SListed> enumerated;
  std::vector<uint32_t> namedFlags;
  std::vector<uint8_t> writtenTypes;
  bool methodAnswers = true;
  int32_t methodCalls = 0;
  int32_t calledMethod = -1;
  CSlotAccessor* calledArguments = nullptr;
  CXError* calledError = nullptr;

 private:
  ILanguageTarget* Give(FakeTarget* pChild) {
    if (pChild) pChild->AddRef();
    return pChild;
  }
};

// The control library's gate, bound for the double's life: it reads and
// writes the target its object names, and counts the calls.
class BoundFakeGate {
 public:
  BoundFakeGate() {
    gate.get = [this](ILanguageObject* object, uint32_t nId, CTypedValue* pOut, CXError* pError) {
      ++calls;
      return Target(object)->bReadOwnProperty(int32_t(nId), pOut, pError);
    };
    gate.set = [this](ILanguageObject* object, uint32_t nId, const CTypedValue& value, CXError* pError) {
      ++calls;
      return Target(object)->bWriteOwnProperty(int32_t(nId), value, pError);
    };
    manager.gate = &gate;
    bound = bInitObjGate(&manager, nullptr);
  }
  ~BoundFakeGate() { Unbind(); }
  BoundFakeGate(const BoundFakeGate&) = delete;
  BoundFakeGate& operator=(const BoundFakeGate&) = delete;

  // Gives the binding back: the control library is gone.
  void Unbind() {
    if (bound) ReleaseObjGateUse();
    bound = false;
  }

  int32_t calls = 0;

 private:
  static FakeTarget* Target(ILanguageObject* object) { return static_cast<FakeTarget*>(static_cast<void*>(object)); }

  FakeGate gate;
  FakeManager manager;
  bool bound = false;
};
