#pragma once
// The launcher as a client of the machine's component protocol: it binds the
// machine's services the way a component library does (so that its copy of
// the common library takes strings from the machine's allocator), and its own
// protocol exports answer through the same glue. The launcher declares no
// class versions and carries no message table.
#include <cstdint>

#include "common/component/ComponentGlue.h"
#include "platform/Modules.h"

namespace launcher {

const ComponentDescription& LauncherComponent();

// Binds the machine's services through its Execution export and makes the
// link object; later calls answer true at once. False when the machine has
// no Execution export or the link refuses to start.
bool bAttachAsClient(platform::ModuleHandle vmModule);
// Frees the link object without telling the machine.
void DestroyLauncherLink();

}  // namespace launcher
