#pragma once
// CArchiveManager: the one object per process that keeps the archives
// opened or created under a name, finds them again by that name and
// forwards operations to them under its lock and then the archive's own;
// and the test that tells a zip archive from a RAR one.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "archives/callbacks/ArchiveCallbacks.h"
#include "archives/component/ArchiveServices.h"
#include "archives/manager/StringKeyMap.h"

class CXError;
class IExecContext;

namespace archives {

class CArchiveBase;

// Options of create and open.
inline constexpr uint32_t kOptionWrite = 0x01;
inline constexpr uint32_t kOptionStoreOnly = 0x01;  // of create: compression level 0
inline constexpr uint32_t kOptionZip64 = 0x04;      // of create
inline constexpr uint32_t kOptionCreateMissing = 0x02;
inline constexpr uint32_t kOptionUtf8Names = 0x08;
inline constexpr uint32_t kOptionForceZip = 0x200;
inline constexpr uint32_t kOptionForceRar = 0x800;
// The options an archive joined onto its own file opens again with.
inline constexpr uint32_t kOptionsReopen = kOptionWrite | kOptionCreateMissing;

// Results the manager adds to the archive objects'.
inline constexpr int32_t kManagerNameInUse = 104;
inline constexpr int32_t kManagerNotOpen = 105;

// 1 zip, 3 RAR: by the options, then by the file's content, then by its extension.
int32_t nDetectArchiveKind(const std::u16string& path, uint32_t options);
// A new archive object of the kind the path has (null when out of memory).
std::unique_ptr<CArchiveBase> MakeArchiveObject(const std::u16string& path, uint32_t options);
// A new zip archive at the path, open for writing (options: 1 level 0, 4
// Zip64 mode, 8 UTF-8 names); a file there is replaced.
int32_t nCreateArchiveObject(const std::u16string& path, uint32_t options, std::unique_ptr<CArchiveBase>* out);
// The archive at the path opened (option 2 creates a missing zip archive);
// a RAR archive keeps the owner value for its prompts.
int32_t nOpenArchiveObject(uintptr_t owner, const std::u16string& path, uint32_t options,
                           std::unique_ptr<CArchiveBase>* out);

class CArchiveManager final : public IArchiveManagerHandle {
 public:
  CArchiveManager() = default;
  virtual ~CArchiveManager();
  CArchiveManager(const CArchiveManager&) = delete;
  CArchiveManager& operator=(const CArchiveManager&) = delete;

  uint32_t nKind() noexcept override { return 3; }
  uint32_t nVersion() noexcept override { return 3; }
  uint32_t nComponent() noexcept override { return 42; }
  void Reserved3() noexcept override {}
  void Reserved4() noexcept override {}
  void Reserved5() noexcept override {}
  int32_t AddRef() noexcept override { return ++m_references; }
  // At 0 the manager destroys itself (and every archive it holds).
  int32_t Release() noexcept override;

  int32_t nCreate(const std::u16string& name, const std::u16string& path, uint32_t options);
  int32_t nOpen(uintptr_t owner, const std::u16string& name, const std::u16string& path, uint32_t options);
  int32_t nClose(const std::u16string& name);
  bool bExists(const std::u16string& name);

