// The entry points of the run-time compiler library (component 26): the
// component glue's, with the compiler's own library start and end. The
// start answers false when the library's work buffers or text pool could
// not be made: compilations would have nowhere to write.
#include "common/component/ComponentExports.h"
#include "compiler/frontend/component/CompilerLibrary.h"
#include "compiler/frontend/component/CompilerModule.h"

KP_COMPONENT_ENTRY_POINTS_WITH(
    CompilerComponent(), [](void*) noexcept { return bStartCompilerLibrary(); }, EndCompilerLibrary,
    [](uint32_t, uintptr_t) noexcept {})
