// The window follows the focus of its fields: the field that took it is the
// window's current field, a timed close stops once the focus moves, and the
// field's outermost container and then the window run their event 17.
#include "controls/objectmodel/fields/FieldNesting.h"
#include "controls/objectmodel/fields/WindowFieldList.h"
#include "controls/windows/window/Window.h"

namespace {

// The outermost field whose list holds the field, directly or through
// other such fields (a group on a tab page: the tab); null for a field of
// the window's own list.
CField* pOutermostContainer(CField* field, const CField* window) {
  CField* outermost = nullptr;
  for (int depth = 0; field->pContainer && depth < kDeepestNesting; ++depth) {
    CField* owner = field->pContainer->pOwnerField();
    if (!owner || owner == window || owner == field) break;
    outermost = field = owner;
  }
  return outermost;
}

}  // namespace

void CWindow::NoteCurrentField(CField* field) noexcept {
  if (field != pCurrentField) pPreviousField = pCurrentField;
  pCurrentField = field;
}

void CWindow::OnFieldFocus(CField* field, uint32_t flags) noexcept {
  if (!(flags & kFocusGained) || !field || field == this) return;
  if (idCountdownTimer) StopCountdown();
  NoteCurrentField(field);
  ScrollFieldIntoView(field);
  nAddReference();
  if (CField* container = pOutermostContainer(field, this)) container->bRunEvent17();
  if (bHasLiveWindow()) bRunEvent17();
  nReleaseReference();
}
