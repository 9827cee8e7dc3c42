#pragma once
// CGuidInstance: an instance of the machine's language type "GUID", the 16
// bytes of an identifier in the system layout. Copying and resetting it
// leave it as it is.
#include "common/encoding/Guid.h"
#include "vm/variables/signals/VmTypeInstance.h"

extern const SVmTypeInfo kGuidType;  // "GUID"

class CGuidInstance final : public CVmTypeInstance {
 public:
  // All zero, count 1; null when no memory is left.
  static CGuidInstance* pCreate() noexcept;
  static CGuidInstance* pFromObject(IObjectBase* pObject) noexcept;

  KGuid& Guid() noexcept { return m_guid; }
  // Copying and resetting leave the identifier as it is.
  bool bCopyContent(IObjectBase*) noexcept override { return true; }
  bool bReset() noexcept override { return true; }

 private:
  CGuidInstance() noexcept : CVmTypeInstance(kGuidType) {}
  ~CGuidInstance() override = default;
  KGuid m_guid{};
};
