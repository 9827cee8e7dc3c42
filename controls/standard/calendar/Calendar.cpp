/*
 * Keeps a calendar's dates, limits, value properties and day objects in step with each other.
 * Incoming values become "YYYYMMDD" texts in bValueToDateText and then go to SetDate, AddDate or
 * SelectTo, or are stored as a limit; DateTextToValue is the way back, and both depend on
 * valueFormat. The language settings are held by reference and feed the day initials, which are
 * rebuilt when the settings or the first day of the week change. Day objects sit in days_ by date,
 * made on request and dropped together.
 */
#include "controls/standard/calendar/Calendar.h"

#include <algorithm>
#include <new>

#include "common/values/CTypedValue.h"
#include "controls/masks/dates/CompactDates.h"
#include "controls/masks/dates/DateNames.h"
#include "controls/masks/dates/LanguageSettings.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/objectmodel/fieldproperties/PropertyValues.h"
#include "controls/objectmodel/language/FontDescription.h"
#include "controls/standard/calendar/CalendarDay.h"
#include "controls/standard/calendar/CalendarStyleDesc.h"
#include "platform/ui/Input.h"

namespace {

constexpr int32_t kFailed = int32_t(0x80004005);

}  // namespace

// CCalendarDay passes its own creator because its constructor takes a calendar and a date; Create
// supplies null and an empty text for them.
void InstallCalendarKind() noexcept {
  SetKindCreator(CCalendar::kControlType, nCreateFieldOfKind<CCalendar>);
  SetKindCreator(CCalendarDay::kControlType, CCalendarDay::Create);
}

CCalendar::CCalendar() noexcept : painter_(*this), handler_(*this) {
  DateTextToday(mainDate);
  today = mainDate;
  // Pages are named by the first of their month: 20240315 gives "202403" + "01", so 20240301.
  displayedMonth = mainDate.substr(0, 6) + u"01";
  // No language settings are held yet, so these initials come from DayName(nullptr, day) until the
  // first layout calls RefreshLanguageSettings.
  BuildDayInitials();
}

CCalendar::~CCalendar() {
  if (fontDescription_) ReleaseDescriptionFont(*fontDescription_);
  // Days can outlive the calendar when a caller still holds a reference, so they are detached here
  // and not merely released.
  ReleaseDayObjects();
  if (languageSettings_) languageSettings_->Release();
}

void CCalendar::RefreshLanguageSettings() noexcept {
  // The qualified call is needed: the override would only hand back the settings already held. The
  // new reference is taken before the old one is released, so if both are the same object its
  // count cannot reach zero in between.
  CLanguageSettings* settings = CField::pGetLanguageSettings();
  if (languageSettings_) languageSettings_->Release();
  languageSettings_ = settings;
  BuildDayInitials();
}

CLanguageSettings* CCalendar::pGetLanguageSettings() noexcept {
  if (languageSettings_) languageSettings_->AddReference();
  return languageSettings_;
}

CField* CCalendar::UpdateLayoutFromParent() noexcept {
  RefreshLanguageSettings();
  return CInteractiveField::UpdateLayoutFromParent();
}

// The appearance's description carries the looks' record.
MadeAppearance CCalendar::CreateAppearance() noexcept {
  MadeAppearance made = pMakeDescAppearance<CCalendarStyleDesc>(&styleDesc_);
  // pLooks points at the calendar's own member, so later changes to looks show through it, and the
  // description must not read it once the calendar is gone.
  if (styleDesc_) static_cast<CCalendarStyleDesc*>(styleDesc_)->pLooks = &looks;
  return made;
}

// A base success is not enough: without a style description the result is still kFailed. Positive
// base codes come out as 0.
int32_t CCalendar::nInitialise() noexcept {
  return CInteractiveField::nInitialise() < 0 || !styleDesc_ ? kFailed : 0;
}

// The window is tested first because a missing window would otherwise compare equal to a missing
// focus.
bool CCalendar::bHasFocus() noexcept { return hWnd() && platform::ui::GetFocus() == hWnd(); }

