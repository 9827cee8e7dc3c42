#include "controls/windows/opening/InitialFocus.h"

#include "controls/objectmodel/fields/WindowFieldList.h"
#include "controls/objectmodel/focus/FocusChange.h"
#include "controls/windows/window/Window.h"
#include "platform/ui/Input.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {

bool bUsable(CField* field) noexcept { return field && !field->bIsReadOnly(); }

}  // namespace

void SetInitialFocus(CWindow& window) noexcept {
  if (!window.hWnd()) return;
  CField* first = nullptr;
  if (window.nCount()) {
    first = window.pFirstInTabOrder();
    if (!bUsable(first)) first = pFirstInTabOrderOf(window.Fields);
  }
  if (first && first->hWnd()) first->bSetFocus(CField::kReasonInitialFocus, nullptr);
  else ui::SetFocus(window.hWnd());
}

void GiveOpeningFocus(CWindow& window) noexcept {
  if (!window.hWnd() || window.pKeyFocusField() || bHasPendingFocusRequest()) return;
  SetInitialFocus(window);
}
