#pragma once
// CDateMask: the mask of date fields (mode 1) and time fields (mode 0). It
// reads and writes the stored value ("AAAAMMJJ", "HHMMSS" or a date-time
// text), the display text and the edit text, and types the edit text part
// by part.
#include <string>

#include "controls/masks/base/InputMask.h"
#include "controls/masks/dates/DateFormat.h"

class CDateMask : public CInputMask {
 public:
  enum Mode : int32_t { kTimeMode = 0, kDateMode = 1 };

  // An empty storage mask takes the mode's own ("AAAAMMJJ" or "HHMMSS").
  CDateMask(const std::u16string& displayMask, int32_t mode, const std::u16string& storageMask = u"") noexcept;

  void SetMasks(const std::u16string& edit, const std::u16string& display) noexcept override;
  void Attach(IMaskClient* client, uint32_t options, uint32_t codePage) noexcept override;
  void SetBounds(const CTypedValue& lowest, const CTypedValue& highest) noexcept override;
  void FormatForDisplay(const std::u16string& value, std::u16string* out) noexcept override;
  void FormatForEdit(const std::u16string& value, std::u16string* out) noexcept override;
  bool OnChar(char16_t* character, int32_t* selStart, int32_t* selEnd, std::u16string* text,
              bool* changed) noexcept override;
  bool WantsDeleteKeys() noexcept override { return true; }
  bool OnDelete(bool backspace, int32_t* selStart, int32_t* selEnd, std::u16string* text) noexcept override;
  void GetMaskText(std::u16string* out) noexcept override { *out = displayMask_; }

  // The stored value of an edit text ("" when it is no complete value).
  std::u16string ValueFromEditText(const std::u16string& text, uint32_t options,
                                   const std::u16string& storageMask = u"") noexcept;
  // The edit text of the empty value.
  std::u16string EmptyEditText() noexcept;
  const std::u16string& EditMask() const noexcept { return editMask_.empty() ? displayMask_ : editMask_; }
  const std::u16string& StorageMask() const noexcept { return storageMask_; }
  int32_t nMode() const noexcept { return mode_; }
  int32_t nLowestYear() const noexcept { return lowestYear_; }
  int32_t nHighestYear() const noexcept { return highestYear_; }
  DateContext Context() const noexcept;

 private:
  std::u16string Resolve(const std::u16string& mask) noexcept;

  std::u16string displayMask_, displayGiven_, storageMask_, editMask_, editGiven_;
  int32_t mode_;
  int32_t lowestYear_ = 1900, highestYear_ = 2089;
};
