#pragma once
// The own part of a calendar field's record, as the library's calendar
// reads it: version, record length, style flags, the limits, the title
// format, the day initials, the today caption, the first day of the week,
// the value format and the background image.
#include <cstdint>
#include <string>

#include "tools/fixturekit/AppearanceRecordWriter.h"
#include "tools/fixturekit/StoredFormats.h"

namespace fixture {

struct CalendarPartSpec {
  uint32_t style = 10;
  std::u16string minimum, maximum, titleFormat = u"MMMM AAAA", initials, todayCaption;
  uint32_t firstDayOfWeek = 1;
  std::u16string valueFormat = u"AAAAMMJJ", backgroundImage;
};

Bytes CalendarPart(const CalendarPartSpec& spec);

// One look of the calendar's style set: version, length, its captioned
// frame record, its layer mask.
// The appearance part of a look as the library writes it: its font keeps
// no character set.
CaptionedFrameSpec CalendarLookPart();

struct CalendarLookSpec {
  CaptionedFrameSpec part = CalendarLookPart();
  uint32_t mask = 0;
};

// The style set record of the calendar's appearance, each item from the
// version that stores it: nine looks (day cells, selected, today,
// Saturdays, Sundays, out of limits, other months, odd rows, even rows),
// the older forms of the title, day header and today bar, the arrows, the
// holiday look (13102), the arrow image names (13103), two reserved words
// (13104), the newer today bar, day header and title looks (13105).
struct CalendarStyleSpec {
  uint32_t version = 13105;
  CalendarLookSpec looks[9];
  TextStyleSpec oldTitle = CalendarLookPart().captionStyle;
  CaptionedFrameSpec oldDayHeader = CalendarLookPart(), arrows = CalendarLookPart(), oldTodayBar = CalendarLookPart();
  CalendarLookSpec holidays;
  std::u16string nextArrow, previousArrow;
  CalendarLookSpec todayBar, dayHeader, title;
};

Bytes CalendarStyleRecord(const CalendarStyleSpec& spec);

}  // namespace fixture
