#pragma once
// CCalendar: the field of control type 47, a month calendar the library
// draws itself. It shows one month as six weeks or one year as twelve
// months, and the user picks one date, several dates or a range of dates.
// Dates are "YYYYMMDD" texts; the painter lays out, draws and hit-tests
// the field, the window handler turns the pointer and the keys into the
// selection and page operations below.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "controls/standard/calendar/CalendarPainter.h"
#include "controls/standard/calendar/CalendarWindowHandler.h"
#include "controls/standard/calendar/dates/DateTexts.h"
#include "controls/standard/interactive/InteractiveField.h"

class CCalendarDay;
class CLanguageSettings;
struct FontDescription;
class CStyleDesc;

// The state of one day cell as the painter sees it.
struct CalendarDayState {
  int32_t day = 0;
  uint32_t bits = 0;
  CCalendarDay* dayObject = nullptr;
};

class CCalendar : public CInteractiveField {
 public:
  static constexpr uint32_t kControlType = 47;
  static constexpr uint32_t kKindText = 25590, kTodayText = 25589;
  static constexpr uint32_t kWrittenVersion = 13005;
  // Style flags.
  static constexpr uint32_t kMultiple = 0x1, kTodayBar = 0x2, kOtherMonthsClickable = 0x8,
                            kDayLooksOnOtherMonths = 0x10, kOtherMonthsHidden = 0x20, kRange = 0x40;
  static constexpr uint32_t kDefaultStyle = kTodayBar | kOtherMonthsClickable;
  // Day state bits.
  static constexpr uint32_t kStateEvenWeek = 0x1, kStateOddWeek = 0x2, kStateOtherMonth = 0x4,
                            kStateOutOfLimits = 0x8, kStateSunday = 0x10, kStateSaturday = 0x20,
                            kStateToday = 0x40, kStateSelected = 0x80, kStateHoliday = 0x100,
                            kStatePressed = 0x200, kStateFocused = 0x400, kStateHover = 0x800,
                            kStateDisabled = 0x2000;
  // Events: page changed, selection changed, today picked, page changed
  // by the user.
  static constexpr uint32_t kEventPage = 118, kEventSelection = 120, kEventToday = 124, kEventUserPage = 149;
  // Selection reasons and page reasons.
  static constexpr int32_t kByUser = 2, kByProgram = 6, kByDrag = 8;
  static constexpr int32_t kPagePicked = 0, kPageNext = 1, kPagePrevious = 2, kPageToday = 3, kPageMonth = 4,
                           kPageProgram = 5, kPageKeyboard = 6, kPageDrag = 7;
  static constexpr int32_t kMonthView = 0, kYearView = 1;
  static constexpr int32_t kValidate = 1, kCancel = 2;
  static constexpr const char16_t* kPlainFormat = u"AAAAMMJJ";

  CCalendar() noexcept;
  ~CCalendar() override;
  // The language's font is the day cells' (with their text colour unless
  // omitted); every element drawn over the day-cell look takes it.
  void SetFont(const void* logFont, uint32_t colour, uint32_t resolution) noexcept override;
  void* pGetFont() noexcept override;

  uint32_t nGetControlType() noexcept override { return kControlType; }
  // The calendar's kind text, the message that names its kind.
  static constexpr uint32_t nKindTextId() noexcept { return kKindText; }
  uint32_t nGetKindNameMessage() noexcept override { return nKindTextId(); }
  MadeAppearance CreateAppearance() noexcept override;
  int32_t nInitialise() noexcept override;
  bool bWriteDescription(CBinaryStream& stream) noexcept override;
  void ReadDescription(CBinaryStream& stream) noexcept override;
  void PaintContent(platform::ui::Hdc dc) noexcept override;
  WindowHandler pGetWindowHandlerFor(uint32_t message) noexcept override;

  // The decimal text of the type code plus the style flags.
  std::u16string GetKindKey() const;
  void SetStyleFlag(uint32_t bits, bool on) noexcept;
  bool bHasStyleFlag(uint32_t bits) const noexcept { return (style & bits) == bits; }
  bool bIsRange() const noexcept { return (style & kRange) != 0; }
  bool bIsMultiple() const noexcept { return (style & kMultiple) != 0; }
  void SetFirstDayOfWeek(int32_t day) noexcept;
  // Takes the language settings of the field's window and builds the day
  // initials with them again.
  void RefreshLanguageSettings() noexcept;
  // The language settings the calendar holds, with a reference taken (the
  // caller releases it); null before its first layout.
  CLanguageSettings* pGetLanguageSettings() noexcept override;
  // The language settings again, then the base layout.
  CField* UpdateLayoutFromParent() noexcept override;
  // The seven day initials from the custom ones, or the day names of the
  // language settings, rotated to start on the first day of the week.
  void BuildDayInitials() noexcept;
  std::u16string GetDayHeader(int32_t column) const;

  // The value: the main date as a date value, or through the value
  // format; and the whole selection as a text.
  bool bValueToDateText(CTypedValue* value, DateText& out) noexcept;
  void DateTextToValue(const DateText& date, CTypedValue* out) noexcept;
  std::u16string GetValueText();
  void SetValueText(const std::u16string& text) noexcept;
  bool bSetLimitsFromText(const std::u16string& text) noexcept;
  // Clears the selection, takes the description's value or today, drops
  // the day objects and clamps the page.
  void ApplyInitialValue() noexcept;

