/*
 * Resolves a menu item's four text styles to colours, tests them for the default look, and reads
 * and writes their record. Colours that are not set stay marked so in styles_ and are replaced
 * only when asked for, which lets a record keep the difference. Read leaves the version it found
 * in nVersion and fills styles missing from the record through DeriveLowerStyles; bWrite later
 * weighs nVersion and bDerivable to choose the record's form.
 */
#include "controls/standard/menus/MenuItemAppearance.h"

#include <cstring>

#include "common/binarystream/BinaryStream.h"
#include "controls/objectmodel/colours/Colours.h"
#include "controls/objectmodel/fields/DescriptionRecords.h"

namespace {

// Indexed by Index(n), so the order must follow the Style enum: style 4 without a colour takes
// entry 3, kHighlightText.
constexpr uint32_t kDefaultTextColours[] = {CMenuItemAppearance::kMenuText, CMenuItemAppearance::kHighlightText,
                                            CMenuItemAppearance::kMenuText, CMenuItemAppearance::kHighlightText};
constexpr uint32_t kDefaultBackgrounds[] = {CMenuItemAppearance::kMenu, CMenuItemAppearance::kHighlight,
                                            CMenuItemAppearance::kMenu, CMenuItemAppearance::kHighlight};

// Compares the font records byte for byte, so even bytes without effect on the look count as a
// difference; bWrite then merely stores the tail.
bool bSameFont(const CTextStyle& a, const CTextStyle& b) noexcept {
  return std::memcmp(&a.font, &b.font, sizeof a.font) == 0;
}

}  // namespace

CMenuItemAppearance::CMenuItemAppearance() noexcept {
  for (CTextStyle& style : styles_) {
    style.nHorizontalAlignment = kDefaultAlignment;
    style.nFontColour = kColourNotSet;
    style.nBackColour = kColourNotSet;
  }
}

uint32_t CMenuItemAppearance::nTextColour(int32_t n) const noexcept {
  const uint32_t colour = StyleOf(n).nFontColour;
  return colour == kColourNotSet ? kDefaultTextColours[Index(n)] : colour;
}

uint32_t CMenuItemAppearance::nBackgroundColour(int32_t n) const noexcept {
  const uint32_t colour = StyleOf(n).nBackColour;
  return colour == kColourNotSet ? kDefaultBackgrounds[Index(n)] : colour;
}

bool CMenuItemAppearance::bIsDefaultStyle(int32_t n) const noexcept {
  const CTextStyle& style = StyleOf(n);
  return style.nHorizontalAlignment == kDefaultAlignment &&
         (style.nFontColour == kColourNotSet || style.nFontColour == kMenuText) &&
         (style.nBackColour == kColourNotSet || style.nBackColour == kColourButtonFace);
}

bool CMenuItemAppearance::bAllDefault() const noexcept {
  for (int32_t n = 1; n <= 4; ++n)
    if (!bIsDefaultStyle(n)) return false;
  return true;
}

bool CMenuItemAppearance::bDerivable() const noexcept {
  const CTextStyle &s1 = styles_[0], &s2 = styles_[1], &s3 = styles_[2], &s4 = styles_[3];
  if (!bSameFont(s3, s1) || !bSameFont(s4, s2)) return false;
  // With bDerive set, DeriveLowerStyles also overwrites style 2 and clears backgrounds 2 to 4, so
  // this branch checks for that result. A background in style 1 is no obstacle.
  if (bDerive)
    return s2.nFontColour == s1.nFontColour && s3.nFontColour == s1.nFontColour && s4.nFontColour == s1.nFontColour &&
           s2.nBackColour == kColourNotSet && s3.nBackColour == kColourNotSet && s4.nBackColour == kColourNotSet &&
           bSameFont(s1, s2);
  return s3.nFontColour == s1.nFontColour && s3.nBackColour == s1.nBackColour && s4.nFontColour == s2.nFontColour &&
         s4.nBackColour == s2.nBackColour;
}

void CMenuItemAppearance::DeriveLowerStyles() noexcept {
  if (!bDerive) {
    styles_[2].CopyFrom(styles_[0]);
    styles_[3].CopyFrom(styles_[1]);
    return;
  }
  for (int i = 1; i < 4; ++i) {
    styles_[i].font = styles_[0].font;
    styles_[i].nFontColour = styles_[0].nFontColour;
    styles_[i].nBackColour = kColourNotSet;
  }
}

void CMenuItemAppearance::Read(CBinaryStream& stream) noexcept {
  const uint32_t at = stream.nPosition();
  int32_t version = int32_t(stream.ReadInt32());
  // A first word outside 7201 to 7300 is no version but already part of style 1, so the stream
  // goes back to it and the record counts as 7200.
  if (version < kDerived || version > kNewest) {
    stream.bSetPosition(at);
    version = kOldest;
  }
  nVersion = version;
  CTextStyle::Read(stream, styles_[0]);
  CTextStyle::Read(stream, styles_[1]);
  if (version >= kDerived) bDerive = stream.ReadInt32();
  if (version > kDerived) {
    const uint32_t start = stream.nPosition();
    const uint32_t length = stream.ReadInt32();
    CTextStyle::Read(stream, styles_[2]);
    CTextStyle::Read(stream, styles_[3]);
    EndRecord(stream, start, length);
    return;
  }
  DeriveLowerStyles();
}

bool CMenuItemAppearance::bWrite(CBinaryStream& stream) const noexcept {
  const bool derived = nVersion >= kDerived && nVersion <= kNewest && bDerivable();
  // A record read as 7200 is written as 7202, and so is one whose styles no longer follow from the
  // derivation. A derivable 7250 stays 7250 and still gets its tail.
  const int32_t version = derived ? nVersion : kWritten;
  bool ok = stream.WriteInt32(uint32_t(version)) && styles_[0].bWrite(stream) && styles_[1].bWrite(stream);
  // The write stands before ok so that it runs even after an earlier failure.
  ok = stream.WriteInt32(bDerive) && ok;
  if (version == kDerived) return ok;
  const uint32_t start = stream.nPosition();
  ok = stream.WriteInt32(0) && styles_[2].bWrite(stream) && styles_[3].bWrite(stream) && ok;
  const uint32_t end = stream.nPosition();
  stream.bSetPosition(start);
  // The length replaces the 0 written as placeholder and includes its own word, since start lies
  // before it. The position then returns to the end for whatever follows.
  ok = stream.WriteInt32(end - start) && ok;
  stream.bSetPosition(end);
  return ok;
}

void CMenuItemAppearance::CopyFrom(const CMenuItemAppearance& other) noexcept {
  if (&other == this) return;
  for (int i = 0; i < 4; ++i) styles_[i].CopyFrom(other.styles_[i]);
  bDerive = other.bDerive;
}