// With the default style the key is 47 + 0x2 + 0x8, so "57". The sum is made in 64 bits and cannot
// wrap.
std::u16string CCalendar::GetKindKey() const {
  const std::string digits = std::to_string(uint64_t(kControlType) + style);
  return std::u16string(digits.begin(), digits.end());
}

void CCalendar::SetStyleFlag(uint32_t bits, bool on) noexcept {
  style = on ? style | bits : style & ~bits;
  InvalidateField(nullptr, 0);
}

// A day outside 0 to 6 is ignored and the old one stays. BuildDayInitials uses the number as an
// offset into seven letters, so this check keeps its rotation in range.
void CCalendar::SetFirstDayOfWeek(int32_t day) noexcept {
  if (day < 0 || day > 6) return;
  firstDayOfWeek = day;
  BuildDayInitials();
  InvalidateField(nullptr, 0);
}

// The first letter of each day name as the names write it (the third for
// a name beginning with the Arabic article, the letter of the day's number
// in Hebrew); custom initials as they stand. Column 0 is the first day of
// the week.
void CCalendar::BuildDayInitials() noexcept {
  static constexpr char16_t kHebrewInitials[] = u"\u05D0\u05D1\u05D2\u05D3\u05D4\u05D5\u05E9";
  const bool hebrew = languageSettings_ && languageSettings_->nLanguageCode() == CLanguageSettings::kHebrew;
  std::u16string initials = customInitials;
  // Custom initials count only when they are exactly seven characters; with any other length all
  // seven are built from the day names.
  if (initials.size() != 7) {
    initials.clear();
    for (int32_t day = 0; day < 7; ++day) {
      const std::u16string name = languageSettings_ ? languageSettings_->DayName(day) : DayName(nullptr, day);
      // An empty name still yields a space, so the text keeps the seven characters that the
      // rotation and GetDayHeader rely on.
      char16_t letter = name.empty() ? u' ' : name[0];
      if (name.size() > 2 && name[0] == 0x0627 && name[1] == 0x0644)
        letter = name[2];
      else if (hebrew)
        letter = kHebrewInitials[day];
      initials += letter;
    }
  }
  // With firstDayOfWeek 1, "SMTWTFS" becomes "MTWTFSS". Custom initials are rotated too, so they
  // must be given starting with day 0.
  std::rotate(initials.begin(), initials.begin() + firstDayOfWeek, initials.end());
  dayInitials = initials;
}

std::u16string CCalendar::GetDayHeader(int32_t column) const {
  if (column < 0 || column > 6 || dayInitials.size() != 7) return {};
  return dayInitials.substr(size_t(column), 1);
}

// A date value gives its digits, an 8-bit date text is a date too; any
// other value is read as a text, through the value format when one is set.
bool CCalendar::bValueToDateText(CTypedValue* value, DateText& out) noexcept {
  if (!value) return false;
  std::u16string text = TextOf(value);
  // Date-typed values are cut to eight characters, so 20240315103000 gives 20240315, but their
  // validity is not checked here. Callers that need a real date test the result again, as
  // bSetLimit and GetDay do.
  if (value->nLowType() == kTypeDateText || value->nLowType() == kTypeAnsiDateText) {
    out = text.size() > 8 ? text.substr(0, 8) : text;
    return true;
  }
  // An empty text succeeds with an empty date; false is kept for values that cannot be read.
  if (text.empty()) {
    out.clear();
    return true;
  }
  // The value format is tried first. When it gives no valid date, the text can still pass below as
  // plain digits.
  if (!bUsesPlainFormat()) {
    const std::u16string read = ReadCompactDate(text, valueFormat);
    if (read.size() <= 8 && bIsValidDateText(read)) {
      out = read;
      return true;
    }
  }
  if (text.size() <= 8 && bIsValidDateText(text)) {
    out = text;
    return true;
  }
  // The conversion works on a copy, so the caller's value keeps its type and content.
  CTypedValue converted(*value);
  if (converted.nConvert(kTypeDateText, 0, nullptr) != 0) return false;
  const std::u16string digits = TextOf(&converted);
  if (!bIsValidDateText(digits)) return false;
  out = digits;
  return true;
}

