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
  int32_t nAddFile(const std::u16string& file, uint32_t pathMode, uint32_t window);
  int32_t nAddFolder(const std::u16string& folder, bool recursive, uint32_t pathMode, uint32_t window);
  int32_t nAddBuffer(const std::string& bytes, const std::u16string& name, uint32_t window);
  int32_t nAddList(const std::u16string& list, uint32_t window, uint32_t options);
  int32_t nDeleteAt(uint32_t index);
  int32_t nRenameAt(uint32_t index, const std::u16string& newName);
  int32_t nExtractAt(uint32_t index, const std::u16string& specification, uint32_t options, uint32_t window);
  int32_t nExtractAll(const std::u16string& specification, uint32_t options, const ErrorProcedure& onError);
  uint32_t nGetFileCount() const;
  int32_t nGetInfoAt(uint32_t index, std::u16string* line);
  int32_t nGetNameList(std::u16string* list);
  int32_t nFind(const std::u16string& text, bool exact, uint32_t start, int32_t* index);
  int32_t nGetPathPart(uint32_t index, uint32_t parts, std::u16string* text);
  int32_t nGetSizeAt(uint32_t index, bool compressed, uint64_t* size);
  int32_t nGetArchiveSize(bool compressed, uint64_t* size);
  int32_t nCountVolumesFor(uint32_t sizeLow, uint32_t sizeHigh, uint32_t* count);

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
