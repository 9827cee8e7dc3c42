// The calendar's text and background colours are those of its day cells:
// when the day-cell look leaves one unset, the colour both row looks share.
#include "common/values/CTypedValue.h"
#include "controls/objectmodel/fieldproperties/PropertyValues.h"
#include "controls/standard/calendar/Calendar.h"

namespace {

constexpr uint32_t kUnset = 0xFFFFFFFF;

// Two values count as no colour: the look's default, and all bits set, which is what -1 becomes
// when SetProperty20 or SetProperty21 casts it.
bool bIsDefault(uint32_t colour) { return colour == CCalendarLook::kDefaultColour || colour == kUnset; }

// With no cell colour, rows both set to 0x00FFFFFF give 0x00FFFFFF; rows that differ give the
// default, since no single colour describes them.
uint32_t SharedColour(uint32_t cell, uint32_t odd, uint32_t even) {
  if (!bIsDefault(cell)) return cell;
  return odd == even && !bIsDefault(odd) ? odd : CCalendarLook::kDefaultColour;
}

}  // namespace

ILanguageObject* CCalendar::GetProperty20(CTypedValue* out) noexcept {
  out->SetInt32(int32_t(SharedColour(looks.dayCells.text, looks.oddRows.text, looks.evenRows.text)));
  return this;
}

ILanguageObject* CCalendar::SetProperty20(CTypedValue* value) noexcept {
  looks.dayCells.text = uint32_t(IntOf(value));
  // The row colours are cleared with each new cell colour. Otherwise, setting the cells back to
  // the default would make GetProperty20 report an old shared row colour.
  looks.oddRows.text = looks.evenRows.text = CCalendarLook::kDefaultColour;
  InvalidateField(nullptr, 0);
  return this;
}

ILanguageObject* CCalendar::GetProperty21(CTypedValue* out) noexcept {
  out->SetInt32(
      int32_t(SharedColour(looks.dayCells.background, looks.oddRows.background, looks.evenRows.background)));
  return this;
}

ILanguageObject* CCalendar::SetProperty21(CTypedValue* value) noexcept {
  looks.dayCells.background = uint32_t(IntOf(value));
  looks.oddRows.background = looks.evenRows.background = CCalendarLook::kDefaultColour;
  InvalidateField(nullptr, 0);
  return this;
}

std::u16string CCalendar::GetSavedValueText() noexcept { return GetValueText(); }

void CCalendar::SetSavedValueText(const std::u16string& text) noexcept { SetValueText(text); }
