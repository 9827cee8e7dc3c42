/*
 * Lays out, hit-tests and paints the calendar in its month and year views. The rectangles are not
 * stored but worked out on request from the client size, the style flags and the looks, so
 * painting, hit testing and invalidation agree by sharing the same functions. Text measures and
 * loaded images are kept, and compared with the current font, text or name before use. nHitTest
 * turns a point into a code and a date; the hover and pressed setters store such a pair and
 * invalidate the old and new elements, and the next paint reads it back.
 */
#include "controls/standard/calendar/CalendarPainter.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "common/component/ImageInterfaces.h"
#include "common/heapstrings/HeapString.h"
#include "controls/appearance/fonts/FieldFont.h"
#include "controls/appearance/images/ImagePieces.h"
#include "controls/masks/dates/DateFormat.h"
#include "controls/objectmodel/colours/Colours.h"
#include "controls/objectmodel/component/MessageStrings.h"
#include "controls/objectmodel/component/MessageTexts.h"
#include "controls/standard/calendar/Calendar.h"
#include "controls/standard/calendar/CalendarDay.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Records.h"
#include "platform/gdi/Text.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Queue.h"

namespace ui = platform::ui;
namespace gdi = platform::gdi;

namespace {

// The line height of the default font.
constexpr int32_t kLineHeight = 13, kFramePadding = 7;
constexpr int32_t kPlainFrame = 2, kGridFrame = 26, kButtonFrame = 17, kHeaderFrame = 13;
constexpr int32_t kTodayBarWidth = 80, kTodayCaptionRoom = 72, kRangeWidening = 15;
constexpr uint32_t kDisabledColour = 0xC0C0C0;

// The remainder in C++ keeps the sign of the dividend: -1 % 7 is -1, and adding 7 and reducing
// again gives 6. Weekday differences can thus be negative and still give a column from 0 to 6.
int32_t Modulo7(int32_t number) { return (number % 7 + 7) % 7; }

// Selects the look's own font, made through the font cache into `font`;
// the font that was selected, or none when the look has no font.
ui::Hgdi hSelectLookFont(ui::Hdc dc, const CCalendarLook& look, CFieldFont& font) {
  if (!look.bHasOwnFont()) return 0;
  const LogFontRecord record = look.LogFont();
  gdi::LogFont logical;
  // The records are copied byte for byte, so the build must stop if their sizes ever differ.
  static_assert(sizeof logical == sizeof record);
  std::memcpy(&logical, &record, sizeof logical);
  const ui::Hgdi handle = font.SetLogFont(&logical) ? font.hGetFont() : 0;
  return handle ? gdi::SelectObject(dc, handle) : 0;
}

// The line height of the look's font; the default font's without one.
int32_t nLineHeightOf(const CCalendarLook& look) {
  if (!look.bHasOwnFont()) return kLineHeight;
  const ui::Hdc dc = gdi::CreateMemoryDc(0);
  CFieldFont font;
  const ui::Hgdi previous = dc ? hSelectLookFont(dc, look, font) : 0;
  gdi::TextMetric metrics{};
  // Without a DC or a selected font `previous` is 0 and nothing is measured, so each failure ends
  // in the default line height.
  const bool measured = previous && gdi::TextMetrics(dc, &metrics);
  if (previous) gdi::SelectObject(dc, previous);
  if (dc) gdi::DeleteDc(dc);
  return measured ? metrics.height : kLineHeight;
}

// The width of a text in the look's font, measured off screen.
int32_t nTextWidthOf(const CCalendarLook& look, const std::u16string& text) {
  const ui::Hdc dc = gdi::CreateMemoryDc(0);
  if (!dc) return 0;
  CFieldFont font;
  // A look without its own font is measured in the font the new DC starts with.
  const ui::Hgdi previous = hSelectLookFont(dc, look, font);
  gdi::Size size{};
  const bool measured = gdi::TextExtent(dc, text.c_str(), int32_t(text.size()), &size);
  if (previous) gdi::SelectObject(dc, previous);
  gdi::DeleteDc(dc);
  return measured ? size.cx : 0;
}

// The day-cell look with another laid over it.
CCalendarLook LaidOverDayCells(const CCalendarStyle& style, const CCalendarLook& upper) {
  CCalendarLook look = style.dayCells;
  look.pLayer(upper);
  return look;
}

}  // namespace

