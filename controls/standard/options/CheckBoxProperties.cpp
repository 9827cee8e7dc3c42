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

// Held by a container that keeps it in rows, a check box of several
// options has one value text: the options' values joined by ";".
void CCheckBox::ReadValue(CTypedValue* out) noexcept {
  if (options_.empty()) return out->SetBoolean(0);
  if (options_.size() < 2 || !pGetHoldingContainer()) return (void)options_[0]->GetProperty1(out);
  std::u16string joined;
  for (COption* option : options_) {
    if (option != options_.front()) joined += u';';
    joined += option->ValueText();
  }
  out->SetString(joined.c_str());
}

// The ";"-separated parts go to the options in turn; options past the
// last part take the empty text.
void CCheckBox::WriteValue(CTypedValue* value) noexcept {
  if (options_.empty()) return;
  if (options_.size() < 2 || !pGetHoldingContainer()) return (void)options_[0]->SetProperty1(value);
  const std::u16string text = TextOf(value);
  size_t start = 0;
  for (COption* option : options_) {
    const size_t end = start > text.size() ? text.size() : std::min(text.find(u';', start), text.size());
    CTypedValue part;
    part.SetString(start < text.size() ? text.substr(start, end - start).c_str() : u"");
    option->SetProperty1(&part);
    start = end + 1;
  }
}

ILanguageObject* CCheckBox::SetProperty1(CTypedValue* value) noexcept {
  if (options_.empty()) return this;
  WriteValue(value);
  if (CField* holder = pGetHoldingContainer()) holder->OnTemplateValueSet(this, 0);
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
