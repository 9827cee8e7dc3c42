// The window follows the focus of its fields: the field that took it is the
// window's current field, and a timed close stops once the focus moves.
#include "controls/windows/window/Window.h"

void CWindow::OnFieldFocus(CField* field, uint32_t flags) noexcept {
  if (!(flags & kFocusGained) || !field || field == this) return;
  if (idCountdownTimer) StopCountdown();
  if (field != pCurrentField) pPreviousField = pCurrentField;
  pCurrentField = field;
  ScrollFieldIntoView(field);
}
