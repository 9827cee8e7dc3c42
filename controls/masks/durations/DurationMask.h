#pragma once
// CDurationMask: the mask of duration fields. A duration is a signed count
// of milliseconds stored as days, then hours, minutes and seconds on two
// digits and milliseconds on three ("%d%02d%02d%02d%03d"); a mask such as
// "+2J j HH h MM m SS s CC" shows at most its two largest non-zero units.
#include <cstdint>
#include <string>

#include "controls/masks/base/InputMask.h"

// Reads a duration by a storage format whose fixed letters J (days), HH,
// MM, SS and L (milliseconds) are counted from the end of the value; a "+"
// takes a "-" of the value as the sign.
int64_t DurationFromFormattedText(const std::u16string& value, const std::u16string& format) noexcept;

class CDurationMask : public CInputMask {
 public:
  static constexpr char16_t kDefaultMask[] = u"+2J j HH h MM m SS s CC";

  CDurationMask(const std::u16string& displayMask, const std::u16string& storageFormat) noexcept;

  void SetMasks(const std::u16string& edit, const std::u16string& display) noexcept override;
  // A mask given as "DureeProjetMask" becomes the client's duration mask
  // (the default mask when the client's is empty).
  void Attach(IMaskClient* client, uint32_t options, uint32_t codePage) noexcept override;
  void FormatForDisplay(const std::u16string& value, std::u16string* out) noexcept override;
  void FormatForEdit(const std::u16string& value, std::u16string* out) noexcept override;
  bool OnChar(char16_t* character, int32_t*, int32_t*, std::u16string*, bool* changed) noexcept override;

  // A typed text ending with its unit word ("2 30 m") as a stored text;
  // false (out unchanged) for a text without one.
  static bool ParseDuration(const std::u16string& text, std::u16string* out);
  // The milliseconds of a stored text (0 when it cannot be read).
  static int64_t nReadStored(const std::u16string& value);
  // The milliseconds of a value laid out by the field's storage format, or
  // of the standard stored text when the field gives none.
  int64_t nReadValue(const std::u16string& value) const;
  static std::u16string StoredText(int64_t milliseconds);
  static std::u16string FormatDuration(int64_t milliseconds, const std::u16string& mask, bool editMode);

 private:
  std::u16string display_, edit_, storage_;
  // The masks as given, for keywords resolved again at Attach.
  std::u16string displayGiven_, editGiven_;
};