// The title bar's or the day header's height: the line height of its look
// with the frame's padding, at least its share of the field's height. The
// font is measured again only when the look's font changes.
int32_t CCalendarPainter::nBarHeight(const CCalendarLook& upper, MeasuredLine& line) const noexcept {
  // The height is shared by the title, the header and six rows, and by the today bar when it is
  // shown: 270 pixels give 33 without the bar and 30 with it.
  const int32_t share = calendar_.nClientHeight / (calendar_.bHasStyleFlag(CCalendar::kTodayBar) ? 9 : 8);
  const CCalendarLook look = LaidOverDayCells(calendar_.looks, upper);
  const LogFontRecord font = look.LogFont();
  // Only the line height is cached, so a resize needs no new measurement. The title and the header
  // pass separate records, so two different fonts do not push each other out.
  if (!line.measured || std::memcmp(&line.font, &font, sizeof font) != 0) line = {font, nLineHeightOf(look), true};
  // The default font gives 13 + 7 = 20; without a today bar the share takes over at a client
  // height of 168, where it is 21.
  return std::max(line.height + kFramePadding, share);
}

int32_t CCalendarPainter::nGetTitleHeight() const noexcept { return nBarHeight(calendar_.looks.title, titleLine_); }

int32_t CCalendarPainter::nGetHeaderHeight() const noexcept { return nBarHeight(calendar_.looks.dayHeader, headerLine_); }

ui::Rect CCalendarPainter::GetGridRect() const noexcept {
  const int32_t width = calendar_.nClientWidth, height = calendar_.nClientHeight;
  const int32_t title = nGetTitleHeight();
  const bool framed = calendar_.looks.dayCells.frameShape == kPlainFrame;
  // The width is a whole multiple of seven, so all columns are equally wide: a client 203 wide
  // leaves 199, which makes columns of 28 and a right edge at 198. The today bar takes a strip as
  // high as the title.
  return {2, title + nGetHeaderHeight() + (framed ? 1 : 0), 2 + std::max(0, (width - 4) / 7) * 7,
          height - (calendar_.bHasStyleFlag(CCalendar::kTodayBar) ? title : 0)};
}

ui::Rect CCalendarPainter::GetTitleBarRect() const noexcept { return {0, 0, GetGridRect().right + 1, nGetTitleHeight()}; }

// The arrows: squares of side T - 4, 2 pixels inside the title bar.
ui::Rect CCalendarPainter::GetArrowRect(int32_t kind) const noexcept {
  const ui::Rect bar = GetTitleBarRect();
  const int32_t side = std::max(0, bar.Height() - 4);
  if (kind == kHitPrevious || kind == 16) return {bar.left + 2, 2, bar.left + 2 + side, 2 + side};
  // Any other code gets the next arrow's square, so callers must have checked the code.
  return {bar.right - 2 - side, 2, bar.right - 2, 2 + side};
}

ui::Rect CCalendarPainter::GetTitleTextRect() const noexcept {
  const ui::Rect previous = GetArrowRect(kHitPrevious), next = GetArrowRect(kHitNext);
  return {previous.right + 2, previous.top, next.left + 2, previous.bottom};
}

ui::Rect CCalendarPainter::GetHeaderRect() const noexcept {
  const ui::Rect grid = GetGridRect();
  const bool framed = calendar_.looks.dayCells.frameShape == kPlainFrame;
  // The pixel that a frame adds in GetGridRect is taken off again here, which puts the header's
  // top exactly at the title's height. Both frame tests must stay alike.
  return {grid.left, grid.top - nGetHeaderHeight() - (framed ? 1 : 0), grid.right, grid.top - (framed ? 1 : 0)};
}

ui::Size CCalendarPainter::GetCellSize() const noexcept {
  const ui::Rect grid = GetGridRect();
  // At least one pixel each way, because nHitTestMonth divides by these sizes and a very small
  // client can leave no room for the grid.
  return {std::max(1, grid.Width() / 7), std::max(1, grid.Height() / 6)};
}

ui::Rect CCalendarPainter::GetYearGridRect() const noexcept {
  ui::Rect grid = GetGridRect();
  // The year view draws no day header, so its grid takes over that height.
  grid.top -= nGetHeaderHeight();
  return grid;
}

std::u16string CCalendarPainter::TodayCaption() const {
  if (!calendar_.todayCaption.empty()) return calendar_.todayCaption;
  char16_t* text = nullptr;
  std::u16string caption = u"Today";
  if (bLoadComponentString(kMessageCalendarToday, &text) && text) caption = text;
  // `caption` holds its own copy by now, so the loaded string can be freed.
  HStrFree(&text);
  return caption;
}

CCalendarLook CCalendarPainter::TodayBarLook() const noexcept {
  return LaidOverDayCells(calendar_.looks, calendar_.looks.todayBar);
}

