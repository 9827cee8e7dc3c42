#include "archives/manager/ArchiveManager.h"

#include <cwctype>

#include "archives/engine/ZipEngine.h"
#include "archives/objects/Archive.h"
#include "archives/objects/RarArchive.h"
#include "common/streams/FileStream.h"
#include "platform/Files.h"

namespace archives {

namespace {

// The marker of RAR 1.5-4 archives, and the one of RAR 5 archives.
constexpr uint8_t kRarMarker[] = {'R', 'a', 'r', '!', 0x1A, 0x07, 0x00};
constexpr uint8_t kRar5Marker[] = {'R', 'a', 'r', '!', 0x1A, 0x07, 0x01};

bool bHasRarExtension(const std::u16string& path) {
  std::u16string extension = path.substr(PathWithoutExtension(path).size());
  for (char16_t& c : extension) c = char16_t(std::towupper(wint_t(c)));
  return extension == u".RAR";
}

}  // namespace

int32_t nDetectArchiveKind(const std::u16string& path, uint32_t options) {
  if (options & kOptionForceZip) return kKindZip;
  if (options & kOptionForceRar) return kKindRar;
  if (platform::GetFileAttributes(path) != platform::kInvalidFileAttributes) {
    zip::CZipEngine probe;
    if (probe.bProbe(path)) return kKindZip;
    CFileStream file;
    uint8_t head[sizeof(kRarMarker)] = {};
    uint32_t read = 0;
    if (file.bOpen(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING, 0, nullptr) &&
        file.bRead(head, sizeof(head), &read) && read == sizeof(head) &&
        (std::equal(head, head + sizeof(head), kRarMarker) || std::equal(head, head + sizeof(head), kRar5Marker)))
      return kKindRar;
  }
  return bHasRarExtension(path) ? kKindRar : kKindZip;
}

std::unique_ptr<CArchiveBase> MakeArchiveObject(const std::u16string& path, uint32_t options) {
  if (nDetectArchiveKind(path, options) == kKindRar) return std::unique_ptr<CArchiveBase>(new (std::nothrow) CRarArchive);
  return std::unique_ptr<CArchiveBase>(new (std::nothrow) CArchive);
}

CArchiveManager::~CArchiveManager() {
  for (const CStringKeyMap::Entry* e = m_archives.pFirst(); e; e = m_archives.pNext()) delete e->value;
  m_archives.RemoveAll();
}

int32_t CArchiveManager::Release() noexcept {
  const int32_t left = --m_references;
  if (left == 0) delete this;
  return left;
}

std::mutex& CArchiveManager::LockOf(CArchiveBase* archive) { return archive->Lock(); }

int32_t CArchiveManager::nAdd(const std::u16string& name, std::unique_ptr<CArchiveBase> archive) {
  std::lock_guard<std::mutex> manager(m_lock);
  CArchiveBase* held = nullptr;
  if (m_archives.bFind(name, &held)) return kManagerNameInUse;
  m_archives.Insert(name, archive.release());
  return kArchiveOk;
}

int32_t nCreateArchiveObject(const std::u16string& path, uint32_t options, std::unique_ptr<CArchiveBase>* out) {
  if (path.empty()) return kArchiveFileFailed;
  if (platform::GetFileAttributes(path) != platform::kInvalidFileAttributes && !platform::DeleteFile(path))
    return kArchiveFileFailed;
  if (nDetectArchiveKind(path, options) == kKindRar) return kArchiveNotAvailableForRar;
  std::unique_ptr<CArchive> archive(new (std::nothrow) CArchive);
  if (!archive) return kArchiveNoMemory;
  int32_t result = archive->nCreate(path);
  if (result == kArchiveOk) result = archive->nOpen(path, kOptionWrite, 0);
  if (result != kArchiveOk) return result;
  if (options & kOptionStoreOnly) archive->nSetLevel(0);
  if (options & kOptionZip64) archive->nSetZip64(1);
  if (options & kOptionUtf8Names) archive->SetUtf8Names(true);
  *out = std::move(archive);
  return kArchiveOk;
}

int32_t nOpenArchiveObject(uintptr_t owner, const std::u16string& path, uint32_t options,
                           std::unique_ptr<CArchiveBase>* out) {
  const bool exists = platform::GetFileAttributes(path) != platform::kInvalidFileAttributes;
  if (!(options & kOptionCreateMissing) && !exists) return kArchiveNotFound;
  std::unique_ptr<CArchiveBase> archive = MakeArchiveObject(path, options);
  if (!archive) return kArchiveNoMemory;
  if (archive->nGetKind() == kKindRar) static_cast<CRarArchive&>(*archive).SetOwnerValue(owner);
  int32_t result = archive->nOpen(path, options, 0);
  if (result != kArchiveOk && archive->nGetKind() == kKindZip) {
    if ((options & kOptionCreateMissing) && !exists && archive->nCreate(path) == kArchiveOk)
      result = archive->nOpen(path, options | kOptionWrite, 0);
    if (options & kOptionUtf8Names) archive->SetUtf8Names(true);
  }
  if (result != kArchiveOk) return result;
  *out = std::move(archive);
  return kArchiveOk;
}

int32_t CArchiveManager::nCreate(const std::u16string& name, const std::u16string& path, uint32_t options) {
  if (bExists(name)) return kManagerNameInUse;
  std::unique_ptr<CArchiveBase> archive;
  const int32_t result = nCreateArchiveObject(path, options, &archive);
  return result != kArchiveOk ? result : nAdd(name, std::move(archive));
}

int32_t CArchiveManager::nOpen(uintptr_t owner, const std::u16string& name, const std::u16string& path,
                               uint32_t options) {
  if (bExists(name)) return kManagerNameInUse;
  std::unique_ptr<CArchiveBase> archive;
  const int32_t result = nOpenArchiveObject(owner, path, options, &archive);
  return result != kArchiveOk ? result : nAdd(name, std::move(archive));
}

int32_t CArchiveManager::nClose(const std::u16string& name) {
  std::unique_lock<std::mutex> manager(m_lock);
  CArchiveBase* archive = nullptr;
  if (!m_archives.bFind(name, &archive)) return kManagerNotOpen;
  m_archives.RemoveCurrent();
  manager.unlock();
  { std::lock_guard<std::mutex> own(archive->Lock()); }  // an operation in progress ends first
  delete archive;
  return kArchiveOk;
}

bool CArchiveManager::bExists(const std::u16string& name) {
  std::lock_guard<std::mutex> manager(m_lock);
  CArchiveBase* archive = nullptr;
  return m_archives.bFind(name, &archive);
}

}  // namespace archives
