/*
 * Gives one date of a calendar its own look and tooltip text. Setters write to look or toolTip and
 * then call NotifyChange, which passes a reason to the calendar's painter when the date is in the
 * displayed month. A day may have no calendar, either because the factory made it or because its
 * calendar dropped it, so calendar_ is tested before use. Alignments and changed font attributes
 * also mark layer bits, while colours rely on special values for unset.
 */
#include "controls/standard/calendar/CalendarDay.h"

#include <new>

#include "common/values/CTypedValue.h"
#include "controls/objectmodel/colours/Colours.h"
#include "controls/objectmodel/fieldproperties/PropertyValues.h"
#include "controls/objectmodel/language/FontDescription.h"
#include "controls/standard/calendar/Calendar.h"

namespace {

constexpr int32_t kOutOfMemory = int32_t(0x8007000E);
// The tooltip, colour and alignment reasons equal the numbers of the properties that set them: 4,
// 20, 21, 40 and 41.
constexpr uint32_t kToolTipReason = 4, kTextReason = 20, kBackgroundReason = 21, kVerticalReason = 40,
                   kHorizontalReason = 41, kFontReason = 80;

}  // namespace

CCalendarDay::CCalendarDay(CCalendar* calendar, const DateText& date) noexcept : calendar_(calendar), date_(date) {
  // Without a calendar the date passed in is replaced by today's, so Create can pass an empty one.
  if (!calendar_) DateTextToday(date_);
}

int32_t CCalendarDay::Create(IFieldWindowPart** out) noexcept {
  *out = nullptr;
  auto* day = new (std::nothrow) CCalendarDay(nullptr, {});
  if (!day) return kOutOfMemory;
  *out = day;
  return 0;
}

// For a calendar named Cal the result is "Cal[20240315]"; a day without a calendar has an empty
// name.
std::u16string CCalendarDay::GetName() const {
  if (!calendar_) return {};
  const char16_t* name = calendar_->pszGetName();
  return std::u16string(name ? name : u"") + u"[" + date_ + u"]";
}

void CCalendarDay::NotifyChange(uint32_t reason) noexcept {
  if (!calendar_) return;
  // Only the six year and month digits are compared: 20240315 matches the page 20240301 because
  // both start with 202403.
  if (date_.compare(0, 6, calendar_->GetDisplayedMonth(), 0, 6) != 0) return;
  calendar_->Painter().InvalidateDay(reason, this);
}

void CCalendarDay::SetToolTip(const std::u16string& text) noexcept {
  toolTip = text;
  NotifyChange(kToolTipReason);
}

// -3 is the unset colour, -2 the button face; other numbers are colours.
uint32_t CCalendarDay::nStoredColour(int32_t colour) noexcept {
  return colour == -3 ? CCalendarLook::kUnsetColour : colour == -2 ? kButtonFace : uint32_t(colour);
}

// The default colour reads back as -1. Others pass through nColourToRgb, so the number read need
// not be the one stored.
int32_t CCalendarDay::nShownColour(uint32_t colour) noexcept {
  return colour == CCalendarLook::kDefaultColour ? -1 : int32_t(nColourToRgb(colour));
}

CCalendarDay::~CCalendarDay() {
  if (fontDescription_) ReleaseDescriptionFont(*fontDescription_);
}

void CCalendarDay::SetFont(const void* logFont, uint32_t colour, uint32_t) noexcept {
  if (!logFont) return;
  // The old look is copied before SetLogFont overwrites it, as the comparisons below need both.
  // Going from weight 400 to 700 in the same face marks kWeight but not kFace.
  const CCalendarLook previous = look;
  look.SetLogFont(*static_cast<const LogFontRecord*>(logFont));
  look.SetLayerBits((look.face != previous.face ? CCalendarLook::kFace : 0) |
                    (look.weight != previous.weight ? CCalendarLook::kWeight : 0) |
                    (look.italic != previous.italic ? CCalendarLook::kItalic : 0) |
                    (look.underline != previous.underline ? CCalendarLook::kUnderline : 0) |
                    (look.strikeOut != previous.strikeOut ? CCalendarLook::kStrikeOut : 0));
  if (colour != kColourOmitted) look.text = colour;
  NotifyChange(kFontReason);
}

void* CCalendarDay::pGetFont() noexcept { return pDescribeFont(fontDescription_, look.LogFont(), look.text); }

void CCalendarDay::SetTextColour(int32_t colour) noexcept {
  look.text = nStoredColour(colour);
  NotifyChange(kTextReason);
}

void CCalendarDay::SetBackgroundColour(int32_t colour) noexcept {
  look.background = nStoredColour(colour);
  NotifyChange(kBackgroundReason);
}

void CCalendarDay::SetVerticalAlignment(CTypedValue* value) noexcept {
  int32_t number = 0;
  // A value that gives no number changes neither the alignment nor its layer bit.
  if (!value || value->nGetInt32(&number) != 0) return;
  look.vertical = number;
  // The bit is set even when the number equals the old one, so an explicit choice can be told from
  // an alignment never set.
  look.SetLayerBits(CCalendarLook::kVertical);
  NotifyChange(kVerticalReason);
}

void CCalendarDay::SetHorizontalAlignment(CTypedValue* value) noexcept {
  int32_t number = 0;
  if (!value || value->nGetInt32(&number) != 0) return;
  look.horizontal = number;
  look.SetLayerBits(CCalendarLook::kHorizontal);
  NotifyChange(kHorizontalReason);
}

// The name is derived from the calendar and the date, so an assignment is accepted and ignored.
ILanguageObject* CCalendarDay::SetProperty0(CTypedValue*) noexcept { return this; }

ILanguageObject* CCalendarDay::GetProperty0(CTypedValue* out) noexcept {
  out->SetString(GetName().c_str());
  return this;
}

ILanguageObject* CCalendarDay::GetProperty1(CTypedValue* out) noexcept {
  // This is the digits as text, not a date-typed value, and the calendar's value format plays no
  // part.
  out->SetType(kTypeOwnWideText);
  out->nSetTextWZ(date_.c_str());
  return this;
}

ILanguageObject* CCalendarDay::SetProperty4(CTypedValue* value) noexcept {
  SetToolTip(TextOf(value));
  return this;
}

ILanguageObject* CCalendarDay::GetProperty4(CTypedValue* out) noexcept {
  out->SetString(toolTip.c_str());
  return this;
}

ILanguageObject* CCalendarDay::SetProperty20(CTypedValue* value) noexcept {
  SetTextColour(IntOf(value));
  return this;
}

ILanguageObject* CCalendarDay::GetProperty20(CTypedValue* out) noexcept {
  out->SetInt32(nShownColour(look.text));
  return this;
}

ILanguageObject* CCalendarDay::SetProperty21(CTypedValue* value) noexcept {
  SetBackgroundColour(IntOf(value));
  return this;
}

ILanguageObject* CCalendarDay::GetProperty21(CTypedValue* out) noexcept {
  out->SetInt32(nShownColour(look.background));
  return this;
}

ILanguageObject* CCalendarDay::SetProperty40(CTypedValue* value) noexcept {
  SetVerticalAlignment(value);
  return this;
}

ILanguageObject* CCalendarDay::GetProperty40(CTypedValue* out) noexcept {
  out->SetInt32(look.vertical);
  return this;
}

ILanguageObject* CCalendarDay::SetProperty41(CTypedValue* value) noexcept {
  SetHorizontalAlignment(value);
  return this;
}

ILanguageObject* CCalendarDay::GetProperty41(CTypedValue* out) noexcept {
  out->SetInt32(look.horizontal);
  return this;
}
