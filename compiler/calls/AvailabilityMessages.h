#pragma once
// The messages of the target availability check: %1 is the element's
// name, %2 the platform.
#include "compiler/messages/CompileMessageTexts.h"

// The definition of an availability message number, or null.
const CompileMessageDefinition* pFindAvailabilityMessage(int32_t number) noexcept;
