#pragma once
// CComObjectInstance: an instance of the machine's language type
// "COMObjet", an interface pointer and whether the instance owns one
// reference on it. An owned interface is released when the instance is
// reset, assigned another one or destroyed; assigning one instance to
// another shares the source's interface (with a reference of its own when
// the source owns it).
#include <cstdint>

#include "common/encoding/Guid.h"
#include "vm/variables/signals/VmTypeInstance.h"

extern const SVmTypeInfo kComObjectType;  // "COMObjet"

// Every interface begins with a table whose first three operations take
// the interface itself first: the query of another interface, then the
// reference count's increment and decrement.
struct SComInterface;
struct SComInterfaceTable {
  int32_t (*pfnQueryInterface)(SComInterface* pSelf, const KGuid* pInterfaceId, void** ppOut);
  uint32_t (*pfnAddRef)(SComInterface* pSelf);
  uint32_t (*pfnRelease)(SComInterface* pSelf);
};
struct SComInterface {
  const SComInterfaceTable* pTable;
};

class CComObjectInstance final : public CVmTypeInstance {
 public:
  // Without interface, count 1; null when no memory is left.
  static CComObjectInstance* pCreate() noexcept;
  static CComObjectInstance* pFromObject(IObjectBase* pObject) noexcept;
  static CComObjectInstance* pFromElement(IElement* pElement) noexcept;

  void* pInterface() const noexcept { return m_pInterface; }
  bool bOwns() const noexcept { return m_bOwned; }
  // Owns the interface, taking over the reference the caller holds.
  void Adopt(void* pInterface) noexcept;
  // Owns the interface with a reference of its own (null: no interface).
  void SetInterface(void* pInterface) noexcept;
  void Reset() noexcept;
  bool bReset() noexcept override {
    Reset();
    return true;
  }
  bool bCopyContent(IObjectBase* pOther) noexcept override;

 private:
  CComObjectInstance() noexcept : CVmTypeInstance(kComObjectType) {}
  ~CComObjectInstance() override { Reset(); }
  // The interface and flag given; the one held before is released after
  // the new one is counted, so that the same interface survives.
  void Hold(void* pInterface, bool bOwned, bool bAddRef) noexcept;

  void* m_pInterface = nullptr;
  bool m_bOwned = false;
};
