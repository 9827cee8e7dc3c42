#include "archives/language/ArchiveVariable.h"

#include "archives/language/ArchivedFileVariable.h"

#include "archives/manager/ArchiveManager.h"
#include "archives/manager/ArchiveOperations.h"
#include "archives/manager/VolumeSplit.h"
#include "archives/objects/Archive.h"
#include "archives/objects/ArchiveBase.h"
#include "common/errors/CXError.h"

namespace archives {

CArchiveVariable::CArchiveVariable() = default;
CArchiveVariable::~CArchiveVariable() = default;

template <class Work>
int32_t CArchiveVariable::nWith(Work&& work) {
  if (!m_archive) return kVariableNoArchive;
  return work(*m_archive);
}

template <class Work>
int32_t CArchiveVariable::nWithPath(const std::u16string& path, Work&& work) {
  if (!m_archive) return kVariableNoArchive;
  if (bIsNotAbsolutePath(path)) return kArchivePathNotAbsolute;
  return work(*m_archive);
}

int32_t CArchiveVariable::nCreate(const std::u16string& path, uint32_t options) {
  m_archive.reset();
  if (bIsNotAbsolutePath(path)) return kArchivePathNotAbsolute;
  const int32_t result = nCreateArchiveObject(path, options, &m_archive);
  if (m_archive && !m_pendingPassword.empty()) m_archive->nSetPassword(&m_pendingPassword);
  m_pendingPassword.clear();
  return result;
}

int32_t CArchiveVariable::nOpen(const std::u16string& path, uint32_t options) {
  m_archive.reset();
  if (bIsNotAbsolutePath(path)) return kArchivePathNotAbsolute;
  return nOpenArchiveObject(0, path, options, &m_archive);
}

void CArchiveVariable::Close() { m_archive.reset(); }

int32_t CArchiveVariable::nSetPassword(const std::u16string& password) {
  if (!m_archive) {
    m_pendingPassword = password;
    return 0;
  }
  return nSetArchivePassword(*m_archive, password);
}

int32_t CArchiveVariable::nAddFile(const std::u16string& file, uint32_t pathMode, uint32_t window,
                                  const std::u16string& baseFolder) {
  if (!baseFolder.empty() && m_archive && bIsNotAbsolutePath(baseFolder)) return kArchivePathNotAbsolute;
  return nWithPath(file, [&](CArchiveBase& a) {
    const int32_t added = nAddFileWithPathMode(a, file, pathMode, window, true, baseFolder, 0);
    return added == 0 ? a.nSave() : added;
  });
}

int32_t CArchiveVariable::nAddFolder(const std::u16string& folder, bool recursive, uint32_t pathMode,
                                    uint32_t window, const std::u16string& baseFolder, const FileFilter& keep) {
  if (!baseFolder.empty() && m_archive && bIsNotAbsolutePath(baseFolder)) return kArchivePathNotAbsolute;
  return nWithPath(folder, [&](CArchiveBase& a) {
    const int32_t added =
        nAddFolderTo(a, folder, recursive, pathMode, window, baseFolder.empty() ? folder : baseFolder, keep);
    return added == 0 ? a.nSave() : added;
  });
}

int32_t CArchiveVariable::nAddBuffer(const std::string& bytes, const std::u16string& name, uint32_t window) {
  return nWith([&](CArchiveBase& a) {
    const int32_t added = a.nAddBuffer(bytes, name, window, true);
    return added == 0 ? a.nSave() : added;
  });
}

int32_t CArchiveVariable::nAddList(const std::u16string& list, uint32_t window, uint32_t options) {
  return nWith([&](CArchiveBase& a) { return nAddListTo(a, list, window, options & 0x93); });
}

int32_t CArchiveVariable::nAddArchivedFile(const CArchivedFileVariable& value, uint32_t window) {
  return nWith([&](CArchiveBase& a) {
    if (value.pVariable() == this) return 0;
    std::u16string name;
    std::string content;
    int32_t code = value.nName(&name);
    if (code == 0) code = value.nContent(&content);
    if (code == 0) code = a.nAddBuffer(content, name, window, true);
    return code == 0 ? a.nSave() : code;
  });
}

int32_t CArchiveVariable::nDeleteAt(uint32_t index) {
  return nWith([&](CArchiveBase& a) { return nDeleteEntryAt(a, index); });
}

int32_t CArchiveVariable::nAfterChange() {
  return nWith([](CArchiveBase& a) { return a.nSave(); });
}

int32_t CArchiveVariable::nRenameAt(uint32_t index, const std::u16string& newName) {
  return nWith([&](CArchiveBase& a) { return nRenameEntryAt(a, index, newName); });
}

int32_t CArchiveVariable::nExtractAt(uint32_t index, const std::u16string& specification, uint32_t options,
                                     uint32_t window) {
  return nWithPath(specification, [&](CArchiveBase& a) {
    return nExtractEntryAt(a, index, specification, options, DefaultDiskPrompt, window, 0);
  });
}

int32_t CArchiveVariable::nExtractAll(const std::u16string& specification, uint32_t options,
                                      const ErrorProcedure& onError) {
  return nWithPath(specification, [&](CArchiveBase& a) {
    return a.nExtractAll(specification, DefaultDiskPrompt, 0, 0, options, onError);
  });
}

uint32_t CArchiveVariable::nGetFileCount() const { return m_archive ? m_archive->nGetFileCount() : 0; }

int32_t CArchiveVariable::nGetInfoAt(uint32_t index, std::u16string* line) {
  return nWith([&](CArchiveBase& a) { return nGetInfoLineAt(a, index, line); });
}

int32_t CArchiveVariable::nGetNameList(std::u16string* list) {
  return nWith([&](CArchiveBase& a) { return nGetNameListOf(a, list); });
}

int32_t CArchiveVariable::nFind(const std::u16string& text, bool exact, uint32_t start, int32_t* index) {
  return nWith([&](CArchiveBase& a) { return nFindEntry(a, text, exact, start, index); });
}

int32_t CArchiveVariable::nGetPathPart(uint32_t index, uint32_t parts, std::u16string* text) {
  return nWith([&](CArchiveBase& a) { return nGetPathPartAt(a, index, parts, text); });
}

int32_t CArchiveVariable::nGetSizeAt(uint32_t index, bool compressed, uint64_t* size) {
  return nWith([&](CArchiveBase& a) { return nGetEntrySizeAt(a, index, compressed, size); });
}

int32_t CArchiveVariable::nGetArchiveSize(bool compressed, uint64_t* size) {
  return nWith([&](CArchiveBase& a) { return nGetTotalSize(a, compressed, size); });
}

int32_t CArchiveVariable::nCountVolumesFor(uint32_t sizeLow, uint32_t sizeHigh, uint32_t* count) {
  return nWith([&](CArchiveBase& a) { return nCountVolumes(a, sizeLow, sizeHigh, count); });
}

int32_t CArchiveVariable::nExtractAllHere(uint32_t options, const ErrorProcedure& onError) {
  return nWith([&](CArchiveBase& a) { return a.nExtractAll(u"", DefaultDiskPrompt, 0, 0, options, onError); });
}

int32_t CArchiveVariable::nExtractListInto(const std::u16string& list, const std::u16string& specification,
                                           uint32_t options, const ErrorProcedure& onError) {
  return nWithPath(specification, [&](CArchiveBase& a) {
    return a.nExtractListInto(list, specification, DefaultDiskPrompt, 0, 0, options, onError);
  });
}

int32_t CArchiveVariable::nExtractList(const std::u16string& list, uint32_t pathMode, const ErrorProcedure& onError) {
  return nWith([&](CArchiveBase& a) { return a.nExtractListByPathMode(pathMode, list, DefaultDiskPrompt, 0, onError); });
}

int32_t CArchiveVariable::nRename(const std::u16string& entry, const std::u16string& newName) {
  return nWith([&](CArchiveBase& a) {
    const int32_t place = a.nFindEntry(entry);
    return place < 0 ? kArchiveNotFound : nRenameEntryAt(a, uint32_t(place) + 1, newName);
  });
}

int32_t CArchiveVariable::nDelete(const std::u16string& entry) {
  return nWith([&](CArchiveBase& a) {
    const int32_t deleted = a.nDeleteEntry(entry);
    return deleted == 0 ? a.nSave() : deleted;
  });
}

int32_t CArchiveVariable::nDeleteList(const std::u16string& list) {
  return nWith([&](CArchiveBase& a) {
    const int32_t deleted = a.nDeleteList(list);
    return deleted == 0 ? a.nSave() : deleted;
  });
}

int32_t CArchiveVariable::nDeleteAll() {
  return nWith([&](CArchiveBase& a) {
    const int32_t emptied = a.nDeleteAll();
    return emptied == 0 ? a.nSave() : emptied;
  });
}

int32_t CArchiveVariable::nSetLevel(int32_t level) {
  return nWith([&](CArchiveBase& a) { return a.nSetLevel(level); });
}

int32_t CArchiveVariable::nGetInfo(const std::u16string& entry, std::u16string* line) {
  return nWith([&](CArchiveBase& a) {
    const int32_t place = a.nFindEntry(entry);
    return place < 0 ? kArchiveNotFound : nGetInfoLineAt(a, uint32_t(place) + 1, line);
  });
}

int32_t CArchiveVariable::nGetSize(const std::u16string& entry, bool compressed, uint64_t* size) {
  return nWith([&](CArchiveBase& a) {
    const int32_t place = a.nFindEntry(entry);
    return place < 0 ? kArchiveNotFound : nGetEntrySizeAt(a, uint32_t(place) + 1, compressed, size);
  });
}

int32_t CArchiveVariable::nMakeSelfExtracting(const std::u16string& path) {
  return nWithPath(path, [&](CArchiveBase& a) { return a.nMakeSelfExtracting(); });
}

int32_t CArchiveVariable::nSplit(const std::u16string& target, uint64_t volumeSize, bool closeFlag, uint64_t reserve) {
  CXError promptMessage;
  const int32_t result = nWithPath(target, [&](CArchiveBase& a) {
    return archives::nSplit(a, &promptMessage, target, target, volumeSize, DefaultDiskPrompt, 0, closeFlag, reserve);
  });
  // The close flag ends the archive whatever the result: its file may be gone.
  if (closeFlag) m_archive.reset();
  return result;
}

int32_t CArchiveVariable::nMerge(const std::u16string& target) {
  SOwnFileMerge merge;
  bool ownFile = false;
  const int32_t joined = nWithPath(target, [&](CArchiveBase& a) {
    ownFile = a.bIsOwnFile(target);
    return ownFile ? nJoinBesideOwnFile(a, target, DefaultDiskPrompt, 0, &merge)
                   : archives::nMerge(a, target, DefaultDiskPrompt, 0);
  });
  if (!ownFile || joined != kArchiveOk) return joined;
  // Onto its own file: the archive ends, its volumes give way to the
  // joined file, which the variable opens again.
  m_archive.reset();
  if (const int32_t replaced = nReplaceVolumes(merge, target)) return replaced;
  return nOpen(target, kOptionsReopen);
}

bool CArchiveVariable::bIsSpanned() const { return m_archive && m_archive->bIsSpanned(); }

int32_t CArchiveVariable::nGetVolumeCount(uint32_t* count) const {
  *count = m_archive ? m_archive->nGetDiskCount() : 0;
  return m_archive ? 0 : kVariableNoArchive;
}

int32_t CArchiveVariable::nGetPassword(std::u16string* password) {
  if (!m_archive) return *password = m_pendingPassword, 0;
  const int32_t code = m_archive->nGetPassword(password);
  if (code != 0) password->clear();
  return code;
}

int32_t CArchiveVariable::nGetLevel(int32_t* level) {
  *level = 0;
  const int32_t code = nWith([&](CArchiveBase& a) { return a.nGetLevel(level); });
  if (code != 0) *level = 0;
  return code;
}

int32_t CArchiveVariable::nLanguageKind() const {
  const int32_t kind = m_archive ? m_archive->nGetKind() : 0;
  return kind == kKindZip ? 2 : kind == kKindRar ? 4 : 0;
}

void CArchiveVariable::Empty() {
  m_archive.reset();
  m_pendingPassword.clear();
}

std::u16string CArchiveVariable::CurrentFile() const { return m_archive ? m_archive->pszCurrentFile() : u""; }

}  // namespace archives
