#pragma once
// CArchiveVariable: the object behind a zipArchive variable. It holds one
// archive object of its own (no name, no manager) and a password kept while
// no archive is open; the object form of the archive functions works on it
// through the same operations as the name form, so both forms agree.
#include <cstdint>
#include <memory>
#include <string>

#include "archives/callbacks/ArchiveCallbacks.h"


namespace archives {

class CArchiveBase;
class CArchivedFileVariable;

inline constexpr int32_t kVariableNoArchive = 105;

class CArchiveVariable {
 public:
  CArchiveVariable();
  ~CArchiveVariable();

  // Create gives the new archive the pending password (then dropped); open
  // does not. Both destroy an archive already held first.
  int32_t nCreate(const std::u16string& path, uint32_t options);
  int32_t nOpen(const std::u16string& path, uint32_t options);
  void Close();
  // Without an archive the text is kept as the pending password.
  int32_t nSetPassword(const std::u16string& password);
  // A base folder (path mode 18) must be absolute as the path is.
  int32_t nAddFile(const std::u16string& file, uint32_t pathMode, uint32_t window,
                   const std::u16string& baseFolder = u"");
  // The base folder is the folder itself unless one is given.
  int32_t nAddFolder(const std::u16string& folder, bool recursive, uint32_t pathMode, uint32_t window,
                     const std::u16string& baseFolder = u"", const FileFilter& keep = {});
  int32_t nAddBuffer(const std::string& bytes, const std::u16string& name, uint32_t window);
  int32_t nAddList(const std::u16string& list, uint32_t window, uint32_t options);
  // A zipFichierArchivé value as a new entry: its name and content (read
  // from its archive when bound to another variable); a value bound to
  // this variable adds nothing.
  int32_t nAddArchivedFile(const CArchivedFileVariable& value, uint32_t window);
  int32_t nDeleteAt(uint32_t index);
  // The archive's post-change step, once a series of changes is made.
  int32_t nAfterChange();
  int32_t nRenameAt(uint32_t index, const std::u16string& newName);
  int32_t nExtractAt(uint32_t index, const std::u16string& specification, uint32_t options, uint32_t window);
  int32_t nExtractAll(const std::u16string& specification, uint32_t options, const ErrorProcedure& onError);
  // Every file into the folder an empty target selects (no path check).
  int32_t nExtractAllHere(uint32_t options, const ErrorProcedure& onError);
  int32_t nExtractListInto(const std::u16string& list, const std::u16string& specification, uint32_t options,
                           const ErrorProcedure& onError);
  int32_t nExtractList(const std::u16string& list, uint32_t pathMode, const ErrorProcedure& onError);
  // By stored name: 1 when no file has it.
  int32_t nRename(const std::u16string& entry, const std::u16string& newName);
  int32_t nDelete(const std::u16string& entry);
  int32_t nDeleteList(const std::u16string& list);
  int32_t nDeleteAll();
  int32_t nSetLevel(int32_t level);
  int32_t nGetInfo(const std::u16string& entry, std::u16string* line);
  int32_t nGetSize(const std::u16string& entry, bool compressed, uint64_t* size);
  // Answers 5 for an archive of this build once the path passed.
  int32_t nMakeSelfExtracting(const std::u16string& path);
  // Volumes of the archive at the target and their join, with the object
  // form's disk prompt (its message in an error object of its own). With
  // the close flag the variable lets its archive go, whatever the result.
  int32_t nSplit(const std::u16string& target, uint64_t volumeSize, bool closeFlag, uint64_t reserve);
  int32_t nMerge(const std::u16string& target);
  bool bIsSpanned() const;
  // 105 without an archive.
  int32_t nGetVolumeCount(uint32_t* count) const;
  std::u16string CurrentFile() const;
  uint32_t nGetFileCount() const;
  int32_t nGetInfoAt(uint32_t index, std::u16string* line);
  int32_t nGetNameList(std::u16string* list);
  int32_t nFind(const std::u16string& text, bool exact, uint32_t start, int32_t* index);
  int32_t nGetPathPart(uint32_t index, uint32_t parts, std::u16string* text);
  int32_t nGetSizeAt(uint32_t index, bool compressed, uint64_t* size);
  int32_t nGetArchiveSize(bool compressed, uint64_t* size);
  int32_t nCountVolumesFor(uint32_t sizeLow, uint32_t sizeHigh, uint32_t* count);

  // The archive's password, else the pending one.
  int32_t nGetPassword(std::u16string* password);
  int32_t nGetLevel(int32_t* level);
  // The kind the language sees: 2 zip, 4 RAR, 0 otherwise or without archive.
  int32_t nLanguageKind() const;
  // Destroys the archive and drops the pending password.
  void Empty();

  CArchiveBase* pArchive() const { return m_archive.get(); }
  const std::u16string& PendingPassword() const { return m_pendingPassword; }

 private:
  template <class Work>
  int32_t nWith(Work&& work);
  template <class Work>
  int32_t nWithPath(const std::u16string& path, Work&& work);

  std::unique_ptr<CArchiveBase> m_archive;
  std::u16string m_pendingPassword;
};

}  // namespace archives
