// The edit field's own context menu and the edit commands it runs.
#include "common/heapstrings/HeapString.h"
#include "controls/objectmodel/component/MessageStrings.h"
#include "controls/objectmodel/contextmenu/AutoFeatures.h"
#include "controls/standard/edit/Edit.h"
#include "controls/standard/edit/NativeEdit.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Menu.h"

namespace ui = platform::ui;

namespace {

// An option: the feature that may switch it off and its command, whose
// number is also its caption's in the library's messages.
struct EditOption {
  uint32_t feature;
  uint32_t command;
};
constexpr EditOption kUndo{2402, CEdit::kCommandUndo}, kCut{1947, CEdit::kCommandCut},
    kCopy{1946, CEdit::kCommandCopy}, kPaste{1948, CEdit::kCommandPaste}, kDelete{2403, CEdit::kCommandDelete},
    kSelectAll{2404, CEdit::kCommandSelectAll};

// The text is copied into the caption before the heap string is freed. A message that cannot be
// loaded gives an empty caption.
std::u16string Caption(uint32_t message) {
  char16_t* text = nullptr;
  std::u16string caption;
  if (bLoadComponentString(message, &text)) caption = text;
  HStrFree(&text);
  return caption;
}

// A feature that is switched off removes the option from the menu, while a command that cannot run
// at present stays visible but greyed.
void Add(CField* field, ui::Hmenu menu, const EditOption& option, bool enabled) {
  if (!bIsAutoFeatureEnabled(field, option.feature)) return;
  ui::AppendMenuItem(menu, enabled ? ui::MF_STRING : ui::MF_STRING | ui::MF_GRAYED, option.command,
                     Caption(option.command).c_str());
}

// If the clipboard cannot be opened, it counts as holding no text, so Paste is greyed. Once opened
// it must be closed again, or other windows could not use it.
bool bClipboardHasText(ui::Hwnd owner) {
  if (!ui::OpenClipboard(owner)) return false;
  const bool has = ui::HasClipboardFormat(ui::CF_UNICODETEXT);
  ui::CloseClipboard();
  return has;
}

}  // namespace

ui::Hmenu CEdit::BuildContextMenu() noexcept {
  INativeEdit* native = pGetControlInterface();
  if (!native) return 0;
  const ui::Hmenu menu = ui::CreatePopupMenu();
  if (!menu) return 0;
  int32_t start = 0, end = 0;
  native->GetSelection(&start, &end);
  const bool selection = start != end;
  const bool writable = nState == kActive && !bIsDisabled();
  Add(this, menu, kUndo, native->bCanUndo());
  ui::AppendMenuItem(menu, ui::MF_SEPARATOR, 0, nullptr);
  Add(this, menu, kCut, selection && writable);
  // Copy changes nothing, so unlike Cut and Delete it needs a selection but no writable field.
  Add(this, menu, kCopy, selection);
  // The clipboard is opened only when the field is writable, as the test stops at the first false
  // part.
  Add(this, menu, kPaste, writable && bClipboardHasText(hWnd()));
  Add(this, menu, kDelete, selection && writable);
  ui::AppendMenuItem(menu, ui::MF_SEPARATOR, 0, nullptr);
  Add(this, menu, kSelectAll, native->nTextLength() > 0);
  return menu;
}

// The control's own change notices are not the user's here: a command
// that changed the text runs the modification once itself.
int32_t CEdit::OnCommand(uint32_t command) noexcept {
  // The commands up to the history ones are handled before the control is asked for, so they also
  // run in a field that has none. The result is 1 for a handled command and 0 for one left to
  // others.
  if (bRunCurrencyCommand(command)) return 1;
  if (command == kCommandCalendar) {
    DropDownCalendar();
    return 1;
  }
  if (command == kCommandClearHistory) {
    ClearHistory();
    return 1;
  }
  if (command == kCommandKeepHistory) {
    ToggleKeptHistory();
    return 1;
  }
  INativeEdit* native = pGetControlInterface();
  if (!native) return 0;
  // The text is kept to tell afterwards whether the command really changed it. Pasting "abc" over
  // a selected "abc" leaves it equal, so OnModified does not run.
  const std::u16string before = native->GetText();
  settingText_ = true;
  bool known = true;
  switch (command) {
    case kCommandUndo: native->Undo(); break;
    case kCommandCut: native->bCut(); break;
    case kCommandCopy: native->Copy(); break;
    case kCommandPaste: native->bPaste(); break;
    case kCommandDelete: native->DeleteSelection(); break;
    case kCommandSelectAll: native->SetSelection(0, -1, false); break;
    default: known = false;
  }
  // The flag covers just the command itself and is cleared before OnModified runs.
  settingText_ = false;
  const bool notified = command == kCommandCut || command == kCommandPaste || command == kCommandDelete;
  if (notified && native->GetText() != before) OnModified(true);
  return known ? 1 : 0;
}
