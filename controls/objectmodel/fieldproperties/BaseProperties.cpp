// Property accessors of the field base for the tooltip (4), the kind's text
// (5), its text and background colours (20, 21), the base value (34) and
// the binding or alias (44).
#include "common/values/CTypedValue.h"
#include "controls/objectmodel/colours/Colours.h"
#include "controls/objectmodel/fieldproperties/PropertyValues.h"
#include "controls/objectmodel/fields/Field.h"

namespace {

constexpr char16_t kAliasMark = u':';
// Colour values of the language: the colour the field's appearance had at
// its creation, and a background write that changes nothing.
constexpr int32_t kCreationColour = -3;
constexpr uint32_t kIgnoredBackground = 0xFF000001;

}  // namespace

// A frozen field keeps the text for later; a frozen table column takes none.
ILanguageObject* CField::SetProperty4(CTypedValue* value) noexcept {
  const std::u16string text = TextOf(value);
  const bool frozen = (byFlags & kFlagFrozen) != 0;
  if (frozen && !bCreating() && bIsTableColumn()) return this;
  if (bCreating() || frozen) {
    try {
      pszToolTipDesc = text;
    } catch (...) {
    }
    return this;
  }
  SetToolTipDesc(text);
  return this;
}

ILanguageObject* CField::SetProperty5(CTypedValue* value) noexcept {
  SetKindText(TextOf(value));
  ShowPropertyChange(5);
  return this;
}
ILanguageObject* CField::GetProperty5(CTypedValue* out) noexcept {
  out->SetString(KindText().c_str());
  return this;
}

ILanguageObject* CField::SetProperty20(CTypedValue* value) noexcept {
  const int32_t colour = IntOf(value);
  SetAppearanceColour(kAppearanceText, colour == kCreationColour ? clrDefaultText : uint32_t(colour));
  ShowPropertyChange(20);
  return this;
}
ILanguageObject* CField::GetProperty20(CTypedValue* out) noexcept {
  out->SetInt32(int32_t(nGetAppearanceColour(kAppearanceText)));
  return this;
}

ILanguageObject* CField::SetProperty21(CTypedValue* value) noexcept {
  const int32_t colour = IntOf(value);
  if (uint32_t(colour) == kIgnoredBackground) return this;
  SetAppearanceColour(kAppearanceBack, colour == kCreationColour ? clrDefaultBack : uint32_t(colour));
  ShowPropertyChange(21);
  return this;
}
ILanguageObject* CField::GetProperty21(CTypedValue* out) noexcept {
  const uint32_t colour = nGetAppearanceColour(kAppearanceBack);
  out->SetInt32(colour == kNoColour || colour == kNoColourAlt ? -1 : int32_t(nColourToRgb(colour)));
  return this;
}

ILanguageObject* CField::SetProperty34(CTypedValue* value) noexcept {
  Value = *value;
  return this;
}
ILanguageObject* CField::GetProperty34(CTypedValue* out) noexcept {
  *out = Value;
  return this;
}

// A text with a leading ":" names an alias, any other the bound item.
ILanguageObject* CField::SetProperty44(CTypedValue* value) noexcept {
  try {
    const std::u16string text = TextOf(value);
    if (!text.empty() && text.front() == kAliasMark) {
      pszAlias = text.substr(1);
      Binding = CFieldBinding{};
    } else {
      Binding = CFieldBinding{};
      Binding.SetText(text, nullptr);
      pszAlias.clear();
    }
  } catch (...) {
  }
  return this;
}
ILanguageObject* CField::GetProperty44(CTypedValue* out) noexcept {
  try {
    out->SetString((pszAlias.empty() ? Binding.text : kAliasMark + pszAlias).c_str());
  } catch (...) {
    out->SetString(u"");
  }
  return this;
}