// Below the grid, 80 pixels wide and centred when the grid is wider, as
// much wider on each side as a long caption needs, 15 pixels more on the
// right in range mode.
ui::Rect CCalendarPainter::GetTodayBarRect() const noexcept {
  // Without the flag the rectangle is empty, so nHitTest can ask for it without testing the flag
  // itself.
  if (!calendar_.bHasStyleFlag(CCalendar::kTodayBar)) return {};
  const ui::Rect grid = GetGridRect();
  ui::Rect bar{grid.left, grid.bottom + 2, grid.right, grid.bottom + nGetTitleHeight()};
  if (grid.Width() > kTodayBarWidth) {
    bar.left = grid.left + (grid.Width() - kTodayBarWidth) / 2;
    bar.right = bar.left + kTodayBarWidth;
  }
  const int32_t caption = nTodayCaptionWidth();
  if (caption > kTodayCaptionRoom) {
    // Half of the excess goes to each side: a caption of 100 pixels is 28 over the room of 72, so
    // 14 on each side make the bar 108 wide.
    const int32_t growth = (caption - kTodayCaptionRoom) / 2;
    bar.left -= growth, bar.right += growth;
  }
  if (calendar_.bIsRange()) bar.right += kRangeWidening;
  return bar;
}

int32_t CCalendarPainter::nTodayCaptionWidth() const noexcept {
  const CCalendarLook look = TodayBarLook();
  const LogFontRecord font = look.LogFont();
  std::u16string text = TodayCaption();
  MeasuredCaption& caption = todayCaption_;
  // The text is fetched anew on each call, so a changed caption is noticed without any
  // notification; only the measuring is saved.
  if (!caption.measured || caption.text != text || std::memcmp(&caption.font, &font, sizeof font) != 0) {
    const int32_t width = nTextWidthOf(look, text);
    // `text` is moved away here, so its width has to be measured before.
    caption = {font, std::move(text), width, true};
  }
  return caption.width;
}

// The number of days of the previous month the first row shows: a month
// that begins on the first day of the week starts in the second row.
int32_t CCalendarPainter::nGridOffset() const noexcept {
  const int32_t offset = Modulo7(nDayOfWeekOfDateText(calendar_.GetDisplayedMonth()) - calendar_.firstDayOfWeek);
  // With the week starting at 1, a month whose first day has the number 3 shows two earlier days.
  // As the result is at most 7, the last day falls at the latest on cell 37, in the sixth row.
  return offset == 0 ? 7 : offset;
}

int32_t CCalendarPainter::nGetView() const noexcept { return calendar_.view; }

int32_t CCalendarPainter::nHitTest(int32_t x, int32_t y, DateText* date) const noexcept {
  // Cleared first, so that the codes without a date hand back an empty one.
  date->clear();
  const ui::Point point{x, y};
  if (!ui::Rect{0, 0, calendar_.nClientWidth, calendar_.nClientHeight}.Contains(point)) return kHitOutside;
  if (GetArrowRect(kHitPrevious).Contains(point)) return kHitPrevious;
  if (GetArrowRect(kHitNext).Contains(point)) return kHitNext;
  if (GetTitleTextRect().Contains(point)) return kHitTitle;
  if (GetTodayBarRect().Contains(point)) return calendar_.bIsRange() ? kHitTodayRange : kHitToday;
  return calendar_.view == CCalendar::kYearView ? nHitTestYear(x, y, date) : nHitTestMonth(x, y, date);
}

int32_t CCalendarPainter::nHitTestMonth(int32_t x, int32_t y, DateText* date) const noexcept {
  const ui::Rect grid = GetGridRect();
  if (!grid.Contains({x, y})) return kHitNothing;
  const ui::Size cell = GetCellSize();
  // The grid's height need not be a multiple of six. At a height of 125 the cells are 20 high, and
  // the last five pixels would count as a seventh row without the clamp.
  const int32_t column = std::min((x - grid.left) / cell.cx, 6), row = std::min((y - grid.top) / cell.cy, 5);
  // Days are counted from the first of the displayed month: with an offset of 3, cell 0 is day -2
  // and cell 3 is day 1.
  int32_t day = 7 * row + column - nGridOffset() + 1;
  DateText candidate = calendar_.GetDisplayedMonth();
  int32_t code = kHitDay;
  if (day <= 0) {
    // The month steps back before its length is read, because the previous month's length is
    // needed: day -2 after a month of 30 days is the 28th.
    DateTextAddMonths(candidate, -1);
    day += nDaysInMonthOfDateText(candidate);
    code = kHitPreviousMonthDay;
  } else if (day > nDaysInMonthOfDateText(candidate)) {
    // Here the length comes off before the step, while `candidate` is still the displayed month.
    day -= nDaysInMonthOfDateText(candidate);
    DateTextAddMonths(candidate, 1);
    code = kHitNextMonthDay;
  }
  // PaintMonthGrid draws these cells without a number, so they answer as empty space.
  if (code != kHitDay && calendar_.bHasStyleFlag(CCalendar::kOtherMonthsHidden)) return kHitNothing;
  int32_t year = 0, month = 0, ignored = 0;
  SplitDateText(candidate, &year, &month, &ignored);
  const DateText found = MakeDateText(year, month, day);
  if (!bIsValidDateText(found)) return kHitNothing;
  // A day outside the limits has its own code, and `date` stays empty.
  if (!calendar_.bIsWithinLimits(found)) return kHitOutOfLimits;
  *date = found;
  return code;
}

