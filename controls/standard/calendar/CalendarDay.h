#pragma once
// CCalendarDay: the language object of one date of a calendar (type 69),
// reached by subscripting the calendar with a date. It gives that day its
// own colours, alignment and tooltip text, laid over the day's other
// looks when the painter draws its cell.
#include <cstdint>
#include <memory>
#include <string>

#include "controls/objectmodel/language/LanguageObject.h"
#include "controls/objectmodel/windows/FieldWindowPart.h"
#include "controls/standard/calendar/CalendarStyle.h"
#include "controls/standard/calendar/dates/DateTexts.h"

class CCalendar;
class CTypedValue;
struct FontDescription;

class CCalendarDay : public CLanguageObject, public IFieldWindowPart {
 public:
  static constexpr uint32_t kControlType = 69;
  static constexpr uint32_t kButtonFace = 0xF2000000;

  // A day of a calendar (null: none, the date is then today's).
  CCalendarDay(CCalendar* calendar, const DateText& date) noexcept;
  ~CCalendarDay() override;
  // The factory's creator of type 69: a day of no calendar.
  static int32_t Create(IFieldWindowPart** out) noexcept;

  ILanguageObject* pGetLanguageObject() noexcept override { return nAddReference(); }
  void AddReference() noexcept override { nAddReference(); }
  void Release() noexcept override { nReleaseReference(); }
  uint32_t nGetControlType() noexcept override { return kControlType; }
  // The calendar forgets the day when it drops its day objects.
  void DetachCalendar() noexcept { calendar_ = nullptr; }

  std::u16string GetName() const;
  const DateText& GetDate() const noexcept { return date_; }
  void SetToolTip(const std::u16string& text) noexcept;
  void SetTextColour(int32_t colour) noexcept;
  void SetBackgroundColour(int32_t colour) noexcept;
  void SetVerticalAlignment(CTypedValue* value) noexcept;
  void SetHorizontalAlignment(CTypedValue* value) noexcept;
  // The language's font replaces the look's (the colour, unless omitted,
  // its text colour); each attribute that differs from the previous font
  // marks its layer bit.
  void SetFont(const void* logFont, uint32_t colour, uint32_t resolution) noexcept override;
  void* pGetFont() noexcept override;
  // Tells the calendar's painter the day changed (only for a day of the
  // displayed month).
  void NotifyChange(uint32_t reason) noexcept;

  ILanguageObject* SetProperty0(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty0(CTypedValue* out) noexcept override;
  ILanguageObject* GetProperty1(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty4(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty4(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty20(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty20(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty21(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty21(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty40(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty40(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty41(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty41(CTypedValue* out) noexcept override;

  CCalendarLook look;
  std::u16string toolTip;

 private:
  static uint32_t nStoredColour(int32_t colour) noexcept;
  static int32_t nShownColour(uint32_t colour) noexcept;
  CCalendar* calendar_;
  DateText date_;
  std::unique_ptr<FontDescription> fontDescription_;
};
