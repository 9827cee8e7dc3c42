/*
 * Describes this component to the glue and passes object queries unchanged to
 * pQueryCompilerObject. The description takes the address of gstModuleInfo before its definition,
 * which works because an address needs no initialised object.
 */
#include "compiler/frontend/component/CompilerModule.h"

#include "common/component/ComponentGlue.h"
#include "common/component/ModuleInfo.h"
#include "compiler/frontend/component/CompilerLibrary.h"

namespace {

constexpr uint32_t kCompilerComponentNumber = 26;

void* pQueryObject(uint32_t classId) noexcept { return pQueryCompilerObject(classId); }

// The compiler has no language elements.
const ComponentDescription kCompilerComponent = {
    CompilerModuleInfo(), nullptr, 0, nullptr, nullptr, pQueryObject, nullptr, nullptr, 0, nullptr, 0, false};

}  // namespace

// Without extern, a const at namespace scope would have internal linkage.
extern const ModuleInfo gstModuleInfo = {
    nullptr, 0, kCompilerComponentNumber, u"kp200cpl.dll", u"20.0.1.0", nullptr, nullptr, nullptr, 1, nullptr,
    nullptr, nullptr};

const ModuleInfo* CompilerModuleInfo() noexcept { return &gstModuleInfo; }
const ComponentDescription& CompilerComponent() noexcept { return kCompilerComponent; }
