#pragma once
// The handlers of the name form of the archive functions: the first
// argument names an archive that the program opened or created, which the
// component's one archive manager finds. Each receives the machine's call
// record, the component's library object (whose error object takes the
// call's error) and one pointer per declared argument, hands the work to
// the manager and the result to the call's execution context.
#include <cstdint>

class CComponentBase;
struct CElementCallRecord;

namespace archives {

using NameFormHandler = void (*)(CElementCallRecord* call, CComponentBase* library, void** arguments);

// Function 6: create (archive, path[, options]).
template <uint32_t Count>
void CreateHandler(CElementCallRecord* call, CComponentBase* library, void** arguments);
// Functions 21, 32, 33: open (archive, path[, options]).
template <uint32_t Count>
void OpenHandler(CElementCallRecord* call, CComponentBase* library, void** arguments);
// Function 13: close (archive).
void CloseHandler(CElementCallRecord* call, CComponentBase* library, void** arguments);
// Function 18: number of files (archive).
void FileCountHandler(CElementCallRecord* call, CComponentBase* library, void** arguments);
// Function 30: whether an archive is open under the name.
void IsOpenHandler(CElementCallRecord* call, CComponentBase* library, void** arguments);
// Function 16: the names of the files, one per line.
void NameListHandler(CElementCallRecord* call, CComponentBase* library, void** arguments);
// Function 12: every file into a target (archive, target, ...), with the
// options and the error procedure at these argument positions (0: none).
template <uint32_t OptionsAt, uint32_t ProcedureAt>
void ExtractAllHandler(CElementCallRecord* call, CComponentBase* library, void** arguments);
// Function 23: delete a file by name or by position.
void DeleteHandler(CElementCallRecord* call, CComponentBase* library, void** arguments);
void DeleteAtHandler(CElementCallRecord* call, CComponentBase* library, void** arguments);

}  // namespace archives
