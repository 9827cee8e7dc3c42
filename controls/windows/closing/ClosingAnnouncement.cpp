// What a window keeps when it closes: each field's state in the
// application's saved state, read back by the next opening.
#include "controls/windows/window/Window.h"

void CWindow::AnnounceClosing() noexcept {
  if (bClosingAnnounced) return;
  bClosingAnnounced = 1;
  SaveFieldStates();
}

void CWindow::SaveFieldStates() noexcept {
  if (bNotRegistered || (nStateSaveFlags & kNoStateSave)) return;
  // A field's closing event may drop fields: the list is walked by copy.
  const std::vector<CField*> fields = Fields;
  for (CField* field : fields) field->nAddReference();
  for (CField* field : fields) field->SaveClosingState(nStateSaveFlags);
  for (CField* field : fields) field->nReleaseReference();
}
