// The check box's own context-menu options: a check box of several options
// offers to check them all and to uncheck them all; the commands (and the
// one that checks a single option alone) run the value-changed event.
#include "common/heapstrings/HeapString.h"
#include "controls/objectmodel/component/MessageStrings.h"
#include "controls/objectmodel/component/MessageTexts.h"
#include "controls/standard/options/CheckBox.h"
#include "controls/standard/options/Option.h"
#include "platform/ui/Menu.h"

namespace ui = platform::ui;

namespace {

std::u16string Caption(uint32_t message) {
  char16_t* text = nullptr;
  std::u16string caption;
  if (bLoadComponentString(message, &text)) caption = text;
  HStrFree(&text);
  return caption;
}

}  // namespace

bool CCheckBox::bHasAutoOptions() noexcept { return nOptionCount() > 1 && nGetControlType() == kControlType; }

void CCheckBox::AddAutoOptions(ui::Hmenu menu) noexcept {
  if (!bHasAutoOptions()) return;
  const uint32_t flags = bAcceptsInput() ? ui::MF_STRING : ui::MF_STRING | ui::MF_GRAYED;
  ui::AppendMenuItem(menu, flags, kCommandCheckAll, Caption(kMessageCheckAll).c_str());
  ui::AppendMenuItem(menu, flags, kCommandUncheckAll, Caption(kMessageUncheckAll).c_str());
}

bool CCheckBox::bRunOwnMenuCommand(uint32_t command) noexcept {
  if (command != kCommandCheckAll && command != kCommandUncheckAll && command != kCommandCheckOnly) return false;
  for (int32_t i = 0; i < nOptionCount(); ++i) {
    const bool checked = command == kCommandCheckAll || (command == kCommandCheckOnly && i == checkOnlyIndex);
    SetOptionValue(i, checked ? COption::kChecked : COption::kUnchecked);
  }
  NotifyValueChanged();
  return true;
}
