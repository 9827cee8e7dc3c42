#pragma once
// Errors the context raises for its own tables.
#include <cstdint>

#include "database/engine/EngineErrors.h"

inline constexpr uint32_t kErrPositionHandle = 72314;  // a saved-position handle that names nothing
inline constexpr uint32_t kErrFractionRange = 72303;   // (fraction, 1, 1000) a place outside the file
// An error procedure's answer that gives no status: (procedure name).
inline constexpr uint32_t kErrNoProcedureAnswer = 72364;    // it answered nothing (published 70303)
inline constexpr uint32_t kErrProcedureAnswerType = 72365;  // not a number (published 70301)
inline constexpr uint32_t kErrProcedureAnswerValue = 72366; // a number that is no answer (published 70302)
// The memo calls: (file name, item) an item that is no memo; a memo written
// out to the file it came from when it names none.
inline constexpr uint32_t kErrNotAMemoItem = 71026;
inline constexpr uint32_t kErrNoMemoFileName = 71405;

// Raises the failure of what this engine does not offer (73269 unless
// another code is given), from the location of module 3.
[[noreturn]] void RaiseUnavailable(uint32_t location, uint32_t code = kErrNotAvailable);
