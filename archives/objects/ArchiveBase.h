#pragma once
// CArchiveBase: what every archive object shares (the zip archive object and
// the RAR one derive from it): the archive's path, its listing of entries
// with a case-insensitive name index, the last error, the kind, the lock,
// the disk prompt, and the operations that need no knowledge of the format:
// entry queries, the information line, the building of target paths (which
// keep every extracted file inside its target) and the bulk extractions
// built on the derived class's single-entry extraction.
#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "archives/callbacks/ArchiveCallbacks.h"
#include "common/streams/FileStream.h"

class IExecContext;

namespace archives {

// A local date of an entry: year, month, day, hour, minute, second, millisecond.
struct ArchiveDate {
  uint16_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
};
ArchiveDate CurrentArchiveDate();

// Creates every missing folder of a device path ("\a\b" makes \a and \a\b);
// false when one cannot be made or a file stands in the way.
bool bCreateFolderTree(const std::u16string& folder);
// The 64-bit size of a file, -1 when it cannot be opened.
uint64_t nGetFileSize64(const std::u16string& path);
// The path without the extension of its last name.
std::u16string PathWithoutExtension(const std::u16string& path);

inline constexpr uint32_t kAttributeReadOnly = 0x01;
inline constexpr uint32_t kAttributeHidden = 0x02;
inline constexpr uint32_t kAttributeSystem = 0x04;
inline constexpr uint32_t kAttributeFolder = 0x10;
inline constexpr uint32_t kAttributeArchive = 0x20;

inline constexpr int32_t kKindNone = -1;
inline constexpr int32_t kKindZip = 1;
inline constexpr int32_t kKindRar = 3;

// Option of an extraction: exact name search in the zip archive object.
inline constexpr uint32_t kOptionExactName = 0x8000;
// Option of an extraction: an existing destination file is deleted first.
inline constexpr uint32_t kOptionReplace = 0x40;

struct CArchiveEntry {
  std::u16string name;  // "\" separators, at most 260 characters
  uint64_t size = 0;
  uint64_t compressedSize = 0;
  ArchiveDate creation, modification, lastAccess;
  uint32_t attributes = 0;
  bool encrypted = false;
  uint8_t digestKind = 0;  // 0 none, 2 MD5 of the password
  std::array<uint8_t, 16> digest{};
};

class CArchiveBase {
 public:
  CArchiveBase();
  virtual ~CArchiveBase();
  CArchiveBase(const CArchiveBase&) = delete;
  CArchiveBase& operator=(const CArchiveBase&) = delete;

  virtual int32_t nCreate(const std::u16string& path) = 0;                                  // 1
  virtual int32_t nOpen(const std::u16string& path, uint32_t flags, uint64_t startOffset) = 0;  // 2
  virtual int32_t nBeginChanges() = 0;                                                      // 6
  virtual int32_t nEndChanges() = 0;                                                        // 7
  uint64_t nDirectorySizeEstimate() const;                                                  // 8
  virtual uint64_t nGetArchiveSize();                                                       // 9
  virtual int32_t nRenameEntry(uint32_t index, const std::u16string& newName) = 0;          // 10 (1-based)
  virtual int32_t nAddBuffer(const std::string& buffer, const std::u16string& name, uint32_t window,
                             bool writeDirectory) = 0;                                      // 11
  virtual int32_t nAddFile(const std::u16string& source, const std::u16string& name, uint32_t window,
                           bool writeDirectory) = 0;                                        // 12
  virtual int32_t nDeleteEntry(const std::u16string& name) = 0;                             // 13
  virtual int32_t nDeleteAll() = 0;                                                         // 14
  virtual int32_t nExtractToBuffer(const std::u16string& name, std::string* buffer, DiskPromptFn prompt,
                                   uintptr_t callbackValue, uint32_t window, uint32_t progressValue) = 0;  // 15
  virtual int32_t nExtractToFile(const std::u16string& name, const std::u16string& target, DiskPromptFn prompt,
                                 uintptr_t callbackValue, uint32_t window, uint32_t progressValue,
                                 uint32_t options) = 0;                                     // 16
  virtual int32_t nWriteVolume(const std::u16string& target, uint64_t volumeSize, uint32_t number,
                               uint64_t reserve) = 0;                                       // 17
  virtual int32_t nWriteVolumeAndDelete(const std::u16string& target, uint64_t volumeSize, uint32_t number,
                                        uint64_t reserve) = 0;                              // 18
  virtual int32_t nGetVolumeCount(uint64_t volumeSize, uint32_t* count, uint64_t reserve) = 0;  // 19
  uint32_t nGetDiskCount() const { return m_volumeCount; }                                 // 20
  bool bIsSpanned() const { return m_spanned; }                                            // 21
  virtual int32_t nJoinVolumes(const std::u16string& target, DiskPromptFn prompt, uintptr_t callbackValue) = 0;  // 22
  uint32_t nGetFileCount() const { return m_fileCount; }                                   // 23
  int32_t nGetKind() const { return m_kind; }                                              // 24
  void ReorderFolders();                                                                    // 25
  uint32_t nGetEntryCount() const { return uint32_t(m_entries.size()); }                   // 26
  const std::u16string& Name(uint32_t i) const { return m_entries[i].name; }                // 27
  bool bIsFolder(uint32_t i) const;                                                         // 28
  uint64_t nGetSize(uint32_t i) const { return m_entries[i].size; }                        // 29
  uint64_t nGetCompressedSize(uint32_t i) const { return m_entries[i].compressedSize; }    // 30
  ArchiveDate GetDate1(uint32_t i) const { return m_entries[i].creation; }                  // 31
  ArchiveDate GetDate3(uint32_t i) const { return m_entries[i].lastAccess; }                // 32
  ArchiveDate GetDate2(uint32_t i) const { return m_entries[i].modification; }              // 33
  uint32_t nGetAttributes(uint32_t i) const { return m_entries[i].attributes; }            // 34
  bool nIsEncrypted(uint32_t i) const { return m_entries[i].encrypted; }                    // 35
  int32_t nFindEntry(const std::u16string& name) const;                                    // 36
  int32_t nGetLastError() const { return m_lastError; }                                    // 37
  const std::u16string& pszCurrentFile() const { return m_currentFile; }                    // 38
  int32_t nMakeSelfExtracting() const;                                                      // 39
  bool bIsReadOnly() const { return !m_update; }                                            // 40
  bool bIsOwnFile(const std::u16string& path) const;                                        // 41
  virtual int32_t nDeleteList(const std::u16string& list) = 0;                              // 42
  virtual int32_t nSetPassword(const std::u16string* password) = 0;                         // 43
  virtual int32_t nGetPassword(std::u16string* password) = 0;                               // 44
  virtual int32_t nSetLevel(int32_t level) = 0;                                             // 45
  virtual int32_t nGetLevel(int32_t* level) = 0;                                            // 46
  virtual int32_t nSetZip64(int32_t mode);                                                  // 47
  virtual std::u16string pszVolumeExtension(uint32_t number) = 0;                           // 48
  virtual void SetUtf8Names(bool on) = 0;                                                   // 49
  void SetProgressValue(uint32_t value) { m_progressValue = value; }                        // 50
  uint64_t nGetFileSize() { return CArchiveBase::nGetArchiveSize(); }                      // 51
  int32_t nSave() const { return 0; }                                                       // 52
  int32_t nExtractAll(const std::u16string& specification, DiskPromptFn prompt, uintptr_t callbackValue,
                      uint32_t window, uint32_t options, const ErrorProcedure& onError);    // 53
  int32_t nExtractAllByPathMode(uint32_t mode, DiskPromptFn prompt, uintptr_t callbackValue,
                                const ErrorProcedure& onError);                             // 54
  int32_t nExtractListInto(const std::u16string& list, const std::u16string& specification, DiskPromptFn prompt,
                           uintptr_t callbackValue, uint32_t window, uint32_t options,
                           const ErrorProcedure& onError);                                  // 55
  int32_t nExtractListByPathMode(uint32_t mode, const std::u16string& list, DiskPromptFn prompt, uint32_t window,
                                 const ErrorProcedure& onError);                            // 56

