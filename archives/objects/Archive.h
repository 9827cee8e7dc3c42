#pragma once
// CArchive: the zip archive object. It creates and opens the archive file,
// keeps the listing of its entries, adds files, folders and buffers,
// extracts entries to files and buffers (switching volumes of a spanned
// archive), deletes and renames entries in place, and writes split copies
// of an archive in volumes or joins a spanned archive back into one file.
// The zip work is done by its embedded engine.
#include "archives/engine/ZipEngine.h"
#include "archives/objects/ArchiveBase.h"

namespace archives {

// Results of the archive objects (the manager turns them into messages).
enum ArchiveResult : int32_t {
  kArchiveOk = 0,
  kArchiveNotFound = 1,
  kArchiveFileFailed = 2,
  kArchiveNotZip = 3,
  kArchiveNoWriteAccess = 4,
  kArchiveEngineFailed = 5,
  kArchiveOutOfRange = 6,
  kArchiveNameExists = 7,
  kArchiveSourceIsArchive = 8,
  kArchiveNoMemory = 9,
  kArchiveTooManyVolumes = 13,
  kArchiveSourceNotOpened = 14,
  kArchiveWrongPassword = 21,
  kArchiveFitsOneVolume = 22,
  kArchiveEncryptedRename = 25,
  kArchiveBadLevel = 28,
  kArchiveTooLargeToRename = 29,
  kArchiveDataFailed = 30,
  kArchiveNotAvailableForRar = 31,
  kArchiveNotSpanned = 100,
  kArchiveSpanned = 101,
  kArchiveReadOnly = 102,
  kArchiveVolumeTooSmall = 103,
  kArchiveProgressClosed = 106,
  kArchiveEntryNotStarted = 107,
  kArchiveTooLarge = 108,
  kArchiveNotOpen = 1000,
};

inline constexpr uint32_t kDefaultVolumeSize = 1433600;
inline constexpr uint32_t kAddBlockSize = 262139;
inline constexpr uint32_t kCopyBlockSize = 32768;

class CArchive final : public CArchiveBase {
 public:
  CArchive();
  ~CArchive() override;

  int32_t nCreate(const std::u16string& path) override;
  int32_t nOpen(const std::u16string& path, uint32_t flags, uint64_t startOffset) override;
  bool SetAccess(bool take);
  bool bOpenReadAccess(bool take);
  bool OpenWriteAccess(bool take);
  int32_t nBeginChanges() override;
  int32_t nEndChanges() override;
  uint64_t nGetArchiveSize() override;
  int32_t nRenameEntry(uint32_t index, const std::u16string& newName) override;
  int32_t nAddBuffer(const std::string& buffer, const std::u16string& name, uint32_t window,
                     bool writeDirectory) override;
  int32_t nAddFile(const std::u16string& source, const std::u16string& name, uint32_t window,
                   bool writeDirectory) override;
  int32_t nDeleteEntry(const std::u16string& name) override;
  int32_t nDeleteAll() override;
  int32_t nExtractToBuffer(const std::u16string& name, std::string* buffer, DiskPromptFn prompt,
                           uintptr_t callbackValue, uint32_t window, uint32_t progressValue) override;
  int32_t nExtractToFile(const std::u16string& name, const std::u16string& target, DiskPromptFn prompt,
                         uintptr_t callbackValue, uint32_t window, uint32_t progressValue,
                         uint32_t options) override;
  int32_t nWriteVolume(const std::u16string& target, uint64_t volumeSize, uint32_t number,
                       uint64_t reserve) override;
  int32_t nWriteVolumeAndDelete(const std::u16string& target, uint64_t volumeSize, uint32_t number,
                                uint64_t reserve) override;
  int32_t nGetVolumeCount(uint64_t volumeSize, uint32_t* count, uint64_t reserve) override;
  int32_t nJoinVolumes(const std::u16string& target, DiskPromptFn prompt, uintptr_t callbackValue) override;
  int32_t nDeleteList(const std::u16string& list) override;
  int32_t nSetPassword(const std::u16string* password) override;
  int32_t nGetPassword(std::u16string* password) override;
  int32_t nSetLevel(int32_t level) override;
  int32_t nGetLevel(int32_t* level) override;
  int32_t nSetZip64(int32_t mode) override;
  std::u16string pszVolumeExtension(uint32_t number) override;
  void SetUtf8Names(bool on) override;

  const zip::CZipEngine& Engine() const { return m_engine; }

 private:
  int32_t Store(int32_t result) { return m_lastError = result; }
  int32_t nAddChecks(const std::u16string& name);
  int32_t nAddStream(IXStream& source, const char16_t* sourcePath, const std::u16string& name, uint64_t size,
                     uint32_t window, bool writeDirectory, bool fromBuffer);
  void BuildListing();
  // Opens the volume of a disk for reading, asking the prompt while it
  // cannot be opened; false when the prompt gives up.
  bool bOpenVolume(CFileStream& volume, uint32_t disk, DiskPromptFn prompt, uintptr_t callbackValue);
  std::u16string VolumePath(uint32_t disk) const;
  // Reads the located entry into `sink` (at most its size), switching
  // volumes; the engine's result codes become this object's.
  template <class Sink>
  int32_t nReadEntry(const CArchiveEntry& entry, uint32_t options, DiskPromptFn prompt, uintptr_t callbackValue,
                     uint32_t window, uint64_t* written, Sink&& sink);
  int32_t nWriteVolumeTo(const std::u16string& target, uint64_t volumeSize, uint32_t number, uint64_t reserve);

  bool m_writable = true;
  zip::CZipEngine m_engine;
};

}  // namespace archives