int32_t CCalendarPainter::nHitTestYear(int32_t x, int32_t y, DateText* date) const noexcept {
  const ui::Rect grid = GetYearGridRect();
  if (!grid.Contains({x, y})) return kHitNothing;
  const int32_t width = std::max(1, grid.Width() / 3), height = std::max(1, grid.Height() / 4);
  // Months run from left to right, three to a row: column 1 of row 2 is 1 + 3 * 2 + 1 = 8. The
  // clamps give the pixels left over by rounding to the last column and row, so the month never
  // exceeds 12.
  const int32_t column = std::min((x - grid.left) / width, 2), row = std::min((y - grid.top) / height, 3);
  int32_t year = 0, month = 0, day = 0;
  SplitDateText(calendar_.GetDisplayedMonth(), &year, &month, &day);
  *date = MakeDateText(year, column + 3 * row + 1, 1);
  // Unlike a day outside the limits, a month without selectable days still hands back its date.
  return calendar_.bMonthHasNoSelectableDay(*date) ? kHitEmptyMonth : kHitMonth;
}

bool CCalendarPainter::bGetDayRect(const DateText& date, ui::Rect* out) const noexcept {
  const DateText& shown = calendar_.GetDisplayedMonth();
  // The first six characters are the year and the month. A day of a neighbouring month has no
  // rectangle here, even when the grid shows it.
  if (!bIsValidDateText(date) || date.compare(0, 6, shown, 0, 6) != 0) return false;
  int32_t year = 0, month = 0, day = 0;
  SplitDateText(date, &year, &month, &day);
  // The offset cells come before the first day: with an offset of 3, the 12th is cell 14 and so in
  // row 2.
  const int32_t row = (nGridOffset() + day - 1) / 7;
  const int32_t column = Modulo7(nDayOfWeekOfDateText(date) - calendar_.firstDayOfWeek);
  if (row >= 6) return false;
  const ui::Rect grid = GetGridRect();
  const ui::Size cell = GetCellSize();
  *out = {grid.left + column * cell.cx, grid.top + row * cell.cy, grid.left + (column + 1) * cell.cx,
          grid.top + (row + 1) * cell.cy};
  return true;
}

// A calendar in a table's cell shows no pressed or hovered element.
int32_t CCalendarPainter::nGetElementState(int32_t code) const noexcept {
  // Disabled comes before pressed, and pressed before hovered. Only codes are compared, so this
  // suits elements that exist once, such as the arrows; PaintYearView compares the dates itself.
  if (!calendar_.bIsActive()) return kDisabled;
  if (calendar_.bIsTableColumn()) return kNormal;
  if (code == pressedCode) return kPressed;
  if (code == hoverCode) return kHover;
  return kNormal;
}

bool CCalendarPainter::bIsRepaintProperty(uint32_t reason) noexcept {
  return reason == 56 || reason == 57 || reason == 4 || reason == 20 || reason == 21 || reason == 40 ||
         reason == 41 || reason == 80;
}

void CCalendarPainter::Repaint() noexcept { calendar_.InvalidateField(nullptr, 0); }

void CCalendarPainter::InvalidateElement(int32_t code, const DateText& date) noexcept {
  ui::Rect rect{};
  switch (code) {
    case kHitPrevious:
    case kHitNext: rect = GetArrowRect(code); break;
    case kHitDay:
      if (!bGetDayRect(date, &rect)) return;
      break;
    case kHitToday:
    case kHitTodayRange: rect = GetTodayBarRect(); break;
    case kHitMonth:
    // One month has no rectangle function of its own, so the whole year grid is repainted.
    case kHitEmptyMonth: rect = GetYearGridRect(); break;
    default: return;
  }
  calendar_.InvalidateField(&rect, 0);
}

void CCalendarPainter::InvalidateDay(uint32_t reason, CCalendarDay* day) noexcept {
  ui::Rect rect{};
  // The null test has to stay before the call on `day`. Days outside the displayed month have no
  // rectangle and repaint nothing.
  if (day && bIsRepaintProperty(reason) && bGetDayRect(day->GetDate(), &rect)) calendar_.InvalidateField(&rect, 0);
}

