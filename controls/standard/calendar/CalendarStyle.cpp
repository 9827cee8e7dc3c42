/*
 * Lays one calendar look over another, converts a look's font attributes to a logical font record
 * and back, and sets the default looks. The upper look's mask decides which attributes replace
 * those of the lower look, which is changed in place. The mask's colour bits are worked out from
 * the colours at each use, so giving a look a colour is enough to make it count, while frame, font
 * and alignment need their bits set by hand.
 */
#include "controls/standard/calendar/CalendarStyle.h"

#include <algorithm>

#include "controls/objectmodel/colours/Colours.h"
#include "controls/objectmodel/language/FontDescription.h"

namespace {

constexpr uint32_t kButtonFace = 0xF2000000, kHighlight = 0xF5000000, kHighlightText = 0xF5800000;
constexpr uint32_t kPaleBlue = 0xFFE7D7, kPaleGreen = 0xACFFD9, kGrey = 0xC0C0C0, kRed = 0x0000FF;
constexpr int32_t kPlainFrame = 2, kHeaderFrame = 13, kButtonFrame = 17;

}  // namespace

uint32_t CCalendarLook::nEffectiveMask() const noexcept {
  // Stored colour bits are dropped and derived afresh. The default selected look has the frame bit
  // 0x80 and both colours set, which gives 0x30080.
  uint32_t mask = layerMask & ~kDerived;
  if (bIsSetColour(background)) mask |= kBackgroundSet;
  if (bIsSetColour(text)) mask |= kTextSet;
  return mask;
}

CCalendarLook* CCalendarLook::pLayer(const CCalendarLook& upper) noexcept {
  const uint32_t mask = upper.nEffectiveMask();
  if (mask == 0) return this;
  if (mask & kFace) face = upper.face;
  if (mask & kWeight) weight = upper.weight;
  if (mask & kItalic) italic = upper.italic;
  if (mask & kUnderline) underline = upper.underline;
  if (mask & kStrikeOut) strikeOut = upper.strikeOut;
  if (mask & kHeight) height = upper.height;
  // Shape and both border colours travel together, so an upper look's default border colour also
  // replaces one set below.
  if (mask & kFrame) frameShape = upper.frameShape, border1 = upper.border1, border2 = upper.border2;
  // The forced bit lets even a default or unset background replace the one below.
  if (mask & (kBackgroundSet | kBackgroundForced)) background = upper.background;
  if (mask & kTextSet) text = upper.text;
  if (mask & kVertical) vertical = upper.vertical;
  if (mask & kHorizontal) horizontal = upper.horizontal;
  return this;
}

LogFontRecord CCalendarLook::LogFont() const noexcept {
  LogFontRecord font{};
  // One place is kept back for the terminating zero, which the zeroed record already holds; longer
  // names are cut.
  std::copy_n(face.begin(), std::min<size_t>(face.size(), kFaceNameLength - 1), font.faceName);
  SetFontHeight(font, height);
  SetFontWeight(font, weight);
  font.metrics[kFontItalic] = italic ? 1 : 0;
  font.metrics[kFontUnderline] = underline ? 1 : 0;
  font.metrics[kFontStrikeOut] = strikeOut ? 1 : 0;
  return font;
}

void CCalendarLook::SetLogFont(const LogFontRecord& font) noexcept {
  // A name that fills the whole array without a zero ends at the array's end.
  face.assign(font.faceName, std::find(std::begin(font.faceName), std::end(font.faceName), u'\0'));
  height = nFontHeight(font);
  weight = nFontWeight(font);
  italic = font.metrics[kFontItalic] != 0;
  underline = font.metrics[kFontUnderline] != 0;
  strikeOut = font.metrics[kFontStrikeOut] != 0;
}

CCalendarStyle::CCalendarStyle() noexcept {
  field.frameShape = kPlainFrame, field.background = 0xF0F0F0;
  dayCells.frameShape = kPlainFrame, dayCells.border1 = kPaleBlue, dayCells.text = 0;
  oddRows.background = kButtonFace;
  // Converted once here, whereas the odd rows store the colour unconverted.
  evenRows.background = nColourToRgb(kButtonFace);
  sundays.background = kPaleGreen;
  holidays.background = kPaleGreen;
  outOfLimits.background = 0xFFFFFF, outOfLimits.text = kGrey, outOfLimits.italic = true;
  outOfLimits.layerMask = CCalendarLook::kItalic;
  otherMonths.background = kPaleBlue, otherMonths.text = kGrey;
  // Only the frame counts, so today's cell keeps the background and text colour of the looks
  // beneath it.
  today.frameShape = kPlainFrame, today.border1 = today.border2 = kRed, today.layerMask = CCalendarLook::kFrame;
  selected.frameShape = kPlainFrame, selected.border1 = kPaleBlue, selected.background = kHighlight;
  selected.text = kHighlightText, selected.layerMask = CCalendarLook::kFrame;
  todayBar.frameShape = kButtonFrame;
  todayBar.layerMask = CCalendarLook::kFrame | CCalendarLook::kHorizontal | CCalendarLook::kVertical;
  dayHeader.frameShape = kHeaderFrame, dayHeader.border1 = dayHeader.border2 = kPaleBlue, dayHeader.text = 0;
  arrows.frameShape = kButtonFrame;
  // Every look centres its text.
  for (CCalendarLook* look : {&field, &dayCells, &oddRows, &evenRows, &saturdays, &sundays, &holidays, &outOfLimits,
                              &otherMonths, &today, &selected, &todayBar, &dayHeader, &title, &arrows})
    look->horizontal = 1;
}
