#pragma once
// The calls of archive operations into the running program, made through
// the execution context of the language call: binding a procedure the
// program names, calling it as the error procedure of a bulk extraction or
// as the filter of a folder added, and the progress window of the call.
#include <cstdint>
#include <string>

#include "archives/callbacks/ArchiveCallbacks.h"

class CXError;
class IExecContext;
struct SProcedureReference;

namespace archives {

// A procedure of the program bound for calls from an archive operation.
struct ProcedureBinding {
  IExecContext* context = nullptr;
  CXError* error = nullptr;  // the call's; receives a failed call's error
  const SProcedureReference* procedure = nullptr;
};

// True with the binding filled when the name is not empty and the context
// finds a procedure of that name; false otherwise (the binding untouched).
bool bBindProcedure(IExecContext* context, const char16_t* name, CXError* error, ProcedureBinding* out) noexcept;

// Calls the bound procedure with (failure code, entry name) and answers
// its integer: 0 retry, 2 stop, any other value go on. No procedure, a
// failed call or an answer that is no integer: 2.
int32_t nCallErrorProcedure(const ProcedureBinding& binding, int32_t code, const char16_t* entry) noexcept;
// The same as the error procedure of the archive objects; without a
// procedure the empty one (the operation stops at the first failure).
ErrorProcedure ErrorProcedureOf(const ProcedureBinding& binding);

// Asks the filter procedure whether the file is added: no procedure keeps
// it; a failed call skips it, its error in the error object; an answer
// that cannot be read keeps it.
bool bCallFilterProcedure(IExecContext* context, CXError* error, const SProcedureReference* procedure,
                          const std::u16string& path) noexcept;

// The filter of a folder added, by the procedure the program names: none
// without a name (every file kept); a name that no procedure bears keeps
// nothing.
FileFilter FilterNamed(IExecContext* context, const char16_t* name, CXError* error);

// After this many extractions of one entry each, the program is told once
// that extracting them all at once is faster.
inline constexpr uint32_t kSingleExtractionsWarned = 20;
// Hands that warning (count, archive path) to the context when it reports
// warnings of its kind; nothing without a context.
void WarnSingleExtractions(IExecContext* context, uint32_t count, const std::u16string& path) noexcept;

// The handle of the window the call runs in (its current window object's
// interface), 0 when any step finds nothing.
uint32_t nProgressWindowOf(IExecContext* context) noexcept;

}  // namespace archives