bool CCalendarPainter::bElementMatches(int32_t code, const DateText& date, int32_t otherCode,
                                       const DateText& otherDate) const {
  // The date counts only for days and months, where many elements share one code; an arrow or the
  // today bar is the same element whatever date comes with it.
  return code == otherCode && ((code != kHitDay && code != kHitMonth) || date == otherDate);
}

void CCalendarPainter::SetHoverElement(int32_t code, const DateText& date) noexcept {
  if (bElementMatches(code, date, hoverCode, hoverDate)) return;
  // The old element is invalidated while its code and date are still stored, the new one after
  // they are replaced. Moves within one element return above and repaint nothing.
  InvalidateElement(hoverCode, hoverDate);
  hoverCode = code, hoverDate = date;
  InvalidateElement(hoverCode, hoverDate);
}

void CCalendarPainter::SetPressedElement(int32_t code, const DateText& date) noexcept {
  // Kept apart from the hovered element, so one element can be both; nGetElementState then answers
  // pressed.
  if (bElementMatches(code, date, pressedCode, pressedDate)) return;
  InvalidateElement(pressedCode, pressedDate);
  pressedCode = code, pressedDate = date;
  InvalidateElement(pressedCode, pressedDate);
}

// A drop-down closes its popup, a date selector its window.
void CCalendarPainter::CloseFieldWindow() noexcept {
  if (calendar_.popupHost) {
    // Posted rather than sent: the window handles the message later, from its queue, and not in
    // the middle of the calendar code that asked for the closing.
    ui::PostMessage(calendar_.popupHost, ui::WM_CLOSE, 0, 0);
    return;
  }
  CField* window = calendar_.pWindow;
  if (window && window->hWnd()) ui::PostMessage(window->hWnd(), ui::WM_CLOSE, 0, 0);
}

std::u16string CCalendarPainter::FormatDate(const DateText& date, const std::u16string& mask) {
  if (!bIsValidDateText(date)) return {};
  int32_t year = 0, month = 0, day = 0;
  SplitDateText(date, &year, &month, &day);
  DateParts parts;
  parts.year = uint16_t(year), parts.month = uint16_t(month), parts.day = uint16_t(day);
  // Masks such as JJJJ print the day's name, so the weekday must be known before the date is
  // formatted.
  ComputeDayOfWeek(&parts);
  // The leading :: is needed, since the plain name would find this member function and not the
  // free one.
  return ::FormatDate(parts, mask, false, DateContext{});
}

// Narrow columns show the initials, wide ones the full day names, the
// others abbreviated names with a dot.
std::u16string CCalendarPainter::GetHeaderText(int32_t column, int32_t columnWidth, int32_t fontHeight) const {
  // With a font height of 13, columns up to 39 pixels show the initials, those from 40 to 130 the
  // short names, and wider ones the full names.
  if (3 * fontHeight >= columnWidth) return calendar_.GetDayHeader(column);
  const int32_t k = Modulo7(column + calendar_.firstDayOfWeek);
  // 1 December 2008 was a Monday, so the days 1 to 6 stand for Monday to Saturday and the 7th for
  // Sunday, which is k = 0.
  const DateText reference = MakeDateText(2008, 12, k == 0 ? 7 : k);
  return 10 * fontHeight < columnWidth ? FormatDate(reference, u"JJJJ") : FormatDate(reference, u"JJJ") + u".";
}

CCalendarLook CCalendarPainter::pGetDayLook(uint32_t state, CCalendarDay* day) const noexcept {
  const CCalendarStyle& style = calendar_.looks;
  // The order of the layers is their priority: a selected holiday on a Sunday gets the row,
  // Sunday, holiday and selected looks, in that order.
  CCalendarLook look = style.dayCells;
  look.pLayer((state & CCalendar::kStateOddWeek) ? style.oddRows : style.evenRows);
  if (state & CCalendar::kStateSunday) look.pLayer(style.sundays);
  if (state & CCalendar::kStateSaturday) look.pLayer(style.saturdays);
  if (state & CCalendar::kStateHoliday) look.pLayer(style.holidays);
  if (state & CCalendar::kStateOutOfLimits) look.pLayer(style.outOfLimits);
  if (state & CCalendar::kStateOtherMonth) {
    // The other months' look is returned alone, so the row, weekend and holiday layers laid so far
    // do not show in a hidden day's cell.
    if (calendar_.bHasStyleFlag(CCalendar::kOtherMonthsHidden)) return style.otherMonths;
    look.pLayer(style.otherMonths);
  }
  if (state & CCalendar::kStateToday) look.pLayer(style.today);
  // The day object's look lies over today's and under the selection; in another month's cell it
  // needs the style flag as well.
  if (day && (!(state & CCalendar::kStateOtherMonth) || calendar_.bHasStyleFlag(CCalendar::kDayLooksOnOtherMonths)))
    look.pLayer(day->look);
  if (state & CCalendar::kStateSelected) look.pLayer(style.selected);
  return look;
}

