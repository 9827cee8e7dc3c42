// The archive manager's operations of the name form: each finds the named
// archive and runs the shared operation on it under both locks.
#include <algorithm>

#include "archives/component/ArchiveMessages.h"
#include "archives/manager/ArchiveManager.h"
#include "archives/manager/ArchiveOperations.h"
#include "archives/manager/VolumeSplit.h"
#include "archives/objects/Archive.h"

namespace archives {

// The lambda captures its arguments by reference, here and in the methods below. This holds
// because nWith runs it before returning.
int32_t CArchiveManager::nAddFile(const std::u16string& name, const std::u16string& file, uint32_t pathMode,
                                  uint32_t window, bool writeDirectory, const std::u16string& baseFolder,
                                  uint32_t progressValue) {
  return nWith(name, [&](CArchiveBase& a) {
    return nAddFileWithPathMode(a, file, pathMode, window, writeDirectory, baseFolder, progressValue);
  });
}

int32_t CArchiveManager::nAddBuffer(const std::u16string& name, const std::string& buffer, uint32_t window,
                                    bool writeDirectory, const std::u16string& entry) {
  // The archive is saved only when the add answered 0; another code goes back as it is and nSave
  // is not reached. After a good add the caller gets nSave's code, so 0 means that both steps
  // worked.
  return nWith(name, [&](CArchiveBase& a) {
    const int32_t added = a.nAddBuffer(buffer, entry, window, writeDirectory);
    return added == 0 ? a.nSave() : added;
  });
}

int32_t CArchiveManager::nAddFolder(const std::u16string& name, const std::u16string& folder, bool recursive,
                                    uint32_t pathMode, uint32_t window, const std::u16string& baseFolder,
                                    const FileFilter& keep) {
  return nWith(name,
               [&](CArchiveBase& a) { return nAddFolderTo(a, folder, recursive, pathMode, window, baseFolder, keep); });
}

int32_t CArchiveManager::nAddList(const std::u16string& name, const std::u16string& list, uint32_t window,
                                  uint32_t options) {
  return nWith(name, [&](CArchiveBase& a) { return nAddListTo(a, list, window, options); });
}

int32_t CArchiveManager::nExtractTo(const std::u16string& name, const std::u16string& entry,
                                    const std::u16string& specification, uint32_t options, DiskPromptFn prompt,
                                    uint32_t window, uint32_t progressValue, IExecContext* context) {
  return nWith(name, [&](CArchiveBase& a) {
    // The scope needs a name: a named object lives until the lambda returns and so spans the whole
    // extraction, while an unnamed temporary would be destroyed before the next line ran.
    const CProgressContextScope scope(a, context);
    return nExtractEntryTo(a, entry, specification, options, prompt, window, progressValue);
  });
}

int32_t CArchiveManager::nExtractAt(const std::u16string& name, uint32_t index, const std::u16string& specification,
                                    uint32_t options, DiskPromptFn prompt, uint32_t window, uint32_t progressValue) {
  // The index counts from 1. nExtractEntryAt checks it, turns it into the entry's name and then
  // goes the same way as nExtractTo.
  return nWith(name, [&](CArchiveBase& a) {
    return nExtractEntryAt(a, index, specification, options, prompt, window, progressValue);
  });
}

int32_t CArchiveManager::nExtractWithPathMode(const std::u16string& name, const std::u16string& entry,
                                              uint32_t pathMode, DiskPromptFn prompt, uint32_t window,
                                              uint32_t progressValue, IExecContext* context) {
  return nWith(name, [&](CArchiveBase& a) {
    const CProgressContextScope scope(a, context);
    return nExtractEntryWithPathMode(a, entry, pathMode, prompt, window, progressValue);
  });
}

int32_t CArchiveManager::nExtractToBuffer(const std::u16string& name, const std::u16string& entry,
                                          std::string* buffer, DiskPromptFn prompt, uint32_t window,
                                          uint32_t progressValue, IExecContext* context) {
  return nWith(name, [&](CArchiveBase& a) {
    const CProgressContextScope scope(a, context);
    return a.nExtractToBuffer(entry, buffer, prompt, 0, window, progressValue);
  });
}

int32_t CArchiveManager::nExtractToBufferAt(const std::u16string& name, uint32_t index, std::string* buffer,
                                            DiskPromptFn prompt, uint32_t window, uint32_t progressValue) {
  return nWith(name, [&](CArchiveBase& a) -> int32_t {
    // The check must come before index - 1, which for 0 would wrap to 4294967295. With 3 files,
    // index 3 reads Name(2) and index 4 answers kArchiveNotFound. The stated return type makes
    // both returns int32_t.
    if (index == 0 || index > a.nGetFileCount()) return kArchiveNotFound;
    return a.nExtractToBuffer(a.Name(index - 1), buffer, prompt, 0, window, progressValue);
  });
}

int32_t CArchiveManager::nExtractAll(const std::u16string& name, const std::u16string& specification,
                                     uint32_t options, DiskPromptFn prompt, const ErrorProcedure& onError,
                                     uint32_t window) {
  return nWith(name, [&](CArchiveBase& a) { return a.nExtractAll(specification, prompt, 0, window, options, onError); });
}

int32_t CArchiveManager::nExtractAllSimple(const std::u16string& name, uint32_t pathMode, DiskPromptFn prompt,
                                           const ErrorProcedure& onError) {
  return nWith(name, [&](CArchiveBase& a) { return a.nExtractAllByPathMode(pathMode, prompt, 0, onError); });
}

int32_t CArchiveManager::nExtractList(const std::u16string& name, const std::u16string& list, uint32_t pathMode,
                                      DiskPromptFn prompt, uint32_t window, const ErrorProcedure& onError) {
  return nWith(name, [&](CArchiveBase& a) { return a.nExtractListByPathMode(pathMode, list, prompt, window, onError); });
}

int32_t CArchiveManager::nDelete(const std::u16string& name, const std::u16string& entry) {
  return nWith(name, [&](CArchiveBase& a) {
    const int32_t deleted = a.nDeleteEntry(entry);
    return deleted == 0 ? a.nSave() : deleted;
  });
}

int32_t CArchiveManager::nExtractListInto(const std::u16string& name, const std::u16string& specification,
                                          const std::u16string& list, uint32_t options, DiskPromptFn prompt,
                                          uint32_t window, const ErrorProcedure& onError) {
  return nWith(name, [&](CArchiveBase& a) {
    // The list goes before the specification here, the reverse of this method's own order. Both
    // are strings, so the compiler would not notice a swap.
    return a.nExtractListInto(list, specification, prompt, 0, window, options, onError);
  });
}

int32_t CArchiveManager::nSplit(uintptr_t callValue, const std::u16string& name, const std::u16string& target,
                                uint64_t volumeSize, DiskPromptFn prompt, bool closeFlag, uint64_t reserve,
                                CXError* error) {
  // The archives:: prefix is needed, since the plain name would find this member function and hide
  // the free one. Closing waits until nWith has returned, because the lambda works on a reference
  // to the archive that nClose ends.
  const int32_t result = nWith(name, [&](CArchiveBase& a) {
    return archives::nSplit(a, error, name, target, volumeSize, prompt, callValue, closeFlag, reserve);
  });
  // The close flag ends the archive whatever the result: its file may be
  // gone. The prompt's message is no failure of the call.
  if (closeFlag && result != kManagerNotOpen) nClose(name);
  // Runs last and for every result, so the returned code alone tells the caller whether the split
  // worked. A null error is allowed.
  if (error) error->Reset();
  return result;
}

int32_t CArchiveManager::nMerge(uintptr_t callValue, const std::u16string& name, const std::u16string& target,
                                DiskPromptFn prompt) {
  // Both variables live outside the lambda because the steps after nWith need them: merge goes
  // from nJoinBesideOwnFile to nReplaceVolumes.
  SOwnFileMerge merge;
  bool ownFile = false;
  const int32_t joined = nWith(name, [&](CArchiveBase& a) {
    ownFile = a.bIsOwnFile(target);
    return ownFile ? nJoinBesideOwnFile(a, target, prompt, callValue, &merge)
                   : archives::nMerge(a, target, prompt, callValue);
  });
  // ownFile starts as false, so a name that is not open also leaves here, with nWith's code. A
  // failed join leaves here too, before the archive is closed or its volumes are replaced.
  if (!ownFile || joined != kArchiveOk) return joined;
  // Onto its own file: the archive ends, its volumes give way to the
  // joined file, which opens again under the same name.
  nClose(name);
  // The order is close, replace, open. If replacing fails, its code is returned and the archive is
  // not opened again. Otherwise the answer is nOpen's code, so a failed reopening is reported even
  // though the join itself worked.
  if (const int32_t replaced = nReplaceVolumes(merge, target)) return replaced;
  return nOpen(callValue, name, target, kOptionsReopen);
}

int32_t CArchiveManager::nMakeSelfExtracting(const std::u16string& name) {
  // Both constants are constexpr and only their values are read, so the lambda can use them with
  // an empty capture list. An archive of kind 2 answers 15 before nMakeSelfExtracting is called.
  constexpr int32_t kKindRefused = 2;
  constexpr int32_t kKindRefusedCode = 15;
  return nWith(name, [](CArchiveBase& a) {
    return a.nGetKind() == kKindRefused ? kKindRefusedCode : a.nMakeSelfExtracting();
  });
}

int32_t CArchiveManager::nDeleteList(const std::u16string& name, const std::u16string& list) {
  return nWith(name, [&](CArchiveBase& a) {
    const int32_t deleted = a.nDeleteList(list);
    return deleted == 0 ? a.nSave() : deleted;
  });
}

int32_t CArchiveManager::nDeleteAll(const std::u16string& name) {
  return nWith(name, [&](CArchiveBase& a) {
    const int32_t emptied = a.nDeleteAll();
    return emptied == 0 ? a.nSave() : emptied;
  });
}

uint32_t CArchiveManager::nGetVolumeCount(const std::u16string& name) {
  uint32_t count = 0;
  // nWith's own code is dropped, so the lambda's 0 only serves its return type. The count starts
  // at 0 and keeps that value when the lambda does not run, so a name that is not open reads as 0.
  nWith(name, [&](CArchiveBase& a) {
    count = a.nGetDiskCount();
    return 0;
  });
  return count;
}

int32_t CArchiveManager::nSetLevel(const std::u16string& name, int32_t level) {
  return nWith(name, [&](CArchiveBase& a) { return a.nSetLevel(level); });
}

int32_t CArchiveManager::nDeleteAt(const std::u16string& name, uint32_t index) {
  // nDeleteEntryAt saves the archive itself, as nRenameEntryAt does, so an nSave here would save
  // it twice.
  return nWith(name, [&](CArchiveBase& a) { return nDeleteEntryAt(a, index); });
}

int32_t CArchiveManager::nRenameAt(const std::u16string& name, uint32_t index, const std::u16string& newName) {
  return nWith(name, [&](CArchiveBase& a) { return nRenameEntryAt(a, index, newName); });
}

int32_t CArchiveManager::nRename(const std::u16string& name, const std::u16string& entry,
                                 const std::u16string& newName) {
  return nWith(name, [&](CArchiveBase& a) {
    const int32_t place = a.nFindEntry(entry);
    // The member nFindEntry counts from 0 and nRenameEntryAt from 1, hence the + 1: place 4
    // becomes index 5. A negative place means no such entry. The cast gives both arms of the
    // conditional the type int32_t.
    return place < 0 ? int32_t(kArchiveNotFound) : nRenameEntryAt(a, uint32_t(place) + 1, newName);
  });
}

uint32_t CArchiveManager::nGetFileCount(const std::u16string& name) {
  uint32_t count = 0;
  // The assignment stores the count and also gives the lambda its int32_t. For 12 files the lambda
  // answers 12, which is no error code, so nWith's result must stay unused.
  nWith(name, [&](CArchiveBase& a) { return int32_t(count = a.nGetFileCount()); });
  return count;
}

bool CArchiveManager::nIsSpanned(const std::u16string& name) {
  bool spanned = false;
  nWith(name, [&](CArchiveBase& a) { return int32_t(spanned = a.bIsSpanned()); });
  return spanned;
}

int32_t CArchiveManager::nGetInfoAt(const std::u16string& name, uint32_t index, std::u16string* line) {
  return nWith(name, [&](CArchiveBase& a) { return nGetInfoLineAt(a, index, line); });
}

int32_t CArchiveManager::nGetInfo(const std::u16string& name, const std::u16string& entry, std::u16string* line) {
  return nWith(name, [&](CArchiveBase& a) {
    const int32_t place = a.nFindEntry(entry);
    // The place goes on unchanged, since nGetInfoLine counts from 0; the index form,
    // nGetInfoLineAt, subtracts 1 first.
    return place < 0 ? int32_t(kArchiveNotFound) : a.nGetInfoLine(uint32_t(place), line);
  });
}

int32_t CArchiveManager::nGetNameList(const std::u16string& name, std::u16string* list) {
  return nWith(name, [&](CArchiveBase& a) { return nGetNameListOf(a, list); });
}

int32_t CArchiveManager::nFind(const std::u16string& name, const std::u16string& text, bool exact, uint32_t start,
                               int32_t* index) {
  return nWith(name, [&](CArchiveBase& a) { return nFindEntry(a, text, exact, start, index); });
}

int32_t CArchiveManager::nGetPathPart(const std::u16string& name, uint32_t index, uint32_t parts,
                                      std::u16string* text) {
  // Cleared before nWith, because nGetPathPartAt clears it only once the archive is found; this
  // way text is empty for an unknown name too.
  text->clear();
  return nWith(name, [&](CArchiveBase& a) { return nGetPathPartAt(a, index, parts, text); });
}

int32_t CArchiveManager::nGetSizeAt(const std::u16string& name, uint32_t index, bool compressed, uint64_t* size) {
  return nWith(name, [&](CArchiveBase& a) { return nGetEntrySizeAt(a, index, compressed, size); });
}

int32_t CArchiveManager::nGetSize(const std::u16string& name, const std::u16string& entry, bool compressed,
                                  uint64_t* size) {
  return nWith(name, [&](CArchiveBase& a) {
    // A missing entry needs no test of its own: place -1 becomes index 0, which nGetEntrySizeAt
    // refuses with kArchiveNotFound. Place 2 becomes index 3.
    return nGetEntrySizeAt(a, uint32_t(a.nFindEntry(entry) + 1), compressed, size);
  });
}

int32_t CArchiveManager::nGetArchiveSize(const std::u16string& name, bool compressed, uint64_t* size) {
  return nWith(name, [&](CArchiveBase& a) { return nGetTotalSize(a, compressed, size); });
}

int32_t CArchiveManager::nCountVolumesFor(const std::u16string& name, uint32_t sizeLow, uint32_t sizeHigh,
                                          uint32_t* count) {
  *count = 0;
  return nWith(name, [&](CArchiveBase& a) { return nCountVolumes(a, sizeLow, sizeHigh, count); });
}

int32_t CArchiveManager::nSetPassword(const std::u16string& name, const std::u16string& password) {
  return nWith(name, [&](CArchiveBase& a) { return nSetArchivePassword(a, password); });
}

std::u16string CArchiveManager::pszGetCurrentFile(const std::u16string& name) {
  std::u16string file;
  nWith(name, [&](CArchiveBase& a) {
    // The text is copied into a local while nWith holds the locks, so the returned string does not
    // depend on what later happens to the archive.
    file = a.pszCurrentFile();
    return 0;
  });
  return file;
}

// The length counts the closing zero: with length 5 at most 4 characters are copied and the zero
// lands in buffer[4] at the latest, so a longer text is cut. The second parameter is ignored.
char16_t* CArchiveManager::pszGetErrorText(int32_t code, uint32_t, char16_t* buffer, uint32_t length) noexcept {
  // Without this test a length of 0 would make length - 1 wrap, and the copy would run past the
  // buffer.
  if (!buffer || length == 0) return buffer;
  try {
    const std::u16string text = ArchiveErrorText(code);
    const size_t copied = std::min<size_t>(text.size(), length - 1);
    std::copy_n(text.data(), copied, buffer);
    buffer[copied] = 0;
  } catch (...) {
    // An exception must not leave a noexcept function, as that would end the program; the caller
    // gets an empty text instead. The length is at least 1 here, so the write fits.
    buffer[0] = 0;
  }
  return buffer;
}

}  // namespace archives
