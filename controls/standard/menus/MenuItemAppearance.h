#pragma once
// CMenuItemAppearance: the look of a menu item in its four states (a bar
// item not selected and selected, a drop-down item not selected and
// selected), one text style each, and its record: a version word, styles 1
// and 2, the derive flag, then (from 7202) a tail with styles 3 and 4. A
// record of 7201 or older derives styles 3 and 4 from 1 and 2; the record
// is written back as 7201 without tail as long as that derivation still
// gives the styles held.
#include <cstdint>

#include "controls/objectmodel/text/TextStyle.h"

class CBinaryStream;

class CMenuItemAppearance {
 public:
  static constexpr int32_t kOldest = 7200, kDerived = 7201, kWritten = 7202, kNewest = 7300;
  static constexpr uint32_t kColourNotSet = 0xFF000001;
  static constexpr uint32_t kMenuText = 0xF7000000, kMenu = 0xF7000001;
  static constexpr uint32_t kHighlightText = 0xF5800000, kHighlight = 0xF5000000;
  static constexpr uint32_t kDefaultAlignment = 2;
  enum Style : int32_t { kBar = 1, kBarSelected = 2, kDropDown = 3, kDropDownSelected = 4 };

  CMenuItemAppearance() noexcept;

  void Read(CBinaryStream& stream) noexcept;
  bool bWrite(CBinaryStream& stream) const noexcept;
  void CopyFrom(const CMenuItemAppearance& other) noexcept;

  // Style n (1-4); styles outside give style 1.
  CTextStyle& StyleOf(int32_t n) noexcept { return styles_[Index(n)]; }
  const CTextStyle& StyleOf(int32_t n) const noexcept { return styles_[Index(n)]; }
  // The colour of style n, or the state's default when it is not set.
  uint32_t nTextColour(int32_t n) const noexcept;
  uint32_t nBackgroundColour(int32_t n) const noexcept;
  // Whether style n keeps its default look (alignment 2, the menu text
  // colour or none, the button face or no background).
  bool bIsDefaultStyle(int32_t n) const noexcept;
  bool bAllDefault() const noexcept;

  uint32_t bDerive = 0;
  int32_t nVersion = kDerived;

 private:
  static int32_t Index(int32_t n) noexcept { return n >= 1 && n <= 4 ? n - 1 : 0; }
  // Whether styles 3 and 4 are what a 7201 record derives from 1 and 2.
  bool bDerivable() const noexcept;
  void DeriveLowerStyles() noexcept;

  CTextStyle styles_[4];
};
