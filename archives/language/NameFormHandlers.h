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

// Function 1: add a file (archive, file[, mode as integer or text]).
template <uint32_t Count>
void AddFileHandler(CElementCallRecord* call, CComponentBase* library, void** arguments);
void AddFileModeTextHandler(CElementCallRecord* call, CComponentBase* library, void** arguments);
// Function 1: add the content of a value (archive, value, 32, entry name).
void AddValueHandler(CElementCallRecord* call, CComponentBase* library, void** arguments);
// Function 2: add a list of files (archive, list[, options]).
template <uint32_t Count>
void AddListHandler(CElementCallRecord* call, CComponentBase* library, void** arguments);
// Function 3: add a folder (archive, folder[, recursive[, mode as integer
// or text[, filter procedure]]]).
template <uint32_t Count>
void AddFolderHandler(CElementCallRecord* call, CComponentBase* library, void** arguments);
template <uint32_t Count>
void AddFolderModeTextHandler(CElementCallRecord* call, CComponentBase* library, void** arguments);
// Function 4: rename by position or by name.
void RenameAtHandler(CElementCallRecord* call, CComponentBase* library, void** arguments);
void RenameHandler(CElementCallRecord* call, CComponentBase* library, void** arguments);
// Function 28: the password.
void PasswordHandler(CElementCallRecord* call, CComponentBase* library, void** arguments);
// Function 31: a list of files by path mode (archive, list[, mode[,
// error procedure]]).
template <uint32_t Count>
void ExtractListHandler(CElementCallRecord* call, CComponentBase* library, void** arguments);

// Function 31 into a destination (archive, list, destination[, options[,
// error procedure]]).
template <uint32_t Count>
void ExtractListIntoHandler(CElementCallRecord* call, CComponentBase* library, void** arguments);
// Function 7: a self-extracting program (archive, path, ...).
void SelfExtractingHandler(CElementCallRecord* call, CComponentBase* library, void** arguments);
// Function 11: one file, by stored name or by position, to a destination;
// the result is a typed value holding the code.
void ExtractOneHandler(CElementCallRecord* call, CComponentBase* library, void** arguments);
void ExtractOneAtHandler(CElementCallRecord* call, CComponentBase* library, void** arguments);
// Function 8: split into volumes (archive, target[, size][, prompt text |
// close flag[, reserve]]); the size, flag and reserve at these positions (0: none).
template <uint32_t SizeAt, uint32_t FlagAt, uint32_t ReserveAt>
void SplitHandler(CElementCallRecord* call, CComponentBase* library, void** arguments);
// Function 22: join the volumes (archive, target[, prompt text]).
void MergeHandler(CElementCallRecord* call, CComponentBase* library, void** arguments);
// Function 24: delete a list of stored names; 25: every file.
void DeleteListHandler(CElementCallRecord* call, CComponentBase* library, void** arguments);
void DeleteAllHandler(CElementCallRecord* call, CComponentBase* library, void** arguments);
// Function 29: the compression level.
void LevelHandler(CElementCallRecord* call, CComponentBase* library, void** arguments);

// Queries (NameFormQueries.cpp).
// Function 19: number of volumes.
void VolumeCountHandler(CElementCallRecord* call, CComponentBase* library, void** arguments);
// Function 5: find (archive, name[, exact[, start]]).
template <uint32_t Count>
void FindHandler(CElementCallRecord* call, CComponentBase* library, void** arguments);
void IsSpannedHandler(CElementCallRecord* call, CComponentBase* library, void** arguments);
// Function 10: path parts (archive, position[, parts]).
template <uint32_t Count>
void PathPartHandler(CElementCallRecord* call, CComponentBase* library, void** arguments);
void CurrentFileHandler(CElementCallRecord* call, CComponentBase* library, void** arguments);
// Function 17: the text of an archive error code (code).
void ErrorTextHandler(CElementCallRecord* call, CComponentBase* library, void** arguments);
// Function 15: information line by name or position.
void InfoHandler(CElementCallRecord* call, CComponentBase* library, void** arguments);
void InfoAtHandler(CElementCallRecord* call, CComponentBase* library, void** arguments);
// Function 20: volumes a split would give (archive[, volume size]).
template <uint32_t Count>
void CountVolumesHandler(CElementCallRecord* call, CComponentBase* library, void** arguments);
// Function 26: size of the archive (archive[, on disk]).
template <uint32_t Count>
void ArchiveSizeHandler(CElementCallRecord* call, CComponentBase* library, void** arguments);
// Function 27: size of the file at a position (archive, position[, compressed]).
template <uint32_t Count>
void FileSizeAtHandler(CElementCallRecord* call, CComponentBase* library, void** arguments);
// The same by stored name (archive, name[, compressed]).
template <uint32_t Count>
void FileSizeHandler(CElementCallRecord* call, CComponentBase* library, void** arguments);

}  // namespace archives
