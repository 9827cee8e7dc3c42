#pragma once
// What the mask code needs of a field that shows masked values (the edit
// field and the static text), and the building of a mask from the value
// that names it.
#include <cstdint>
#include <string>

class CTypedValue;
class CInputMask;

// Mask kinds as the hosts answer them.
enum MaskKind : int32_t { kMaskNone = 0, kMaskNumeric = 1 };

class IMaskHost {
 public:
  virtual ~IMaskHost() = default;
  virtual int32_t nMaskKind() noexcept = 0;
  virtual bool bIsCurrency() noexcept = 0;
  virtual void OnMaskChanged() noexcept = 0;
  // The storage format of dates and times ("" for the kind's own).
  virtual std::u16string MaskStorageFormat() noexcept { return {}; }
};

// The mask a value names for a host, or null: no mask. A refused mask
// answers null with its error number in `error` (0 otherwise).
CInputMask* pBuildMask(IMaskHost& host, const CTypedValue& mask, uint32_t* error) noexcept;
// The same with the storage format given (dates, times and durations).
CInputMask* pBuildMask(IMaskHost& host, const CTypedValue& mask, const std::u16string& storage,
                       uint32_t* error) noexcept;
void ReleaseMask(CInputMask* mask) noexcept;
// A text shown through a mask (null: as it stands).
std::u16string FormatThroughMask(CInputMask* mask, const std::u16string& text) noexcept;
