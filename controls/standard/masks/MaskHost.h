#pragma once
// What the mask code needs of a field that shows masked values (the edit
// field and the static text), and the building of a mask from the value
// that names it. Masks themselves are not made yet: the builder answers
// that a value has no mask, and the host shows its text unformatted.
#include <cstdint>
#include <string>

class CTypedValue;

// Mask kinds as the hosts answer them.
enum MaskKind : int32_t { kMaskNone = 0, kMaskNumeric = 1 };

class CMask;

class IMaskHost {
 public:
  virtual ~IMaskHost() = default;
  virtual int32_t nMaskKind() noexcept = 0;
  virtual bool bIsCurrency() noexcept = 0;
  virtual void OnMaskChanged() noexcept = 0;
};

// The mask a value names for a host, or null: no mask. A refused mask
// answers null with its error number in `error` (0 otherwise).
CMask* pBuildMask(IMaskHost& host, const CTypedValue& mask, uint32_t* error) noexcept;
void ReleaseMask(CMask* mask) noexcept;
// A text shown through a mask (null: as it stands).
std::u16string FormatThroughMask(const CMask* mask, const std::u16string& text) noexcept;
// A pasted text as the mask lets it in (null: as it stands).
std::u16string FilterPaste(const CMask* mask, const std::u16string& text) noexcept;
