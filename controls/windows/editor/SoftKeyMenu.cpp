/*
 * Makes a menu field through the control factory and appends one child for each caption and
 * command pair, in the order of the vector; a failed creation gives null.
 */
#include "controls/windows/editor/SoftKeyMenu.h"

#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/standard/menus/Menu.h"
#include "controls/windows/window/Window.h"

CField* pMakeSoftKeyMenu(const std::vector<SoftKeyOption>& options) noexcept {
  IFieldWindowPart* made = nullptr;
  if (nCreateObjectOfType(CWindow::kMenuKind, &made) != 0 || !made) return nullptr;
  CField* field = pFieldOfInterface(made);
  auto* menu = dynamic_cast<CMenu*>(field);
  if (!menu) {
    // One reference came with the made part, so it is given back once: through the field when the
    // part has one, else through the part itself.
    if (field) field->nReleaseReference();
    else made->Release();
    return nullptr;
  }
  for (const auto& [caption, command] : options) menu->pInsertChild(caption, command, false, -1);
  return menu;
}
