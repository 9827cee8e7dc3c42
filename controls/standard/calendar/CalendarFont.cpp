// The calendar's font is its day cells' font.
#include "controls/objectmodel/language/FontDescription.h"
#include "controls/standard/calendar/Calendar.h"

void CCalendar::SetFont(const void* logFont, uint32_t colour, uint32_t) noexcept {
  if (!logFont) return;
  looks.dayCells.SetLogFont(*static_cast<const LogFontRecord*>(logFont));
  // The font is replaced either way; with kColourOmitted the day cells keep the text colour they
  // had, so a caller can change the font alone.
  if (colour != kColourOmitted) looks.dayCells.text = colour;
  InvalidateField(nullptr, 0);
}

void* CCalendar::pGetFont() noexcept {
  return pDescribeFont(fontDescription_, looks.dayCells.LogFont(), looks.dayCells.text);
}
