/*
 * Gives the hook object its type-name message number, a constant independent of state.
 */
#include "controls/objectmodel/application/ApplicationHook.h"

#include "controls/objectmodel/component/MessageTexts.h"

uint32_t CApplicationHook::nTypeNameMessage() noexcept { return kTypeNameApplicationHook; }
