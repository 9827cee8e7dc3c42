#pragma once
// CObjectBaseDefaults: the answers of the shared object model's interface
// that are the same for every object this library makes (the object is its
// own view in every self slot, the optional queries find nothing, slot 21
// is not implemented, slot 29 releases it). Derived objects give the slots
// that say what they are: element, owner, type, outer object, copy.
#include <cstdint>

#include "vm/types/variablemodel/IVariable.h"

class CObjectBaseDefaults : public IObjectBase {
 public:
  int32_t nObjectQuery3() noexcept override { return 1; }
  IObjectBase* pObjectSelf4() noexcept override { return this; }
  IObjectBase* pObjectSelf5() noexcept override { return this; }
  int32_t nObjectQuery6() noexcept override { return 12; }
  IObjectBase* pObjectSelf12() noexcept override { return this; }
  void* pOuterQuery13(const void*) noexcept override { return nullptr; }
  void* pOuterQuery14(const void*) noexcept override { return nullptr; }
  void* pOuterQuery15(const void*) noexcept override { return nullptr; }
  void* pOuterQuery16(const void*) noexcept override { return nullptr; }
  void* pObjectQuery17() noexcept override { return nullptr; }
  void* pObjectQuery18() noexcept override { return nullptr; }
  void* pObjectQuery19() noexcept override { return nullptr; }
  void* pObjectQuery20() noexcept override { return nullptr; }
  uint32_t nNotImplemented21() noexcept override { return 0x80000003u; }
  IObjectBase* pObjectSelf22() noexcept override { return this; }
  void* pObjectQuery23() noexcept override { return nullptr; }
  void* pObjectQuery24() noexcept override { return nullptr; }
  // 26, 27: the automation object belongs to the automation bridge, which
  // this library does not hold: none.
  void* pGetAutomationObject() noexcept override { return nullptr; }
  void* pGetAutomationObject2() noexcept override { return nullptr; }
  void* pObjectQuery28() noexcept override { return nullptr; }
  int32_t nCallOwnSlot1() noexcept override { return Release(); }

 protected:
  ~CObjectBaseDefaults() = default;
};
