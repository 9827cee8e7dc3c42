#include "pcl/component/PclComponent.h"

// The driver object (class 0) is not part of this version: no class is
// handed out.
void* pQueryPclObject(uint32_t) noexcept { return nullptr; }