  // Selection.
  void SetDate(const DateText& date, int32_t selectionReason, int32_t pageReason) noexcept;
  int32_t AddDate(const DateText& date, int32_t selectionReason, int32_t pageReason) noexcept;
  void SelectTo(const DateText& date, int32_t pageReason, int32_t selectionReason) noexcept;
  void UnselectDate(const DateText& date, int32_t selectionReason, int32_t pageReason) noexcept;
  bool GetNthSelectedDate(size_t index, DateText& out) const;
  void GetSelectionBounds(DateText& smallest, DateText& largest) const;
  void MoveSelection(int32_t days) noexcept;
  void NotifySelection(int32_t selectionReason, int32_t pageReason) noexcept;
  bool bDropDatesOutsideLimits() noexcept;
  bool bIsSelectedText(std::u16string_view date) const noexcept;
  bool bIsSelected(std::u16string_view date) const noexcept;
  bool bIsMainDate(std::u16string_view date) const noexcept { return !mainDate.empty() && date == mainDate; }
  bool bIsWithinLimits(std::u16string_view date) const noexcept;
  bool bIsPressedDay(std::u16string_view date) const noexcept;
  bool bIsHoverDay(std::u16string_view date) const noexcept;
  bool bIsSunday(int32_t dayOfWeek) const noexcept { return dayOfWeek == 0; }
  bool bIsSaturday(int32_t dayOfWeek) const noexcept { return dayOfWeek == 6; }

  // Pages and views.
  const DateText& GetDisplayedMonth() const noexcept;
  void ShowDate(const DateText& date, int32_t pageReason) noexcept;
  void NotifyPageChange(int32_t reason, const DateText& oldMonth, const DateText& newMonth) noexcept;
  bool bClampDisplayedMonth() noexcept;
  void PreviousPage() noexcept;
  void NextPage() noexcept;
  bool bIsPageStepBlocked(int32_t direction) const noexcept;
  void ShowYearView() noexcept;
  void ShowMonthView() noexcept;
  void PickMonth(const DateText& date) noexcept;
  bool bMonthHasNoSelectableDay(const DateText& firstOfMonth) const noexcept;
  CalendarDayState GetDayState(const DateText& date) noexcept;
  // Validates (1) or cancels (2) a drop-down or date-selector calendar.
  void CloseDropDown(int32_t how) noexcept;

  // The day object of a date (made on first use, kept in the day map).
  CCalendarDay* pGetDay(const DateText& date) noexcept;
  CCalendarDay* pFindDay(const DateText& date) const noexcept;
  ILanguageObject* GetDay(CTypedValue* index, CXError* error) noexcept;
  // The language's subscript: the date's digits as a number.
  ILanguageObject* pGetElement(int32_t number, CXError* error) noexcept override;
  void ReleaseDayObjects() noexcept;

  CCalendarPainter& Painter() noexcept { return painter_; }
  CCalendarWindowHandler& Handler() noexcept { return handler_; }
  bool bIsActive() noexcept { return nState == kActive && !bIsDisabled(); }
  bool bHasFocus() noexcept;

  ILanguageObject* SetProperty1(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty1(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty20(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty20(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty21(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty21(CTypedValue* out) noexcept override;
  // The value as a whole (remembered and restored): the value text.
  std::u16string GetSavedValueText() noexcept override;
  void SetSavedValueText(const std::u16string& text) noexcept override;
  ILanguageObject* SetProperty52(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty52(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty56(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty56(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty57(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty57(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty75(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty75(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty156(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty156(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty172(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty172(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty173(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty173(CTypedValue* out) noexcept override;

  uint32_t style = kDefaultStyle;
  DateText minimumDate, maximumDate;
  std::u16string titleFormat = u"MMMM AAAA", customInitials, todayCaption;
  DateText mainDate;
  std::vector<DateText> extraDates;
  DateText displayedMonth, today;
  uint32_t dropDownMode = 0, dateSelectorMode = 0;
  int32_t view = kMonthView;
  std::u16string dayInitials;
  std::u16string backgroundImage;
  int32_t firstDayOfWeek = 1;
  std::u16string valueFormat = kPlainFormat;
  uint32_t notifying = 0;
  CCalendarStyle looks;
  // The popup that shows a drop-down calendar (0: none).
  platform::ui::Hwnd popupHost = 0;

 private:
  void ReadOwnRecord(CBinaryStream& stream) noexcept;
  bool bSetLimit(CTypedValue* value, DateText& limit) noexcept;
  bool bUsesPlainFormat() const noexcept { return valueFormat == kPlainFormat; }
  CStyleDesc* styleDesc_ = nullptr;
  CLanguageSettings* languageSettings_ = nullptr;
  std::map<DateText, CCalendarDay*> days_;
  CCalendarPainter painter_;
  CCalendarWindowHandler handler_;
  std::unique_ptr<FontDescription> fontDescription_;
};

// Installs the creator of type 47 in the control factory.
void InstallCalendarKind() noexcept;