// The result's type varies: an invalid date gives an empty string, a value format gives formatted
// text, and the plain format gives a date-typed value.
void CCalendar::DateTextToValue(const DateText& date, CTypedValue* out) noexcept {
  if (!bIsValidDateText(date)) {
    out->SetString(u"");
    return;
  }
  if (!bUsesPlainFormat()) {
    out->SetType(kTypeOwnWideText);
    out->nSetTextWZ(FormatCompactDate(date, valueFormat).c_str());
    return;
  }
  out->SetType(kTypeDateText);
  out->nSetTextWZ(date.c_str());
}

ILanguageObject* CCalendar::SetProperty1(CTypedValue* value) noexcept {
  // A text with a tab is taken as a pair of limits and never reaches SetDate. A value that cannot
  // be read leaves the selection alone, and the call still returns this.
  if (bSetLimitsFromText(TextOf(value))) return this;
  DateText date;
  if (bValueToDateText(value, date)) SetDate(date, kByProgram, kPageProgram);
  return this;
}

ILanguageObject* CCalendar::GetProperty1(CTypedValue* out) noexcept {
  DateTextToValue(mainDate, out);
  return this;
}

ILanguageObject* CCalendar::SetProperty52(CTypedValue* value) noexcept {
  backgroundImage = TextOf(value);
  InvalidateField(nullptr, 0);
  return this;
}

ILanguageObject* CCalendar::GetProperty52(CTypedValue* out) noexcept {
  out->SetString(backgroundImage.c_str());
  return this;
}

// A value that is no date leaves the limit and raises error 10406; else
// dates outside the new limits are dropped and the page is clamped.
bool CCalendar::bSetLimit(CTypedValue* value, DateText& limit) noexcept {
  DateText date;
  // The second test catches date-typed values that bValueToDateText lets through unchecked. An
  // empty date is accepted and stored as an empty limit.
  if (!bValueToDateText(value, date) || (!date.empty() && !bIsValidDateText(date))) {
    SetPendingError(kErrNotADateLimit, TextOf(value).c_str());
    return false;
  }
  // limit refers to minimumDate or maximumDate itself. It is stored first because the two calls
  // below take no argument and can learn the new limit only from the field.
  limit = date;
  bDropDatesOutsideLimits();
  bClampDisplayedMonth();
  InvalidateField(nullptr, 0);
  return true;
}

ILanguageObject* CCalendar::SetProperty56(CTypedValue* value) noexcept {
  bSetLimit(value, minimumDate);
  return this;
}

ILanguageObject* CCalendar::GetProperty56(CTypedValue* out) noexcept {
  DateTextToValue(minimumDate, out);
  return this;
}

ILanguageObject* CCalendar::SetProperty57(CTypedValue* value) noexcept {
  bSetLimit(value, maximumDate);
  return this;
}

ILanguageObject* CCalendar::GetProperty57(CTypedValue* out) noexcept {
  DateTextToValue(maximumDate, out);
  return this;
}

ILanguageObject* CCalendar::SetProperty75(CTypedValue* value) noexcept {
  // Selected dates and limits are stored as digits, so a new format changes only how later values
  // are read and written.
  valueFormat = TextOf(value);
  return this;
}

ILanguageObject* CCalendar::GetProperty75(CTypedValue* out) noexcept {
  out->SetString(valueFormat.c_str());
  return this;
}

ILanguageObject* CCalendar::SetProperty156(CTypedValue* value) noexcept {
  SetStyleFlag(kMultiple, BoolOf(value));
  return this;
}

ILanguageObject* CCalendar::GetProperty156(CTypedValue* out) noexcept {
  out->SetBoolean(bIsMultiple());
  return this;
}

