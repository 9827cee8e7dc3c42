#include "controls/windows/opening/InitialFocus.h"

#include "controls/objectmodel/focus/FocusChange.h"
#include "controls/windows/window/Window.h"
#include "platform/ui/Input.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {

// The field takes the focus as a window gives it when it opens.
constexpr int32_t kReasonInitialFocus = 5;

bool bUsable(CField* field) noexcept { return field && field->nState != CField::kReadOnly; }

// The field of all the window's fields with the lowest tab index that can
// take the focus, the first with index 0 winning.
CField* pFirstOfAllFields(CWindow& window) noexcept {
  CField* best = nullptr;
  for (CField* field : window.Fields) {
    if (!field->bCanTakeFocus() || field->nTabIndex == CField::kNoTabIndex) continue;
    if (field->nTabIndex == 0) return field;
    if (!best || field->nTabIndex < best->nTabIndex) best = field;
  }
  return best;
}

}  // namespace

void SetInitialFocus(CWindow& window) noexcept {
  if (!window.hWnd()) return;
  CField* first = nullptr;
  if (window.nCount()) {
    first = window.pFirstInTabOrder();
    if (!bUsable(first)) first = pFirstOfAllFields(window);
  }
  if (first && first->hWnd()) first->bTakeFocus(kReasonInitialFocus, nullptr);
  else ui::SetFocus(window.hWnd());
}

void GiveOpeningFocus(CWindow& window) noexcept {
  if (!window.hWnd() || window.pKeyFocusField() || bHasPendingFocusRequest()) return;
  SetInitialFocus(window);
}
