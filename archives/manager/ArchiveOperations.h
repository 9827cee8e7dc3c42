#pragma once
// The archive-level bodies of the operations that both forms of the archive
// functions share: the name form (the manager, on the archive it finds by
// name) and the object form (a zipArchive variable, on its own archive), so
// that the two forms always agree. Indexes are 1-based; an index of 0 or
// above the number of files answers 1.
#include <cstdint>
#include <string>

#include "archives/callbacks/ArchiveCallbacks.h"

namespace archives {

class CArchiveBase;

inline constexpr int32_t kArchivePathNotAbsolute = 20;

// The stored name of a file: the parts of its path in this order: root
// (0x01), folder (0x02), file name (0x04), extension (0x08); 0x10 with a base
// folder makes it relative to that folder. False when the path is too long.
bool bComposePathParts(const std::u16string& path, std::u16string* text, uint32_t parts,
                       const std::u16string& baseFolder);
// Paths given by the program must be absolute device paths.
bool bIsNotAbsolutePath(const std::u16string& path);

int32_t nAddFileWithPathMode(CArchiveBase& a, const std::u16string& file, uint32_t pathMode, uint32_t window,
                             bool writeDirectory, const std::u16string& baseFolder, uint32_t progressValue);
// The files of the folder that the filter keeps (every file without one).
int32_t nAddFolderTo(CArchiveBase& a, const std::u16string& folder, bool recursive, uint32_t pathMode,
                     uint32_t window, const std::u16string& baseFolder, const FileFilter& keep);
// Lines "path" or "path<TAB>stored name"; option 0x80 skips a name already stored.
int32_t nAddListTo(CArchiveBase& a, const std::u16string& list, uint32_t window, uint32_t options);
int32_t nExtractEntryTo(CArchiveBase& a, const std::u16string& entry, const std::u16string& specification,
                        uint32_t options, DiskPromptFn prompt, uint32_t window, uint32_t progressValue);
int32_t nExtractEntryAt(CArchiveBase& a, uint32_t index, const std::u16string& specification, uint32_t options,
                        DiskPromptFn prompt, uint32_t window, uint32_t progressValue);
int32_t nExtractEntryWithPathMode(CArchiveBase& a, const std::u16string& entry, uint32_t pathMode,
                                  DiskPromptFn prompt, uint32_t window, uint32_t progressValue);
int32_t nDeleteEntryAt(CArchiveBase& a, uint32_t index);
int32_t nRenameEntryAt(CArchiveBase& a, uint32_t index, const std::u16string& newName);
int32_t nGetInfoLineAt(CArchiveBase& a, uint32_t index, std::u16string* line);
int32_t nGetNameListOf(CArchiveBase& a, std::u16string* list);
int32_t nFindEntry(CArchiveBase& a, const std::u16string& text, bool exact, uint32_t start, int32_t* index);
int32_t nGetPathPartAt(CArchiveBase& a, uint32_t index, uint32_t parts, std::u16string* text);
int32_t nGetEntrySizeAt(CArchiveBase& a, uint32_t index, bool compressed, uint64_t* size);
int32_t nGetTotalSize(CArchiveBase& a, bool compressed, uint64_t* size);
int32_t nCountVolumes(CArchiveBase& a, uint32_t sizeLow, uint32_t sizeHigh, uint32_t* count);
// Passwords of more than 255 characters answer 21.
int32_t nSetArchivePassword(CArchiveBase& a, const std::u16string& password);

}  // namespace archives
