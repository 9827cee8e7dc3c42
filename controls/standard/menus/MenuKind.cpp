/*
 * Registers the creator of CMenu objects under the control type of CMenuItem.
 */
#include "controls/standard/menus/MenuKind.h"

#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/standard/menus/Menu.h"

void InstallMenuKind() noexcept { SetKindCreator(CMenuItem::kControlType, nCreateFieldOfKind<CMenu>); }
