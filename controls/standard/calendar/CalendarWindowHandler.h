#pragma once
// CCalendarWindowHandler: the calendar's reactions to the pointer and the
// keys: page arrows with auto-repeat, the title switching between month
// and year view, picking days (single, Ctrl and Shift clicks, range
// drags), the today bar, keyboard moves, validating or cancelling a
// drop-down, and the tooltip of the day under the pointer.
#include <cstdint>
#include <string>

#include "controls/objectmodel/windows/FieldWindowPart.h"
#include "controls/standard/calendar/dates/DateTexts.h"

class CCalendar;
class CCalendarPainter;

class CCalendarWindowHandler {
 public:
  static constexpr uint32_t kRepeatTimer = 1;
  static constexpr uint32_t kShift = 0x2000000, kCtrl = 0x4000000, kAlt = 0x8000000;

  explicit CCalendarWindowHandler(CCalendar& calendar) noexcept : calendar_(calendar) {}
  ~CCalendarWindowHandler();

  static WindowHandler GetMessageHandler(uint32_t message) noexcept;
  CCalendarPainter* pGetPainter() const noexcept;

  // The painter's hit code, with a refused page step as nothing.
  int32_t nHitTest(int32_t x, int32_t y, DateText* date) const noexcept;
  // The repeat interval of the page arrows for speed flags and a count.
  static uint32_t nRepeatInterval(uint32_t speed, int32_t count) noexcept;
  void StartRepeat(int32_t code, uint32_t speed, int32_t count) noexcept;
  void StopRepeat() noexcept;
  void UpdateToolTip(int32_t code, const DateText& date) noexcept;

  void OnButtonDown(uint32_t modifier, int32_t x, int32_t y) noexcept;
  void OnButtonUp(int32_t x, int32_t y) noexcept;
  void OnMouseMove(int32_t x, int32_t y) noexcept;
  void OnDoubleClick(uint32_t modifier, int32_t x, int32_t y) noexcept;
  // 0 when the key was taken, 1 to let it go on.
  int32_t OnKeyDown(uint32_t modifier, uint32_t key) noexcept;
  void OnTimer(uint32_t id) noexcept;

  uint32_t timer = 0;
  int32_t repeatCode = 0, repeatCount = 0;
  std::u16string toolTip;

 private:
  int32_t nPress(uint32_t modifier, int32_t x, int32_t y) noexcept;
  void Toggle(const DateText& date, int32_t pageReason) noexcept;
  CCalendar& calendar_;
};
