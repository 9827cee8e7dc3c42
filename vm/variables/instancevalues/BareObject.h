#pragma once
// The bare object that a built-in function hands out: an instance-shaped
// object of no class, holding at most one other object. Copying into it
// copies nothing.
#include "vm/variables/signals/VmTypeInstance.h"

class CBareObject final : public CVmTypeInstance {
 public:
  static constexpr uint32_t kSize = 36;  // what the object's size slot answers

  // Count 1, holding nothing; null without memory.
  static CBareObject* pNew() noexcept;
  // The static description that identifies bare objects (IObjectBase slot 8).
  static const SVmTypeInfo& TypeInfo() noexcept;

  // Slot 7: the object's start.
  void* pGetOwnerObject() noexcept override { return this; }
  // Slot 25: true when the other object has a start; nothing is copied.
  bool bCopyContent(IObjectBase* pOther) noexcept override;

 private:
  CBareObject() noexcept : CVmTypeInstance(TypeInfo()) {}
  ~CBareObject() override = default;
};