  // The name form's operations on a named archive; indexes are 1-based and
  // 1 answers an index of 0 or above the number of files.
  int32_t nAddFile(const std::u16string& name, const std::u16string& file, uint32_t pathMode, uint32_t window,
                   bool writeDirectory, const std::u16string& baseFolder, uint32_t progressValue);
  int32_t nAddBuffer(const std::u16string& name, const std::string& buffer, uint32_t window, bool writeDirectory,
                     const std::u16string& entry);
  int32_t nAddFolder(const std::u16string& name, const std::u16string& folder, bool recursive, uint32_t pathMode,
                     uint32_t window, const std::u16string& baseFolder, const FileFilter& keep);
  int32_t nAddList(const std::u16string& name, const std::u16string& list, uint32_t window, uint32_t options);
  // The extractions of one entry by name into a target folder
  // specification, by a path mode and into a buffer: the execution context
  // of the language call is the archive's progress context during the call.
  int32_t nExtractTo(const std::u16string& name, const std::u16string& entry, const std::u16string& specification,
                     uint32_t options, DiskPromptFn prompt, uint32_t window, uint32_t progressValue,
                     IExecContext* context = nullptr);
  int32_t nExtractAt(const std::u16string& name, uint32_t index, const std::u16string& specification,
                     uint32_t options, DiskPromptFn prompt, uint32_t window, uint32_t progressValue);
  int32_t nExtractWithPathMode(const std::u16string& name, const std::u16string& entry, uint32_t pathMode,
                               DiskPromptFn prompt, uint32_t window, uint32_t progressValue,
                               IExecContext* context = nullptr);
  int32_t nExtractToBuffer(const std::u16string& name, const std::u16string& entry, std::string* buffer,
                           DiskPromptFn prompt, uint32_t window, uint32_t progressValue,
                           IExecContext* context = nullptr);
  int32_t nExtractToBufferAt(const std::u16string& name, uint32_t index, std::string* buffer, DiskPromptFn prompt,
                             uint32_t window, uint32_t progressValue);
  // Every entry into a target folder specification (operation 53), by a
  // path mode (54), and the entries of a CR LF list by a path mode (56).
  int32_t nExtractAll(const std::u16string& name, const std::u16string& specification, uint32_t options,
                      DiskPromptFn prompt, const ErrorProcedure& onError, uint32_t window);
  int32_t nExtractAllSimple(const std::u16string& name, uint32_t pathMode, DiskPromptFn prompt,
                            const ErrorProcedure& onError);
  int32_t nExtractList(const std::u16string& name, const std::u16string& list, uint32_t pathMode,
                       DiskPromptFn prompt, uint32_t window, const ErrorProcedure& onError);
  // The entries of a CR LF list into a target folder specification (operation 55).
  int32_t nExtractListInto(const std::u16string& name, const std::u16string& specification,
                           const std::u16string& list, uint32_t options, DiskPromptFn prompt, uint32_t window,
                           const ErrorProcedure& onError);
  // Splits the archive into volumes at the target; the prompt asks for
  // another disk (about the archive's name) with `error` holding the text,
  // which is cleared afterwards. With the close flag the archive is closed
  // and its name removed, whatever the result.
  int32_t nSplit(uintptr_t callValue, const std::u16string& name, const std::u16string& target, uint64_t volumeSize,
                 DiskPromptFn prompt, bool closeFlag, uint64_t reserve, CXError* error);
  // Joins the volumes of a spanned archive into the target file.
  int32_t nMerge(uintptr_t callValue, const std::u16string& name, const std::u16string& target, DiskPromptFn prompt);
  // A self-extracting program of the archive: 15 for an archive of kind 2,
  // else what the archive answers (5: no archive kind of this build makes one).
  int32_t nMakeSelfExtracting(const std::u16string& name);
  int32_t nDeleteList(const std::u16string& name, const std::u16string& list);
  // Empties the archive (its file made anew).
  int32_t nDeleteAll(const std::u16string& name);
  // 0 for a name that is not open.
  uint32_t nGetVolumeCount(const std::u16string& name);
  // Compression level 0 to 9 (28 above).
  int32_t nSetLevel(const std::u16string& name, int32_t level);
  int32_t nDeleteAt(const std::u16string& name, uint32_t index);
  int32_t nDelete(const std::u16string& name, const std::u16string& entry);
  int32_t nRenameAt(const std::u16string& name, uint32_t index, const std::u16string& newName);
  int32_t nRename(const std::u16string& name, const std::u16string& entry, const std::u16string& newName);
  uint32_t nGetFileCount(const std::u16string& name);
  bool nIsSpanned(const std::u16string& name);
  int32_t nGetInfoAt(const std::u16string& name, uint32_t index, std::u16string* line);
  int32_t nGetInfo(const std::u16string& name, const std::u16string& entry, std::u16string* line);
  int32_t nGetNameList(const std::u16string& name, std::u16string* list);
  int32_t nFind(const std::u16string& name, const std::u16string& text, bool exact, uint32_t start, int32_t* index);
  int32_t nGetPathPart(const std::u16string& name, uint32_t index, uint32_t parts, std::u16string* text);
  int32_t nGetSizeAt(const std::u16string& name, uint32_t index, bool compressed, uint64_t* size);
  // The same for a stored name; 1 when no file has it.
  int32_t nGetSize(const std::u16string& name, const std::u16string& entry, bool compressed, uint64_t* size);
  int32_t nGetArchiveSize(const std::u16string& name, bool compressed, uint64_t* size);
  int32_t nCountVolumesFor(const std::u16string& name, uint32_t sizeLow, uint32_t sizeHigh, uint32_t* count);
  int32_t nSetPassword(const std::u16string& name, const std::u16string& password);
  std::u16string pszGetCurrentFile(const std::u16string& name);
  // The text of an error code, copied into the buffer of `length`
  // characters: cut to length - 1 and always terminated (nothing for a
  // length of 0). Answers the buffer. The kind is not read.
  static char16_t* pszGetErrorText(int32_t code, uint32_t kind, char16_t* buffer, uint32_t length) noexcept;
  // Runs `work` on the named archive under both locks; 105 when the name is
  // not open.
  template <class Work>
  int32_t nWith(const std::u16string& name, Work&& work) {
    std::unique_lock<std::mutex> manager(m_lock);
    CArchiveBase* archive = nullptr;
    if (!m_archives.bFind(name, &archive)) return kManagerNotOpen;
    std::lock_guard<std::mutex> own(LockOf(archive));
    manager.unlock();
    return work(*archive);
  }
  // One line per open archive: (archive, directory size estimate, name).
  template <class Line>
  void Report(Line&& line) {
    std::lock_guard<std::mutex> manager(m_lock);
    for (const CStringKeyMap::Entry* e = m_archives.pFirst(); e; e = m_archives.pNext()) line(*e);
  }

 private:
  static std::mutex& LockOf(CArchiveBase* archive);
  int32_t nAdd(const std::u16string& name, std::unique_ptr<CArchiveBase> archive);

  std::atomic<int32_t> m_references{0};
  std::mutex m_lock;
  CStringKeyMap m_archives;
};

}  // namespace archives
