// The field's context menu name as the language sets it: a menu of the
// field's window named or given by its identifier, or one of the marks
// that show no menu or no automatic options.
#include <cwctype>

#include "common/values/CTypedValue.h"
#include "controls/objectmodel/contextmenu/ContextMenu.h"
#include "controls/objectmodel/fieldproperties/PropertyValues.h"
#include "controls/objectmodel/fields/Field.h"

namespace {

constexpr uint32_t kErrUnknownMenuId = 10622, kErrUnknownMenuName = 10623;
constexpr uint32_t kPropertyContextMenu = 6;

// The text read as a decimal integer as the C library's reading of a long
// does: leading spaces, a sign, then digits up to the first other
// character; 0 when no digit starts it.
int64_t nLeadingInteger(const std::u16string& text) {
  size_t at = 0;
  while (at < text.size() && std::iswspace(wint_t(text[at]))) ++at;
  const bool negative = at < text.size() && text[at] == u'-';
  if (at < text.size() && (text[at] == u'-' || text[at] == u'+')) ++at;
  int64_t number = 0;
  for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9' && number <= INT32_MAX; ++at)
    number = number * 10 + (text[at] - u'0');
  return negative ? -number : number;
}

}  // namespace

ILanguageObject* CField::SetProperty6(CTypedValue* value) noexcept {
  try {
    if (value->bIsNull()) {
      pszBaseText9.clear();
      return this;
    }
    const std::u16string text = TextOf(value);
    const int64_t number = nLeadingInteger(text);
    CField* window = pWindow;
    if (number >= 1) {
      const std::u16string name = window ? window->PopupMenuNameOfId(uint32_t(number) & 0xFFFF) : u"";
      if (name.empty() || number > 0xFFFF) {
        pszBaseText9.clear();
        Warn(1, kErrUnknownMenuId, text.c_str());
        RefuseValue(kPropertyContextMenu);
        return this;
      }
      pszBaseText9 = name;
      return this;
    }
    if (!window || text == kNoContextMenu || text == kNoAutoMenu || text.empty() || window->bHasPopupMenuNamed(text)) {
      pszBaseText9 = text;
      return this;
    }
    pszBaseText9.clear();
    Warn(1, kErrUnknownMenuName, text.c_str());
    RefuseValue(kPropertyContextMenu);
  } catch (...) {
  }
  return this;
}

ILanguageObject* CField::GetProperty6(CTypedValue* out) noexcept {
  out->SetString(pszBaseText9.c_str());
  return this;
}
