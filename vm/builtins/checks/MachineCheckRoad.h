#pragma once
// The machine's own road for check failures: no assertion recorder of its
// own; in the runs of automated tests the failure goes to element 54 of
// the control library with its integer and text; otherwise it is shown as
// an assertion in a message box, except in a run without user interface or
// an automated-test run, where the text goes to the debugger output.
#include "vm/builtins/checks/CheckFunctions.h"

// The start flags of the runs whose failures go to the control library.
constexpr uint32_t kCheckDebugRunFlags = 0x1000 | 0x200;
constexpr uint32_t kCheckDebugComponent = 1;
constexpr uint32_t kCheckDebugElement = 54;

ICheckFailureRoad& MachineCheckRoad() noexcept;
