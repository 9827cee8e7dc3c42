// What a field tells its window when it is entered: its status-bar message
// (a container speaks for a field without one) and its name as the
// current field of the running code.
#include "controls/objectmodel/application/Application.h"
#include "common/heapstrings/HeapString.h"
#include "controls/objectmodel/fields/Field.h"
#include "controls/objectmodel/fields/FieldNesting.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Queue.h"

namespace ui = platform::ui;

namespace {

constexpr uint32_t kSetStatusText = 1035;
constexpr uint32_t kFirstStatusPart = 0;

}  // namespace

// Climbs the containers until one has a message or the outermost is reached; that one's text is
// sent even if empty, which replaces the message of the field before.
void CField::ShowStatusMessage() noexcept {
  const ui::Hwnd bar = pWindow ? pWindow->hStatusBar() : 0;
  if (!bar) return;
  if (pContainerField && pszBaseText4.empty()) return pContainerField->ShowStatusMessage();
  ui::SendMessage(bar, kSetStatusText, kFirstStatusPart, int32_t(reinterpret_cast<uintptr_t>(pszBaseText4.c_str())));
  // Repaints at once, so the message shows even if the running code does not return to the message
  // loop soon.
  ui::UpdateWindow(bar);
}

void CField::SetCurrentFieldName() noexcept {
  CApplication* application = pTheApplication();
  if (!application) return;
  try {
    std::u16string name = pszGetName();
    // A column gets its full path with the row; other fields get only window and name, with
    // containers between them left out.
    if (bIsTableColumn()) name = FullName();
    else if (pWindow && pWindow != this) name = std::u16string(pWindow->pszGetName()) + u"." + name;
    application->SetCurrentField(this, name);
  } catch (...) {
  }
}

std::u16string CField::FullName(int depth) {
  const std::u16string own = pszGetName();
  // The depth limit ends the recursion even if containers refer to each other in a circle.
  if (depth >= kDeepestNesting) return own;
  if (bIsTableColumn()) {
    // Rows count from 0 inside and from 1 in the name: column Qty of table Items in window Main,
    // at row 4, gives Main.Items[5].Qty. Widening before the addition keeps the largest 32-bit row
    // from overflowing.
    const std::string row = std::to_string(int64_t(pContainerField->nCurrentRowOfColumns()) + 1);
    return pContainerField->FullName(depth + 1) + u"[" + std::u16string(row.begin(), row.end()) + u"]." + own;
  }
  if (pContainerField) return pContainerField->FullName(depth + 1) + u"." + own;
  if (pWindow && pWindow != this) return pWindow->FullName(depth + 1) + u"." + own;
  return own;
}

void CField::GetFullName(char16_t** text) noexcept {
  HStrFree(text);
  try {
    HStrAssign(text, FullName().c_str());
  } catch (...) {
  }
}
