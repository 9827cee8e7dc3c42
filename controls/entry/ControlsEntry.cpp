// The entry points of the control library (component 1): the component
// glue's, with the library's own start and end and its binding of the
// virtual machine's services at the first attach.
#include "common/component/ComponentExports.h"
#include "controls/objectmodel/component/ControlsModule.h"
#include "controls/objectmodel/factory/ClassFactory.h"
#include "controls/objectmodel/library/LibraryStart.h"
#include "controls/objectmodel/values/ValueArithmetic.h"
#include "controls/windows/boxes/BuiltInElements.h"

// The packed library of built-in elements, made at build time.
extern const uint8_t kBuiltInElements[];
extern const uint32_t kBuiltInElements_SIZE;

namespace {

bool bStartLibrary(void* module) noexcept {
  SetBuiltInElements(kBuiltInElements, kBuiltInElements_SIZE);
  return nStartControlsLibrary(module) != 0;
}
void EndLibrary() noexcept { nEndControlsLibrary(); }

// The first attach hands over the machine's module: its value services are
// bound before the glue answers.
void BindVmAtFirstAttach(uint32_t code, uintptr_t arg) noexcept {
  if (code == kExecAttach && arg && component::AttachCount() == 0)
    bBindVmExecution(reinterpret_cast<const AttachBlock*>(arg)->vmModule);
}

}  // namespace

KP_COMPONENT_ENTRY_POINTS_WITH(ControlsComponent(), bStartLibrary, EndLibrary, BindVmAtFirstAttach)

// The class factory of a foreign host.
KP_EXPORT IClassFactory* pclCreateFactory() noexcept { return pNewClassFactory(); }
