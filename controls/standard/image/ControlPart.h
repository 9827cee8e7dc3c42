#pragma once
// CControlPart: the part through which a field draws its picture. A field
// makes its painter part on request and releases it with itself.
#include <cstdint>

struct SPaintTarget;

class CControlPart {
 public:
  CControlPart() noexcept = default;
  CControlPart(const CControlPart&) = delete;
  CControlPart& operator=(const CControlPart&) = delete;
  virtual ~CControlPart() = default;

  virtual void Paint(const SPaintTarget& paint) noexcept = 0;
  // True when a tool tip is to be shown at the point of the field.
  virtual bool bToolTipAt(int32_t /*x*/, int32_t /*y*/) noexcept { return false; }
};