namespace {

void DrawLook(ui::Hdc dc, const CCalendarLook& look, const ui::Rect& rect, const std::u16string& text, bool disabled,
              bool pressed = false) {
  // Background, frame and text are drawn in this order, each over the one before. An unset
  // background leaves visible what is already there, such as the background image.
  if (CCalendarLook::bIsSetColour(look.background)) {
    const ui::Hgdi brush = hCreateColourBrush(look.background);
    gdi::FillRect(dc, rect, brush);
    gdi::DeleteObject(brush);
  }
  if (look.frameShape == kButtonFrame) {
    gdi::DrawFrameControl(dc, rect, gdi::DFC_BUTTON, gdi::DFCS_BUTTONPUSH | (pressed ? gdi::DFCS_PUSHED : 0));
  } else if ((look.frameShape == kPlainFrame || look.frameShape == kGridFrame || look.frameShape == kHeaderFrame) &&
             CCalendarLook::bIsSetColour(look.border1)) {
    const ui::Hgdi pen = hCreateColourPen(look.border1, 0, 1);
    const ui::Hgdi old = gdi::SelectObject(dc, pen);
    // The right and bottom edges are one pixel inside, as the rectangle excludes them. The first
    // corner is repeated because Polyline does not close the figure.
    const ui::Point corners[] = {{rect.left, rect.top},
                                 {rect.right - 1, rect.top},
                                 {rect.right - 1, rect.bottom - 1},
                                 {rect.left, rect.bottom - 1},
                                 {rect.left, rect.top}};
    gdi::Polyline(dc, corners, 5);
    // GDI objects must be out of the DC before they are deleted.
    gdi::SelectObject(dc, old);
    gdi::DeleteObject(pen);
  }
  if (text.empty()) return;
  gdi::SetBackMode(dc, gdi::TRANSPARENT);
  // The disabled grey wins over the look's own colour; an unset colour falls back to 0.
  const uint32_t colour = disabled ? kDisabledColour : CCalendarLook::bIsSetColour(look.text) ? look.text : 0;
  gdi::SetTextColour(dc, nColourToRgb(colour));
  ui::Rect area = rect;
  const uint32_t across = look.horizontal == 1 ? gdi::DT_CENTER : look.horizontal == 2 ? gdi::DT_RIGHT : gdi::DT_LEFT;
  const uint32_t down = look.vertical == 1 ? gdi::DT_VCENTER : look.vertical == 2 ? gdi::DT_BOTTOM : gdi::DT_TOP;
  CFieldFont font;
  const ui::Hgdi previous = hSelectLookFont(dc, look, font);
  // DrawText honours the vertical flags only together with DT_SINGLELINE, and DT_NOPREFIX keeps an
  // ampersand in a caption from turning into an underline.
  gdi::DrawText(dc, text.c_str(), int32_t(text.size()), &area, across | down | gdi::DT_SINGLELINE | gdi::DT_NOPREFIX);
  // The earlier font goes back before `font` leaves its scope.
  if (previous) gdi::SelectObject(dc, previous);
}

}  // namespace

CCalendarPainter::~CCalendarPainter() { ResetImages(); }

namespace {

// The whole image stretched over the rectangle.
void DrawImage(ui::Hdc dc, CImageInterface& image, const gdi::Rect& rect) {
  const SImageSize size = ImageSizeOf(&image);
  DrawImagePiece(&image, dc, {0, 0, size.width, size.height}, rect);
}

}  // namespace

void CCalendarPainter::Follow(NamedImage& loaded, const std::u16string& name) noexcept {
  // The name is stored even when loading fails, so a missing file is not tried again at each paint
  // but only after the name has changed.
  if (name == loaded.name) return;
  if (loaded.image) loaded.image->Release();
  // Cleared before the load, so that an empty name leaves no pointer to the released image.
  loaded.image = nullptr;
  loaded.name = name;
  if (!name.empty()) calendar_.LoadImageFile(name.c_str(), &loaded.image, nullptr, nullptr);
}

void CCalendarPainter::ResetImages() noexcept {
  // Following an empty name releases the image and forgets its name, so a later paint loads it
  // again.
  for (NamedImage* loaded : {&background_, &nextArrow_, &previousArrow_}) Follow(*loaded, {});
}

