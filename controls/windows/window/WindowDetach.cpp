// A field taken out of a living window.
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/fields/Field.h"
#include "controls/windows/window/Window.h"
#include "platform/ui/Paint.h"

namespace ui = platform::ui;

namespace {

// The field itself, or a field held by it at any depth.
bool bLiesWithin(const CField* inner, const CField* field) noexcept {
  for (const CField* at = inner; at; at = at->pContainerField)
    if (at == field) return true;
  return false;
}

}  // namespace

void CWindow::DetachField(CField* field) noexcept {
  if (!field || field == this || field->pWindow != this) return;
  // This reference keeps the field alive while the lists let go of it; it is given back only after
  // the last use.
  field->nAddReference();
  CWindowFieldList* container = field->pContainer ? field->pContainer : this;
  RemovePopupMenusOf(field);
  if (field->hWnd()) field->DestroyOwnWindow();
  // The current field may be one nested inside the detached field, so the whole container chain is
  // tested, here and for the previous field.
  const bool wasCurrent = pCurrentField && bLiesWithin(pCurrentField, field);
  if (wasCurrent) {
    pCurrentField = nullptr;
    container->SetFocusToField(field);
  }
  if (pPreviousField && bLiesWithin(pPreviousField, field)) pPreviousField = nullptr;
  CApplication* application = pTheApplication();
  if (application && application->pCurrentField() == static_cast<ILanguageObject*>(field))
    application->SetCurrentField(nullptr, u"");
  // A field in a container leaves both the container's list and the window's own. When the window
  // itself is the container, one removal is enough.
  if (container != this) container->bRemoveField(field);
  bRemoveField(field);
  // The refresh follows the removals, so it walks the window's updated list.
  RefreshCodeContextFields();
  if (hWnd()) ui::InvalidateRect(hWnd(), nullptr, true);
  field->nReleaseReference();
}