ILanguageObject* CCalendar::SetProperty172(CTypedValue* value) noexcept {
  DateText date;
  // Ignored unless the calendar is in range mode. This bound goes through SetDate and the last one
  // through SelectTo, the order SetValueText follows as well.
  if (bIsRange() && bValueToDateText(value, date)) SetDate(date, kByProgram, kPageProgram);
  return this;
}

ILanguageObject* CCalendar::GetProperty172(CTypedValue* out) noexcept {
  DateText smallest, largest;
  GetSelectionBounds(smallest, largest);
  // Outside range mode an empty date is passed, so the caller receives an empty string and not the
  // main date.
  DateTextToValue(bIsRange() ? smallest : DateText(), out);
  return this;
}

ILanguageObject* CCalendar::SetProperty173(CTypedValue* value) noexcept {
  DateText date;
  if (bIsRange() && bValueToDateText(value, date)) SelectTo(date, kPageProgram, kByProgram);
  return this;
}

ILanguageObject* CCalendar::GetProperty173(CTypedValue* out) noexcept {
  DateText smallest, largest;
  GetSelectionBounds(smallest, largest);
  DateTextToValue(bIsRange() ? largest : DateText(), out);
  return this;
}

// Range: the bounds joined by "-"; multiple: the main date then the
// others in the order added, joined by ","; else the main date.
std::u16string CCalendar::GetValueText() {
  CTypedValue value;
  // Range wins when both style flags are set. Range and multiple texts hold raw digits such as
  // "20240310-20240314" whatever the value format; only the single date below goes through it.
  if (bIsRange()) {
    DateText smallest, largest;
    GetSelectionBounds(smallest, largest);
    return smallest.empty() ? std::u16string() : smallest + u"-" + largest;
  }
  if (bIsMultiple()) {
    if (mainDate.empty() && extraDates.empty()) return {};
    // An empty main date keeps its place, as in ",20240312", so SetValueText reads the later dates
    // back as extra ones.
    std::u16string text = mainDate;
    for (const DateText& date : extraDates) text += u"," + date;
    return text;
  }
  DateTextToValue(mainDate, &value);
  return TextOf(&value);
}

void CCalendar::SetValueText(const std::u16string& text) noexcept {
  CTypedValue value;
  const auto partAt = [&](size_t from, size_t to) { return text.substr(from, to == text.npos ? to : to - from); };
  if (bIsRange()) {
    const size_t dash = text.find(u'-');
    value.SetString(partAt(0, dash).c_str());
    DateText first, last;
    if (!bValueToDateText(&value, first)) return;
    SetDate(first, kByProgram, kPageProgram);
    // Without a dash the text sets only the first date and SelectTo is not called.
    if (dash == text.npos) return;
    value.SetString(text.substr(dash + 1).c_str());
    if (bValueToDateText(&value, last)) SelectTo(last, kPageProgram, kByProgram);
    return;
  }
  if (!bIsMultiple()) {
    value.SetString(text.c_str());
    // Going through SetProperty1 means a text with a tab sets the limits here too.
    SetProperty1(&value);
    return;
  }
  // index counts parts, not accepted dates: if the first part cannot be read, the following ones
  // are still added and none takes the main date's place. For "20240310,20240312" the first comma
  // is at 8, so the second part starts at 9.
  for (size_t from = 0, index = 0;; ++index) {
    const size_t comma = text.find(u',', from);
    value.SetString(partAt(from, comma).c_str());
    DateText date;
    if (bValueToDateText(&value, date)) {
      if (index == 0) SetDate(date, kByProgram, kPageProgram);
      else AddDate(date, kByProgram, kPageProgram);
    }
    if (comma == text.npos) return;
    from = comma + 1;
  }
}

// A text holding a tab sets both limits, read as plain date texts.
bool CCalendar::bSetLimitsFromText(const std::u16string& text) noexcept {
  const size_t tab = text.find(u'\t');
  if (tab == text.npos) return false;
  const std::u16string format = valueFormat;
  // Both setters read through valueFormat, so it is switched to plain for their duration and
  // restored afterwards. "20240101", a tab and "20241231" set the two limits. Each half stands
  // alone: an unreadable one raises its error and leaves its limit, while the other is still
  // applied.
  valueFormat = kPlainFormat;
  CTypedValue part;
  part.SetString(text.substr(0, tab).c_str());
  SetProperty56(&part);
  part.SetString(text.substr(tab + 1).c_str());
  SetProperty57(&part);
  valueFormat = format;
  return true;
}

