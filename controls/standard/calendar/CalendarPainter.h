#pragma once
// CCalendarPainter: lays out, paints and hit-tests a calendar. The month
// view is a title bar with two arrows, a row of day names and a grid of
// 6 x 7 days; the year view a title bar and 4 x 3 months; a today bar
// may follow below. Each day cell's look is its state looks laid over the
// day-cell look.
#include <cstdint>
#include <string>

#include "controls/objectmodel/containers/LogFontRecord.h"
#include "controls/standard/calendar/CalendarStyle.h"
#include "controls/standard/calendar/dates/DateTexts.h"
#include "platform/ui/Types.h"

class CCalendar;
class CCalendarDay;
class CImageInterface;

class CCalendarPainter {
 public:
  // Hit codes.
  enum : int32_t {
    kHitNothing = 0, kHitPrevious = 2, kHitNext = 3, kHitTitle = 4, kHitDay = 6, kHitOutOfLimits = 7,
    kHitNextMonthDay = 8, kHitPreviousMonthDay = 9, kHitToday = 10, kHitTodayRange = 11, kHitOutside = 12,
    kHitMonth = 13, kHitEmptyMonth = 14
  };
  // Element look states.
  enum : int32_t { kNormal = 0, kPressed = 1, kDisabled = 2, kFocused = 3, kHover = 4 };

  explicit CCalendarPainter(CCalendar& calendar) noexcept : calendar_(calendar) {}
  ~CCalendarPainter();
  CCalendarPainter(const CCalendarPainter&) = delete;
  CCalendarPainter& operator=(const CCalendarPainter&) = delete;

  // Layout for the field's client size.
  int32_t nGetTitleHeight() const noexcept;
  int32_t nGetHeaderHeight() const noexcept;
  platform::ui::Rect GetGridRect() const noexcept;
  platform::ui::Rect GetTitleBarRect() const noexcept;
  platform::ui::Rect GetArrowRect(int32_t kind) const noexcept;
  platform::ui::Rect GetTitleTextRect() const noexcept;
  platform::ui::Rect GetHeaderRect() const noexcept;
  platform::ui::Size GetCellSize() const noexcept;
  platform::ui::Rect GetTodayBarRect() const noexcept;
  platform::ui::Rect GetYearGridRect() const noexcept;
  bool bGetDayRect(const DateText& date, platform::ui::Rect* out) const noexcept;
  // The hit code at a point, with the date where one applies.
  int32_t nHitTest(int32_t x, int32_t y, DateText* date) const noexcept;
  int32_t nGetView() const noexcept;
  int32_t nGetElementState(int32_t code) const noexcept;

  void Paint(platform::ui::Hdc dc) noexcept;
  // Releases the background and arrow images; the next paint loads them
  // again by name.
  void ResetImages() noexcept;
  CImageInterface* pBackgroundImage() const noexcept { return background_.image; }
  CImageInterface* pArrowImage(int32_t code) const noexcept {
    return code == kHitNext ? nextArrow_.image : previousArrow_.image;
  }
  // Repaints the element's rectangle.
  void InvalidateElement(int32_t code, const DateText& date) noexcept;
  void InvalidateDay(uint32_t reason, CCalendarDay* day) noexcept;
  static bool bIsRepaintProperty(uint32_t reason) noexcept;
  void SetHoverElement(int32_t code, const DateText& date) noexcept;
  void SetPressedElement(int32_t code, const DateText& date) noexcept;
  void Repaint() noexcept;
  void CloseFieldWindow() noexcept;
  // The day look of a state: the state looks laid over the day-cell look.
  CCalendarLook pGetDayLook(uint32_t state, CCalendarDay* day) const noexcept;
  std::u16string GetHeaderText(int32_t column, int32_t columnWidth, int32_t fontHeight) const;
  std::u16string TodayCaption() const;
  // The day-cell look with the today bar's laid over it.
  CCalendarLook TodayBarLook() const noexcept;
  // A date through a date display mask.
  static std::u16string FormatDate(const DateText& date, const std::u16string& mask);

  int32_t hoverCode = 0, pressedCode = 0;
  DateText hoverDate, pressedDate;

 private:
  int32_t nGridOffset() const noexcept;
  int32_t nHitTestMonth(int32_t x, int32_t y, DateText* date) const noexcept;
  int32_t nHitTestYear(int32_t x, int32_t y, DateText* date) const noexcept;
  // The calendar's background image over the client area.
  void PaintBackground(platform::ui::Hdc dc) noexcept;
  void PaintTitleBar(platform::ui::Hdc dc) noexcept;
  void PaintArrow(platform::ui::Hdc dc, int32_t code) noexcept;
  void PaintHeader(platform::ui::Hdc dc) noexcept;
  void PaintMonthGrid(platform::ui::Hdc dc) noexcept;
  void PaintYearView(platform::ui::Hdc dc) noexcept;
  void PaintTodayBar(platform::ui::Hdc dc) noexcept;
  bool bElementMatches(int32_t code, const DateText& date, int32_t otherCode, const DateText& otherDate) const;
  // A bar's line height, measured once for the font of its look.
  struct MeasuredLine {
    LogFontRecord font{};
    int32_t height = 0;
    bool measured = false;
  };
  int32_t nBarHeight(const CCalendarLook& upper, MeasuredLine& line) const noexcept;
  // The today caption's width, measured again only when its text or font changes.
  int32_t nTodayCaptionWidth() const noexcept;
  struct MeasuredCaption {
    LogFontRecord font{};
    std::u16string text;
    int32_t width = 0;
    bool measured = false;
  };
  CCalendar& calendar_;
  mutable MeasuredLine titleLine_, headerLine_;
  mutable MeasuredCaption todayCaption_;
  // An image and the name it was loaded by.
  struct NamedImage {
    CImageInterface* image = nullptr;
    std::u16string name;
  };
  // Loads the image again when its name changed; an empty name holds none.
  void Follow(NamedImage& loaded, const std::u16string& name) noexcept;
  NamedImage background_, nextArrow_, previousArrow_;
};
