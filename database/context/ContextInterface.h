#pragma once
// The context's side of its face: the interface versions it declares and
// the one table every context carries.
#include <cstdint>

#include "common/component/DatabaseContextFace.h"

inline constexpr uint32_t kContextInterfaceVersion = 7733342;
inline constexpr uint32_t kContextOldestCompatibleVersion = 3145797;

// The table every context carries.
const ContextOperation* ContextOperations() noexcept;
// The browses every context carries beside its table.
const SContextBrowseOperations* ContextBrowseOperations() noexcept;
