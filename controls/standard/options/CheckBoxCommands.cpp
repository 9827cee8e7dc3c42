// The check box's own context-menu options: a check box of several options
// offers to check them all and to uncheck them all; the commands (and the
// one that checks a single option alone) run the value-changed event; the
// remember-value switch follows them, and the restore command puts the
// remembered value back.
#include "common/heapstrings/HeapString.h"
#include "controls/objectmodel/component/MessageStrings.h"
#include "controls/objectmodel/component/MessageTexts.h"
#include "controls/objectmodel/contextmenu/MenuOptions.h"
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

bool CCheckBox::bHasMultiOptionCommands() noexcept { return nOptionCount() > 1 && nGetControlType() == kControlType; }

bool CCheckBox::bHasAutoOptions() noexcept { return bHasMultiOptionCommands() || bRememberOptionOffered(); }

// Check all and uncheck all, then the remember-value switch after a
// separator; the switch is off for a field that a row container holds.
void CCheckBox::AddAutoOptions(ui::Hmenu menu) noexcept {
  if (bHasMultiOptionCommands()) {
    const uint32_t flags = bAcceptsInput() ? ui::MF_STRING : ui::MF_STRING | ui::MF_GRAYED;
    ui::AppendMenuItem(menu, flags, kCommandCheckAll, Caption(kMessageCheckAll).c_str());
    ui::AppendMenuItem(menu, flags, kCommandUncheckAll, Caption(kMessageUncheckAll).c_str());
  }
  if (!bRememberOptionOffered()) return;
  const int32_t count = ui::MenuItemCount(menu);
  if (count > 0 && !(ui::MenuItemState(menu, uint32_t(count - 1), ui::MF_BYPOSITION) & ui::MF_SEPARATOR))
    ui::AppendMenuItem(menu, ui::MF_SEPARATOR, 0, nullptr);
  const bool enabled = bAcceptsInput() && !pGetHoldingContainer();
  CAutoMenuOption::pAddOption(this, menu, kRememberCaption, kCommandRemember, enabled, 0, nRememberMode != 0);
}

bool CCheckBox::bRunCommand(uint32_t command) noexcept {
  if (command == kCommandRemember) {
    ToggleRememberMode();
    return true;
  }
  if (command == kCommandRestore) {
    bRestoreValue();
    return true;
  }
  if (command != kCommandCheckAll && command != kCommandUncheckAll && command != kCommandCheckOnly) return false;
  for (int32_t i = 0; i < nOptionCount(); ++i) {
    const bool checked = command == kCommandCheckAll || (command == kCommandCheckOnly && i == checkOnlyIndex);
    SetOptionValue(i, checked ? COption::kChecked : COption::kUnchecked);
  }
  NotifyValueChanged();
  return true;
}
