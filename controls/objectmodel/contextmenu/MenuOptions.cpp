#include "controls/objectmodel/contextmenu/MenuOptions.h"

#include <cstdarg>
#include <string>

#include "common/errors/MessageFormat.h"
#include "common/heapstrings/HeapString.h"
#include "controls/objectmodel/component/MessageStrings.h"
#include "controls/objectmodel/contextmenu/AutoFeatures.h"
#include "platform/ui/Menu.h"

namespace ui = platform::ui;

namespace {

constexpr size_t kLongestTextInCaption = 25;

std::u16string MessageText(uint32_t message) {
  char16_t* text = nullptr;
  std::u16string caption;
  if (bLoadComponentString(message, &text)) caption = text;
  HStrFree(&text);
  return caption;
}

std::u16string FormatWith(const std::u16string& text, ...) {
  va_list arguments;
  va_start(arguments, text);
  std::u16string formatted = FormatMessageInserts(text, arguments);
  va_end(arguments);
  return formatted;
}

bool AppendOption(ui::Hmenu menu, const std::u16string& caption, uint32_t feature, bool enabled,
                  bool mark) {
  const uint32_t flags = ui::MF_STRING | (enabled ? 0 : ui::MF_GRAYED) | (mark ? ui::MF_CHECKED : 0);
  return ui::AppendMenuItem(menu, flags, feature, caption.c_str());
}

}  // namespace

ui::Hmenu pNewAutoMenu(CField*) noexcept { return ui::CreatePopupMenu(); }

bool CAutoMenuOption::pAddOption(CField* field, ui::Hmenu menu, uint32_t message, uint32_t feature, bool enabled,
                                 uint32_t, bool mark) noexcept {
  try {
    if (!bIsAutoFeatureEnabled(field, feature)) return false;
    return AppendOption(menu, MessageText(message), feature, enabled, mark);
  } catch (...) {
    return false;
  }
}

bool CAutoMenuOption::pAddOptionWithText(CField* field, ui::Hmenu menu, uint32_t message, const char16_t* text,
                                         uint32_t feature, bool enabled, uint32_t, bool mark) noexcept {
  try {
    if (!bIsAutoFeatureEnabled(field, feature)) return false;
    std::u16string insert = text ? text : u"";
    if (insert.size() > kLongestTextInCaption) insert = insert.substr(0, kLongestTextInCaption) + u"...";
    return AppendOption(menu, FormatWith(MessageText(message), insert.c_str()), feature, enabled, mark);
  } catch (...) {
    return false;
  }
}
