#pragma once
// The control library's identity towards its error objects and the component
// glue: its module descriptor (component 1, "kp200obj.dll", its version and
// error table) and its component description.
#include "common/component/ComponentGlue.h"

inline constexpr char16_t kControlsVersion[] = u"20.0.250.12";
// Library object operation 10 and InfoComposante(2).
inline constexpr uint32_t kControlsElementCount = 3118;

const ModuleInfo* ControlsModuleInfo() noexcept;
const ComponentDescription& ControlsComponent() noexcept;