void CCalendarPainter::PaintBackground(ui::Hdc dc) noexcept {
  Follow(background_, calendar_.backgroundImage);
  if (background_.image) DrawImage(dc, *background_.image, {0, 0, calendar_.nClientWidth, calendar_.nClientHeight});
}

// The day cells' font is held for the whole paint, so that the cells that
// draw with it share one handle.
void CCalendarPainter::Paint(ui::Hdc dc) noexcept {
  const CCalendarStyle& style = calendar_.looks;
  CFieldFont dayFont;
  // The selection is undone at once, since DrawLook selects a font itself for each text; `dayFont`
  // only has to stay in scope until the end.
  if (const ui::Hgdi previous = hSelectLookFont(dc, style.dayCells, dayFont)) gdi::SelectObject(dc, previous);
  const ui::Rect client{0, 0, calendar_.nClientWidth, calendar_.nClientHeight};
  // Painted from back to front: the field's look, the image over it, then the bars and the grid.
  DrawLook(dc, style.field, client, {}, false);
  PaintBackground(dc);
  PaintTitleBar(dc);
  if (calendar_.view == CCalendar::kYearView) {
    PaintYearView(dc);
  } else {
    PaintHeader(dc);
    PaintMonthGrid(dc);
  }
  if (calendar_.bHasStyleFlag(CCalendar::kTodayBar)) PaintTodayBar(dc);
}

void CCalendarPainter::PaintTitleBar(ui::Hdc dc) noexcept {
  // Both images must be up to date before PaintArrow asks for them.
  Follow(nextArrow_, calendar_.looks.nextArrowImage);
  Follow(previousArrow_, calendar_.looks.previousArrowImage);
  PaintArrow(dc, kHitPrevious);
  PaintArrow(dc, kHitNext);
  CCalendarLook look = calendar_.looks.dayCells;
  // The day cells' frame is dropped before the title's look is laid over, so a frame set for the
  // title itself remains. The centring comes afterwards and overrides both looks.
  look.frameShape = 0;
  look.pLayer(calendar_.looks.title);
  look.horizontal = 1;
  const bool year = calendar_.view == CCalendar::kYearView;
  // The year view shows the year alone, whatever title format is set.
  const std::u16string format = calendar_.titleFormat.empty() ? u"MMMM AAAA" : calendar_.titleFormat;
  DrawLook(dc, look, GetTitleTextRect(), FormatDate(calendar_.GetDisplayedMonth(), year ? u"AAAA" : format),
           !calendar_.bIsActive());
}

// The arrows look as a button, with the arrow's image or a triangle
// pointing left or right in the look's text colour, grey when the step is
// refused.
void CCalendarPainter::PaintArrow(ui::Hdc dc, int32_t code) noexcept {
  const ui::Rect rect = GetArrowRect(code);
  const int32_t state = nGetElementState(code);
  DrawLook(dc, calendar_.looks.arrows, rect, {}, state == kDisabled, state == kPressed);
  // An image takes the triangle's place over the button look, so the greying below concerns the
  // triangle only.
  if (CImageInterface* image = pArrowImage(code)) {
    DrawImage(dc, *image, rect);
    return;
  }
  const bool grey = calendar_.bIsPageStepBlocked(code) || !calendar_.bIsActive();
  const int32_t size = rect.Width() > 12 ? 4 : 2;
  const int32_t cx = (rect.left + rect.right) / 2, cy = (rect.top + rect.bottom) / 2;
  // The tip is on the side it points to: with a centre of 12 and a size of 4, the previous arrow
  // has its tip at 8 and its base at 16.
  const int32_t tip = code == kHitPrevious ? cx - size : cx + size, base = code == kHitPrevious ? cx + size : cx - size;
  const ui::Point triangle[] = {{tip, cy}, {base, cy - size}, {base, cy + size}};
  const CCalendarLook& arrows = calendar_.looks.arrows;
  const uint32_t colour = grey ? kDisabledColour : CCalendarLook::bIsSetColour(arrows.text) ? arrows.text : 0;
  // Polygon fills with the brush and outlines with the pen, so both get the same colour.
  const ui::Hgdi brush = hCreateColourBrush(colour), pen = hCreateColourPen(colour, 0, 1);
  const ui::Hgdi oldBrush = gdi::SelectObject(dc, brush), oldPen = gdi::SelectObject(dc, pen);
  gdi::Polygon(dc, triangle, 3);
  gdi::SelectObject(dc, oldBrush);
  gdi::SelectObject(dc, oldPen);
  gdi::DeleteObject(brush);
  gdi::DeleteObject(pen);
}