  // The information line of entry i (TAB-separated); 1 for an index at or
  // above the file count, the text left as it was.
  int32_t nGetInfoLine(uint32_t i, std::u16string* line) const;
  // The target of an entry from a target folder specification (a folder,
  // or a folder, a TAB and a prefix to strip) or from a path mode; empty
  // when there is none. The entry's folder part never leaves the target.
  std::u16string TargetFromSpecification(const std::u16string& specification, const std::u16string& entry) const;
  std::u16string TargetFromPathMode(uint32_t mode, const std::u16string& entry) const;

  const std::u16string& Path() const { return m_path; }
  std::mutex& Lock() { return m_lock; }
  // The execution context of the language call in progress, set by the
  // caller around the call (none otherwise): it receives the warning after
  // many single-entry extractions.
  void SetProgressContext(IExecContext* context) { m_progressContext = context; }

 protected:
  // The listing, kept by the derived classes.
  void ClearListing();
  void AppendEntry(CArchiveEntry entry, const std::u16string& password);
  void RemoveEntryAt(uint32_t place);
  void RenameEntryAt(uint32_t place, const std::u16string& name);
  void RebuildNameIndex();
  static std::u16string FoldedName(const std::u16string& name);
  // Counts an extraction of one entry (a bulk extraction's are not
  // counted); the twentieth warns the progress context, once in the life
  // of the object.
  void CountSingleExtraction();

  std::u16string m_path;
  int32_t m_zip64 = 0;
  bool m_spanned = false;
  bool m_update = true;
  bool m_open = false;
  std::vector<CArchiveEntry> m_entries;
  uint32_t m_fileCount = 0;
  std::unordered_map<std::u16string, uint32_t> m_nameIndex;  // folded name -> place
  uint32_t m_volumeSize = 0;
  uint8_t m_volumeCount = 0;
  int32_t m_lastError = 0;
  std::u16string m_currentFile;
  CFileStream m_stream;
  bool m_locked = false;
  uint64_t m_startOffset = 0;
  int32_t m_kind = kKindNone;
  uint32_t m_progressValue = 0;
  std::u16string m_volumeExtension;
  std::mutex m_lock;
  bool m_busy = false;
  uint32_t m_singleExtractions = 0;
  IExecContext* m_progressContext = nullptr;

 private:
  int32_t nExtractEach(const std::vector<std::u16string>& names, const std::u16string* specification,
                       uint32_t mode, DiskPromptFn prompt, uintptr_t callbackValue, uint32_t window, uint32_t options,
                       const ErrorProcedure& onError);
};

// Makes a context the archive's progress context for the time of a call.
class CProgressContextScope {
 public:
  CProgressContextScope(CArchiveBase& archive, IExecContext* context) : m_archive(archive) {
    m_archive.SetProgressContext(context);
  }
  ~CProgressContextScope() { m_archive.SetProgressContext(nullptr); }
  CProgressContextScope(const CProgressContextScope&) = delete;
  CProgressContextScope& operator=(const CProgressContextScope&) = delete;

 private:
  CArchiveBase& m_archive;
};

}  // namespace archives
