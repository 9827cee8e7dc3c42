// A minimal component: it exports one entry point that answers which module
// its copy of the common library believes it lives in.
#include "common/Export.h"
#include "common/OwnModule.h"

KP_EXPORT void* TestOwnModule() noexcept { return OwnModuleHandle(); }
