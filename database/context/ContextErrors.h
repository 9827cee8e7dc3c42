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
// Descriptions built by program: (item, file) an item of that name is
// there already; (item, the file's automatic identifier, file) a second
// automatic identifier; (index, file) a full-text index of that name is
// there already.
inline constexpr uint32_t kErrItemNamePresent = 72110;
inline constexpr uint32_t kErrSecondAutoId = 72111;
inline constexpr uint32_t kErrFullTextNamePresent = 72129;
// (path) a copy into a new data file whose files exist already.
inline constexpr uint32_t kErrNewFileExists = 72343;
// (first name, second name) two names copied between that stand for two
// different files.
inline constexpr uint32_t kErrNotTheSameFile = 70109;
// (type) a trigger type other than 1 (before) and 2 (after), or 0 where
// both are not taken.
inline constexpr uint32_t kErrTriggerType = 72605;

// Raises the failure of what this engine does not offer (73269 unless
// another code is given), from the location of module 3.
[[noreturn]] void RaiseUnavailable(uint32_t location, uint32_t code = kErrNotAvailable);
