#pragma once
#include "platform/Modules.h"

// The module (deliverable) that holds this copy of the common library. Each
// deliverable has its own copy, so each one answers its own handle.
platform::ModuleHandle OwnModuleHandle();