void CCalendarPainter::PaintHeader(ui::Hdc dc) noexcept {
  CCalendarLook look = LaidOverDayCells(calendar_.looks, calendar_.looks.dayHeader);
  // Dropped after the layering, unlike in the title, so no cell has a frame; one outline is drawn
  // around the whole row below.
  look.frameShape = 0;
  // A logical font's height can be negative, so the sign is dropped; 0 takes the default line
  // height.
  const int32_t fontHeight = look.height ? std::abs(look.height) : kLineHeight;
  const ui::Rect header = GetHeaderRect();
  const int32_t width = header.Width() / 7;
  for (int32_t column = 0; column < 7; ++column) {
    const ui::Rect cell{header.left + column * width, header.top, header.left + (column + 1) * width, header.bottom};
    DrawLook(dc, look, cell, GetHeaderText(column, width, fontHeight), !calendar_.bIsActive());
  }
  CCalendarLook outline;
  outline.frameShape = kPlainFrame, outline.border1 = calendar_.looks.dayHeader.border1;
  DrawLook(dc, outline, {header.left - 1, header.top - 1, header.right, header.bottom}, {}, false);
}

void CCalendarPainter::PaintMonthGrid(ui::Hdc dc) noexcept {
  const ui::Rect grid = GetGridRect();
  const ui::Size cell = GetCellSize();
  DateText first = calendar_.GetDisplayedMonth();
  // The grid starts as many days before the first as the offset says, and its 42 cells then follow
  // day by day across the month ends.
  DateTextAddDays(first, -nGridOffset());
  for (int32_t index = 0; index < 42; ++index) {
    DateText date = first;
    DateTextAddDays(date, index);
    const CalendarDayState state = calendar_.GetDayState(date);
    // The place of a cell comes from its index, so skipping one does not shift the others.
    if (state.day == 0) continue;
    const int32_t row = index / 7, column = index % 7;
    const ui::Rect rect{grid.left + column * cell.cx, grid.top + row * cell.cy, grid.left + (column + 1) * cell.cx,
                        grid.top + (row + 1) * cell.cy};
    const CCalendarLook look = pGetDayLook(state.bits, state.dayObject);
    // A hidden day still gets its background and frame; only the number is left out.
    const bool hidden = (state.bits & CCalendar::kStateOtherMonth) &&
                        calendar_.bHasStyleFlag(CCalendar::kOtherMonthsHidden);
    const std::string digits = std::to_string(state.day);
    DrawLook(dc, look, rect, hidden ? std::u16string() : std::u16string(digits.begin(), digits.end()),
             !calendar_.bIsActive());
  }
}

void CCalendarPainter::PaintYearView(ui::Hdc dc) noexcept {
  const ui::Rect grid = GetYearGridRect();
  // The same division as in nHitTestYear; if they differed, a click could pick another month than
  // the one drawn there.
  const int32_t width = std::max(1, grid.Width() / 3), height = std::max(1, grid.Height() / 4);
  int32_t year = 0, month = 0, day = 0;
  SplitDateText(calendar_.GetDisplayedMonth(), &year, &month, &day);
  for (int32_t shown = 1; shown <= 12; ++shown) {
    const DateText first = MakeDateText(year, shown, 1);
    const int32_t column = (shown - 1) % 3, row = (shown - 1) / 3;
    const ui::Rect rect{grid.left + column * width, grid.top + row * height, grid.left + (column + 1) * width,
                        grid.top + (row + 1) * height};
    CCalendarLook look = calendar_.looks.dayCells;
    const bool selectedMonth = calendar_.mainDate.size() == 8 && calendar_.mainDate.compare(0, 6, first, 0, 6) == 0;
    // Twelve months share one code, so the date decides. Hit testing gives a month without
    // selectable days another code, so pointing at it does not highlight it.
    const bool hovered = hoverCode == kHitMonth && hoverDate == first;
    const bool pressed = pressedCode == kHitMonth && pressedDate == first;
    if (selectedMonth || hovered || pressed) look.pLayer(calendar_.looks.selected);
    DrawLook(dc, look, rect, FormatDate(first, u"MMMM"),
             !calendar_.bIsActive() || calendar_.bMonthHasNoSelectableDay(first));
  }
}

void CCalendarPainter::PaintTodayBar(ui::Hdc dc) noexcept {
  const CCalendarLook look = TodayBarLook();
  // In range mode the bar is hit under its own code, so both codes are tested. The pressed state
  // shows only when the look has the button frame.
  const bool pressed = pressedCode == kHitTodayRange || nGetElementState(kHitToday) == kPressed;
  DrawLook(dc, look, GetTodayBarRect(), TodayCaption(), !calendar_.bIsActive(), pressed);
}
