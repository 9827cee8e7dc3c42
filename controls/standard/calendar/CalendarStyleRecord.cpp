// The style set's record: its version and length, the looks of the day
// cells and their states, the older forms of the title, day header and
// today bar looks, the arrows, then by version the holiday look, the arrow
// image names, two reserved words and the newer forms of those three looks.
// A look's appearance part is the captioned frame record of appearances.
#include "common/binarystream/BinaryStream.h"
#include "controls/appearance/captions/CaptionedFrame.h"
#include "controls/objectmodel/fields/DescriptionRecords.h"
#include "controls/standard/calendar/CalendarStyle.h"

namespace {

constexpr uint32_t kLookVersion = 13204;
constexpr uint32_t kWithHolidays = 13102, kWithArrowImages = 13103, kWithReservedWords = 13104,
                   kWithNewerLooks = 13105;
constexpr uint32_t kUnsetWord = 0xFBADC0DE;

void ToTextStyle(const CCalendarLook& look, CTextStyle& style) noexcept {
  style.nFontColour = look.text;
  style.nHorizontalAlignment = uint32_t(look.horizontal);
  style.nVerticalAlignment = uint32_t(look.vertical);
  style.font = look.LogFont();
}

void FromTextStyle(const CTextStyle& style, CCalendarLook& look) noexcept {
  look.text = style.nFontColour;
  look.horizontal = int32_t(style.nHorizontalAlignment);
  look.vertical = int32_t(style.nVerticalAlignment);
  look.SetLogFont(style.font);
}

}  // namespace

bool CCalendarLook::WriteTextStyle(CBinaryStream& stream) const noexcept {
  CTextStyle style;
  ToTextStyle(*this, style);
  return style.bWrite(stream);
}

void CCalendarLook::ReadTextStyle(CBinaryStream& stream) noexcept {
  CTextStyle style;
  ToTextStyle(*this, style);
  CTextStyle::Read(stream, style);
  FromTextStyle(style, *this);
}

bool CCalendarLook::WriteAppearancePart(CBinaryStream& stream) const noexcept {
  CCaptionedFrame part;
  part.nShape = frameShape, part.nBackground = background;
  part.nFrameColour = border1, part.nSecondColour = border2;
  ToTextStyle(*this, part.CaptionStyle);
  return part.bWrite(stream);
}

void CCalendarLook::ReadAppearancePart(CBinaryStream& stream) noexcept {
  CCaptionedFrame part;
  part.Read(stream);
  frameShape = part.nShape, background = part.nBackground;
  border1 = part.nFrameColour, border2 = part.nSecondColour;
  FromTextStyle(part.CaptionStyle, *this);
}

bool CCalendarLook::Write(CBinaryStream& stream) const noexcept {
  bool ok = stream.WriteInt32(kLookVersion);
  const uint32_t start = stream.nPosition();
  ok = stream.WriteInt32(0) && WriteAppearancePart(stream) && stream.WriteInt32(layerMask & ~kDerived) && ok;
  return ok && bEndSizedRecord(stream, start);
}

// Any version is taken; the length says where the look ends.
void CCalendarLook::Read(CBinaryStream& stream) noexcept {
  stream.ReadInt32();
  const uint32_t start = stream.nPosition();
  const uint32_t length = stream.ReadInt32();
  ReadAppearancePart(stream);
  layerMask = stream.ReadInt32() & ~kDerived;
  EndRecord(stream, start, length);
}

bool CCalendarStyle::WriteDescription(CBinaryStream& stream) const noexcept {
  bool ok = stream.WriteInt32(kVersionWritten);
  const uint32_t start = stream.nPosition();
  ok = stream.WriteInt32(0) && ok;
  for (const CCalendarLook* look :
       {&dayCells, &selected, &today, &saturdays, &sundays, &outOfLimits, &otherMonths, &oddRows, &evenRows})
    ok = look->Write(stream) && ok;
  // The older forms of the title, day header and today bar looks.
  ok = title.WriteTextStyle(stream) && dayHeader.WriteAppearancePart(stream) && ok;
  ok = arrows.WriteAppearancePart(stream) && todayBar.WriteAppearancePart(stream) && ok;
  ok = holidays.Write(stream) && bWriteDescText(stream, nextArrowImage) &&
       bWriteDescText(stream, previousArrowImage) && ok;
  ok = stream.WriteInt32(0) && stream.WriteInt32(kUnsetWord) && ok;
  ok = todayBar.Write(stream) && dayHeader.Write(stream) && title.Write(stream) && ok;
  return ok && bEndSizedRecord(stream, start);
}

// A later writer's older forms are read and left: the newer looks win.
void CCalendarStyle::ReadDescription(CBinaryStream& stream) noexcept {
  const uint32_t version = stream.ReadInt32();
  const uint32_t start = stream.nPosition();
  const uint32_t length = stream.ReadInt32();
  for (CCalendarLook* look :
       {&dayCells, &selected, &today, &saturdays, &sundays, &outOfLimits, &otherMonths, &oddRows, &evenRows})
    look->Read(stream);
  const bool takesOlderForms = version <= kWithNewerLooks;
  CCalendarLook discarded;
  (takesOlderForms ? title : discarded).ReadTextStyle(stream);
  (takesOlderForms ? dayHeader : discarded).ReadAppearancePart(stream);
  arrows.ReadAppearancePart(stream);
  (takesOlderForms ? todayBar : discarded).ReadAppearancePart(stream);
  if (version >= kWithHolidays) holidays.Read(stream);
  if (version >= kWithArrowImages) {
    bReadDescText(stream, nextArrowImage);
    bReadDescText(stream, previousArrowImage);
  }
  if (version >= kWithReservedWords) stream.ReadInt64();
  if (version >= kWithNewerLooks)
    for (CCalendarLook* look : {&todayBar, &dayHeader, &title}) look->Read(stream);
  EndRecord(stream, start, length);
}
