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

#include "archives/component/ArchiveServices.h"
#include "archives/manager/StringKeyMap.h"

namespace archives {

class CArchiveBase;

// Options of create and open.
inline constexpr uint32_t kOptionWrite = 0x01;
inline constexpr uint32_t kOptionCreateMissing = 0x02;
inline constexpr uint32_t kOptionUtf8Names = 0x08;
inline constexpr uint32_t kOptionForceZip = 0x200;
inline constexpr uint32_t kOptionForceRar = 0x800;

// Results the manager adds to the archive objects'.
inline constexpr int32_t kManagerNameInUse = 104;
inline constexpr int32_t kManagerNotOpen = 105;

// 1 zip, 3 RAR: by the options, then by the file's content, then by its extension.
int32_t nDetectArchiveKind(const std::u16string& path, uint32_t options);
// A new archive object of the kind the path has (null when out of memory).
std::unique_ptr<CArchiveBase> MakeArchiveObject(const std::u16string& path, uint32_t options);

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