void CCalendar::ApplyInitialValue() noexcept {
  // When only the window is being recreated, the user's selection, view and day objects must
  // survive.
  if (bRecreatingFieldWindow()) return;
  mainDate.clear();
  extraDates.clear();
  CTypedValue initial(Value);
  if (!initial.bIsEmpty()) SetProperty1(&initial);
  // The description's value may be empty, unreadable or a pair of limits, none of which sets a
  // main date; today then takes its place.
  if (!bIsValidDateText(mainDate)) {
    DateText now;
    DateTextToday(now);
    CTypedValue value;
    value.SetString(now.c_str());
    SetProperty1(&value);
  }
  ReleaseDayObjects();
  // The clamp runs before the test, so it happens whichever view is shown. The repaint is
  // requested only if the page moved or the year view was left.
  const bool moved = bClampDisplayedMonth();
  if (moved || view != kMonthView) {
    view = kMonthView;
    InvalidateField(nullptr, 0);
  }
}

CCalendarDay* CCalendar::pFindDay(const DateText& date) const noexcept {
  const auto found = days_.find(date);
  return found == days_.end() ? nullptr : found->second;
}

// The returned pointer is borrowed: the object's first reference belongs to days_. Callers that
// keep it must add their own, as GetDay does.
CCalendarDay* CCalendar::pGetDay(const DateText& date) noexcept {
  if (CCalendarDay* day = pFindDay(date)) return day;
  auto* day = new (std::nothrow) CCalendarDay(this, date);
  if (!day) return nullptr;
  try {
    days_.emplace(date, day);
  } catch (...) {
    // If the map cannot grow, this release frees the new day, and catching here keeps the
    // exception from leaving a noexcept method.
    day->nReleaseReference();
    return nullptr;
  }
  return day;
}

// The subscript: the day object of a date, with a reference for the
// caller; error 10405 for a value that is no date.
ILanguageObject* CCalendar::GetDay(CTypedValue* index, CXError* error) noexcept {
  DateText date;
  if (!bValueToDateText(index, date) || !bIsValidDateText(date)) {
    if (error) RaiseControlsError(error, kErrNotADayOfCalendar, TextOf(index).c_str());
    return nullptr;
  }
  CCalendarDay* day = pGetDay(date);
  if (!day) return nullptr;
  day->nAddReference();
  return day;
}

ILanguageObject* CCalendar::pGetElement(int32_t number, CXError* error) noexcept {
  // The number is read as its digits, so subscript 20240315 looks up the day "20240315";
  // eight-digit dates fit in 32 bits.
  const std::string digits = std::to_string(number);
  CTypedValue index;
  index.SetString(std::u16string(digits.begin(), digits.end()).c_str());
  return GetDay(&index, error);
}

void CCalendar::ReleaseDayObjects() noexcept {
  std::map<DateText, CCalendarDay*> days;
  // The map is emptied before any release, so a lookup made during the loop cannot find a day that
  // is being dropped. Each day is detached first, since someone else's reference may keep it
  // alive.
  days.swap(days_);
  for (auto& [date, day] : days) {
    day->DetachCalendar();
    day->nReleaseReference();
  }
}

void CCalendar::PaintContent(platform::ui::Hdc dc) noexcept { painter_.Paint(dc); }

WindowHandler CCalendar::pGetWindowHandlerFor(uint32_t message) noexcept {
  // The calendar's own handler has first choice; messages it has no entry for go to the base
  // field.
  if (WindowHandler handler = CCalendarWindowHandler::GetMessageHandler(message)) return handler;
  return CInteractiveField::pGetWindowHandlerFor(message);
}
