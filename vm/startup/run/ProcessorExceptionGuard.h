#pragma once
// Runs a step of the run road with processor exceptions caught: a fault,
// an illegal instruction, a division by zero or a bus error raised inside
// the step comes back as the exception record instead of ending the
// process by its signal.
#include "common/errors/ExceptionReport.h"

// Runs body(context); true when it returned, false when a processor
// exception interrupted it (record filled). The guard holds for the
// calling thread alone: a fault of another thread goes to the handler that
// was in place before any guard. A guarded body may guard a step of its
// own; the inner guard catches what happens inside it.
bool bRunUnderProcessorGuard(void (*body)(void* context), void* context, SExceptionRecord* record) noexcept;
