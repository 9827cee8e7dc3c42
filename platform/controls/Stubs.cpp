/*
 * Gives the registration functions of several control classes empty bodies, so calling them
 * registers nothing.
 */
#include "platform/controls/ControlBase.h"
namespace platform::ui {
void RegisterListBoxClasses() {}
void RegisterComboBoxClass() {}
void RegisterStatusClass() {}
void RegisterProgressClass() {}
void RegisterToolbarClasses() {}
void RegisterDialogClass() {}
void RegisterMenuClasses() {}
}  // namespace platform::ui
