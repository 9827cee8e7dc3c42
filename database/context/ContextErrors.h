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

// (query) a name that holds no query result; () a query without the
// connection it needs.
inline constexpr uint32_t kErrNotAQuery = 71712;
inline constexpr uint32_t kErrNoConnectionGiven = 72313;
// View merges: () an operation that is no merge; (view) a view merged with
// itself.
inline constexpr uint32_t kErrMergeOperation = 71917;
inline constexpr uint32_t kErrMergeWithItself = 71918;
// Structure changes, (file): the stored and the analysis's names differ; the
// analysis's description is not newer; a file of neither local nor server
// access.
inline constexpr uint32_t kErrNamesDiffer = 72134;
inline constexpr uint32_t kErrDescriptionNotNewer = 72135;
inline constexpr uint32_t kErrNotConvertible = 72342;
// () two reindex options that exclude each other.
inline constexpr uint32_t kErrReindexOptionsTogether = 72360;
// Transactions: a transaction open already; a mode on a connection that is
// not client/server; a mode set while the context transaction is open; no
// connection that can hold a transaction; (connection) an end on a
// connection without one.
inline constexpr uint32_t kErrTransactionOpen = 72501;
inline constexpr uint32_t kErrModeOfLocalConnection = 72516;
inline constexpr uint32_t kErrModeInTransaction = 72517;
inline constexpr uint32_t kErrNoTransactionConnection = 72519;
inline constexpr uint32_t kErrEntryWithoutTransaction = 72813;
// (file) a trigger procedure that answered failure.
inline constexpr uint32_t kErrTriggerRefused = 72606;
// Connections: (name) no description of that name; () a file switched to
// the server's provider; (name) a connection that is not a server's.
inline constexpr uint32_t kErrConnectionNotHeld = 72814;
inline constexpr uint32_t kErrServerProviderRefused = 73226;
inline constexpr uint32_t kErrNotAServerConnection = 73225;
// (size, lowest, highest) an item size outside its range.
inline constexpr uint32_t kErrSizeOutsideRange = 73228;

// Raises the failure of what this engine does not offer (73269 unless
// another code is given), from the location of module 3.
[[noreturn]] void RaiseUnavailable(uint32_t location, uint32_t code = kErrNotAvailable);
