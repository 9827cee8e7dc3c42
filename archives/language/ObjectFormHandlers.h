#pragma once
// The handlers of the object form of the archive functions: the call is
// made on a zipArchive variable, which holds its own archive. Each receives
// the variable's object, the block of the arguments after it, the call's
// access record and its error object (or null), hands the work to the
// variable and answers what the access record's SetCallResult answers.
// Count is the number of arguments after the object.
#include <cstdint>

#include "archives/language/ObjectFormCall.h"

namespace archives {

// Function 1: add a file (file[, mode as integer]), with a mode text, or
// the content of a value (value, 32, entry name).
template <uint32_t Count>
bool ObjectAddFile(void* object, void** arguments, SAccessRecord* access, CXError* error);
bool ObjectAddFileModeText(void* object, void** arguments, SAccessRecord* access, CXError* error);
bool ObjectAddValue(void* object, void** arguments, SAccessRecord* access, CXError* error);
// Function 1 with a zipFichierArchivé (its argument points at the value's
// interface).
bool ObjectAddArchivedFile(void* object, void** arguments, SAccessRecord* access, CXError* error);
// Function 2: a list of files (list[, options]).
template <uint32_t Count>
bool ObjectAddList(void* object, void** arguments, SAccessRecord* access, CXError* error);
// Functions 2 and 24 with an array: every zipFichierArchivé element is
// added, or its file deleted.
bool ObjectAddArchivedFiles(void* object, void** arguments, SAccessRecord* access, CXError* error);
bool ObjectDeleteArchivedFiles(void* object, void** arguments, SAccessRecord* access, CXError* error);
// Function 3: a folder (folder[, recursive[, mode[, filter procedure]]]),
// the mode as integer or as text.
template <uint32_t Count>
bool ObjectAddFolder(void* object, void** arguments, SAccessRecord* access, CXError* error);
template <uint32_t Count>
bool ObjectAddFolderModeText(void* object, void** arguments, SAccessRecord* access, CXError* error);
// Function 4: rename by position or by stored name.
bool ObjectRenameAt(void* object, void** arguments, SAccessRecord* access, CXError* error);
bool ObjectRename(void* object, void** arguments, SAccessRecord* access, CXError* error);
// Function 5: find (name[, exact[, start]]).
template <uint32_t Count>
bool ObjectFind(void* object, void** arguments, SAccessRecord* access, CXError* error);
// Functions 6 and 21 (32, 33): create and open (path[, options]).
template <uint32_t Count>
bool ObjectCreate(void* object, void** arguments, SAccessRecord* access, CXError* error);
template <uint32_t Count>
bool ObjectOpen(void* object, void** arguments, SAccessRecord* access, CXError* error);
// Function 7: a self-extracting program (path, ...).
bool ObjectSelfExtracting(void* object, void** arguments, SAccessRecord* access, CXError* error);
// Function 12: every file (no destination, or destination[, options[,
// error procedure]]).
bool ObjectExtractAllHere(void* object, void** arguments, SAccessRecord* access, CXError* error);
template <uint32_t Count>
bool ObjectExtractAll(void* object, void** arguments, SAccessRecord* access, CXError* error);
// Function 31: a list into a destination (list, destination[, options[,
// procedure]]) or by path mode (list[, mode[, procedure]]).
template <uint32_t Count>
bool ObjectExtractListInto(void* object, void** arguments, SAccessRecord* access, CXError* error);
template <uint32_t Count>
bool ObjectExtractList(void* object, void** arguments, SAccessRecord* access, CXError* error);
// Functions 8 and 22: split (target[, size][, close flag[, reserve]]), the
// size, flag and reserve at these argument positions (0: none), and join.
template <uint32_t SizeAt, uint32_t FlagAt, uint32_t ReserveAt>
bool ObjectSplit(void* object, void** arguments, SAccessRecord* access, CXError* error);
bool ObjectMerge(void* object, void** arguments, SAccessRecord* access, CXError* error);
// Functions 13, 23, 24, 25: close, delete by position or name, a list, all.
bool ObjectClose(void* object, void** arguments, SAccessRecord* access, CXError* error);
bool ObjectDeleteAt(void* object, void** arguments, SAccessRecord* access, CXError* error);
bool ObjectDelete(void* object, void** arguments, SAccessRecord* access, CXError* error);
bool ObjectDeleteList(void* object, void** arguments, SAccessRecord* access, CXError* error);
bool ObjectDeleteAll(void* object, void** arguments, SAccessRecord* access, CXError* error);
// Functions 28 and 29: clear or set the password (none or text), level.
template <uint32_t Count>
bool ObjectPassword(void* object, void** arguments, SAccessRecord* access, CXError* error);
bool ObjectLevel(void* object, void** arguments, SAccessRecord* access, CXError* error);

// Queries (ObjectFormQueries.cpp).
bool ObjectIsSpanned(void* object, void** arguments, SAccessRecord* access, CXError* error);
template <uint32_t Count>
bool ObjectPathPart(void* object, void** arguments, SAccessRecord* access, CXError* error);
bool ObjectCurrentFile(void* object, void** arguments, SAccessRecord* access, CXError* error);
bool ObjectInfoAt(void* object, void** arguments, SAccessRecord* access, CXError* error);
bool ObjectInfo(void* object, void** arguments, SAccessRecord* access, CXError* error);
bool ObjectNameList(void* object, void** arguments, SAccessRecord* access, CXError* error);
bool ObjectFileCount(void* object, void** arguments, SAccessRecord* access, CXError* error);
bool ObjectVolumeCount(void* object, void** arguments, SAccessRecord* access, CXError* error);
template <uint32_t Count>
bool ObjectCountVolumes(void* object, void** arguments, SAccessRecord* access, CXError* error);
template <uint32_t Count>
bool ObjectArchiveSize(void* object, void** arguments, SAccessRecord* access, CXError* error);
// Function 27: size by position or by stored name ([, compressed]).
template <uint32_t Count>
bool ObjectFileSizeAt(void* object, void** arguments, SAccessRecord* access, CXError* error);
template <uint32_t Count>
bool ObjectFileSize(void* object, void** arguments, SAccessRecord* access, CXError* error);
bool ObjectIsOpen(void* object, void** arguments, SAccessRecord* access, CXError* error);

}  // namespace archives
