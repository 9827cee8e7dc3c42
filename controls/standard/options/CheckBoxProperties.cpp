// The properties the check box answers itself: its value (the first
// option's), its caption, the option captions given in one text, the
// number of options, the third state and the number of columns.
#include <algorithm>

#include "common/values/CTypedValue.h"
#include "controls/objectmodel/fieldproperties/PropertyValues.h"
#include "controls/standard/options/CheckBox.h"
#include "controls/standard/options/Option.h"

namespace {

bool bHoldsOptionCaptions(const std::u16string& text) {
  return text.find_first_of(u"\r\n\t\x0004") != std::u16string::npos;
}

}  // namespace

void CCheckBox::ReadValue(CTypedValue* out) noexcept {
  if (options_.empty()) out->SetBoolean(0);
  else options_[0]->GetProperty1(out);
}

void CCheckBox::WriteValue(CTypedValue* value) noexcept {
  if (!options_.empty()) options_[0]->SetProperty1(value);
}

ILanguageObject* CCheckBox::SetProperty1(CTypedValue* value) noexcept {
  WriteValue(value);
  return this;
}

ILanguageObject* CCheckBox::GetProperty1(CTypedValue* out) noexcept {
  ReadValue(out);
  return this;
}

ILanguageObject* CCheckBox::SetProperty4(CTypedValue* value) noexcept {
  pszCaption = TextOf(value);
  Repaint();
  return this;
}

ILanguageObject* CCheckBox::GetProperty4(CTypedValue* out) noexcept {
  out->SetString(pszCaption.c_str());
  return this;
}

ILanguageObject* CCheckBox::SetProperty5(CTypedValue* value) noexcept {
  const std::u16string text = TextOf(value);
  if (!bHoldsOptionCaptions(text)) return CInteractiveField::SetProperty5(value);
  SetOptionCaptions(text);
  return this;
}

ILanguageObject* CCheckBox::GetProperty26(CTypedValue* out) noexcept {
  out->SetInt32(nOptionCount());
  return this;
}

ILanguageObject* CCheckBox::SetProperty90(CTypedValue* value) noexcept {
  SetThreeState(IntOf(value) != 0);
  Repaint();
  return this;
}

ILanguageObject* CCheckBox::GetProperty90(CTypedValue* out) noexcept {
  out->SetBoolean(threeState);
  return this;
}

// 1 to one fewer than the options; other values are ignored.
ILanguageObject* CCheckBox::SetProperty104(CTypedValue* value) noexcept {
  const int32_t columns = IntOf(value);
  if (columns < 1 || columns > nOptionCount() - 1) return this;
  columnCount = columns;
  Relayout();
  return this;
}

ILanguageObject* CCheckBox::GetProperty104(CTypedValue* out) noexcept {
  out->SetInt32(std::max(columnCount, 1));
  return this;
}
