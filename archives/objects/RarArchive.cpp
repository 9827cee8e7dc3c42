/*
 * Lists and extracts RAR entries with forward-only libarchive readers. nOpen resolves the path,
 * keeps the result in m_hostPath and fills the listing; both extraction methods look the name up
 * there and hand nReadEntry a sink for the data. Every reader is opened with the password held at
 * that moment, so nSetPassword takes effect from the next open or extraction. Opening and
 * extracting record their result in m_lastError, while the refused operations just return their
 * code.
 */
#include "archives/objects/RarArchive.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <cwctype>
#include <memory>

#include "archives/objects/Archive.h"
#include "archives/objects/PendingFile.h"
#include "common/text/Utf8.h"
#include "platform/DevicePaths.h"
#include "platform/Files.h"

namespace archives {

namespace {

constexpr size_t kReadBlock = 65536;
constexpr int32_t kRarDirectoryStopped = 30;
constexpr int32_t kRarNotAvailable = 31;

// Lets the unique_ptr close and free the libarchive handle on each return path.
struct ReaderDeleter {
  void operator()(archive* a) const { archive_read_free(a); }
};
using Reader = std::unique_ptr<archive, ReaderDeleter>;

// Formats and passphrase are set before the open, because libarchive accepts them only on a new
// reader. It also refuses an empty passphrase, hence the test. The result is null when the reader
// cannot be made or the file cannot be opened.
Reader OpenReader(const std::string& hostPath, const std::u16string& password) {
  Reader reader(archive_read_new());
  if (!reader) return reader;
  archive_read_support_format_rar(reader.get());
  archive_read_support_format_rar5(reader.get());
  if (!password.empty()) archive_read_add_passphrase(reader.get(), Utf16ToUtf8(password).c_str());
  if (archive_read_open_filename(reader.get(), hostPath.c_str(), 10240) != ARCHIVE_OK) reader.reset();
  return reader;
}

// Falls back from the UTF-8 name to the raw one, then to an empty name. Listing and extraction
// both use this form, so dir/a.txt is dir\a.txt in both and the comparison in nReadEntry can
// match.
std::u16string EntryName(archive_entry* entry) {
  const char* utf8 = archive_entry_pathname_utf8(entry);
  std::u16string name = Utf8ToUtf16(utf8 ? utf8 : (archive_entry_pathname(entry) ? archive_entry_pathname(entry) : ""));
  std::replace(name.begin(), name.end(), u'/', u'\\');
  return name;
}

// A hard link can carry an ordinary file type, so the link targets are tested as well.
bool bIsLink(archive_entry* entry) {
  return archive_entry_filetype(entry) == AE_IFLNK || archive_entry_hardlink(entry) != nullptr ||
         archive_entry_symlink(entry) != nullptr;
}

// struct tm counts years from 1900 and months from 0: a tm_year of 124 and a tm_mon of 0 become
// 2024 and 1.
ArchiveDate LocalDate(time_t when) {
  struct tm local {};
  localtime_r(&when, &local);
  return {uint16_t(local.tm_year + 1900), uint16_t(local.tm_mon + 1), uint16_t(local.tm_mday),
          uint16_t(local.tm_hour), uint16_t(local.tm_min), uint16_t(local.tm_sec), 0};
}

// Ignores case one UTF-16 unit at a time, with towupper and so by the rules of the current C
// locale.
bool bSameName(const std::u16string& a, const std::u16string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::towupper(wint_t(a[i])) != std::towupper(wint_t(b[i]))) return false;
  return true;
}

}  // namespace

CRarArchive::CRarArchive() {
  m_kind = kKindRar;
  m_volumeSize = kDefaultVolumeSize;
  m_update = false;
}

int32_t CRarArchive::nCreate(const std::u16string&) { return kRarNotAvailable; }

int32_t CRarArchive::nOpen(const std::u16string& path, uint32_t, uint64_t startOffset) {
  m_path = path;
  m_startOffset = startOffset;
  platform::HostPath host;
  if (!platform::ResolveDevicePath(path, &host) || !host.exists) return kArchiveFileFailed;
  m_hostPath = host.path;
  Reader reader = OpenReader(m_hostPath, m_password);
  if (!reader) return kArchiveFileFailed;
  ClearListing();
  archive_entry* header = nullptr;
  int status = ARCHIVE_OK;
  while ((status = archive_read_next_header(reader.get(), &header)) == ARCHIVE_OK) {
    if (bIsLink(header) || archive_entry_filetype(header) == AE_IFDIR) continue;
    CArchiveEntry entry;
    entry.name = EntryName(header);
    // An entry without a stated size is listed with 0 bytes, and the listed size is also the limit
    // nReadEntry applies.
    entry.size = archive_entry_size_is_set(header) ? uint64_t(archive_entry_size(header)) : 0;
    // libarchive gives no packed size for an entry, so the full size stands in for it.
    entry.compressedSize = entry.size;
    entry.creation = entry.modification = entry.lastAccess = LocalDate(archive_entry_mtime(header));
    entry.attributes = kAttributeArchive;
    entry.encrypted = archive_entry_is_encrypted(header) != 0;
    AppendEntry(std::move(entry), m_password);
  }
  m_open = true;
  m_volumeCount = 1;
  // A damaged archive still counts as open, with the entries read before the error listed; the
  // code 30 tells the caller that the listing stopped early.
  return m_lastError = status == ARCHIVE_EOF ? kArchiveOk : kRarDirectoryStopped;
}

template <class Sink>
int32_t CRarArchive::nReadEntry(const std::u16string& name, const CArchiveEntry& listed, Sink&& sink) {
  Reader reader = OpenReader(m_hostPath, m_password);
  if (!reader) return kArchiveFileFailed;
  archive_entry* header = nullptr;
  int status = ARCHIVE_OK;
  while ((status = archive_read_next_header(reader.get(), &header)) == ARCHIVE_OK) {
    if (bIsLink(header) || !bSameName(EntryName(header), name)) continue;
    // Without a password the data cannot be decrypted, so the sink is never called for such an
    // entry.
    if (archive_entry_is_data_encrypted(header) && m_password.empty()) return kArchiveWrongPassword;
    std::vector<char> block(kReadBlock);
    uint64_t written = 0;
    la_ssize_t n = 0;
    while ((n = archive_read_data(reader.get(), block.data(), block.size())) > 0) {
      // Caps the output at the listed size: for 100000 bytes, a full first block gives 65536 and
      // the next at most 34464. As written never passes listed.size, the subtraction cannot wrap.
      const uint64_t take = std::min<uint64_t>(uint64_t(n), listed.size - written);
      if (take && !sink(block.data(), size_t(take))) return kArchiveFileFailed;
      written += take;
      if (written >= listed.size) break;
    }
    // At the listed size the reader is asked once more, so that it reaches
    // the entry's end and checks the data against its CRC.
    if (n > 0) n = std::min<la_ssize_t>(archive_read_data(reader.get(), block.data(), block.size()), 0);
    // A wrong password shows up as unreadable data, so a read error in an encrypted entry is
    // reported as one.
    if (n < 0) return archive_entry_is_data_encrypted(header) ? kArchiveWrongPassword : kArchiveFileFailed;
    return kArchiveOk;
  }
  return status == ARCHIVE_EOF ? kArchiveOk : kRarDirectoryStopped;
}

int32_t CRarArchive::nExtractToFile(const std::u16string& name, const std::u16string& target, DiskPromptFn,
                                    uintptr_t, uint32_t, uint32_t, uint32_t options) {
  CountSingleExtraction();
  m_lastError = 0;
  m_currentFile = name;
  const int32_t place = nFindEntry(name);
  if (place < 0) return m_lastError = kArchiveNotFound;
  // Written under a temporary name until the whole entry has been read.
  CPendingFile file(target);
  if (!file.bOpen(false)) return m_lastError = kArchiveFileFailed;
  // A short write makes the sink answer false, which nReadEntry turns into kArchiveFileFailed.
  const int32_t result = nReadEntry(name, m_entries[uint32_t(place)], [&](const char* b, size_t n) {
    uint32_t done = 0;
    return file.Stream().bWrite(b, uint32_t(n), &done) && done == n;
  });
  // Returning without a commit lets the destructor of file delete the partial output.
  if (result != kArchiveOk) return m_lastError = result;
  return m_lastError = file.bCommit((options & kOptionReplace) != 0) ? kArchiveOk : kArchiveFileFailed;
}

int32_t CRarArchive::nExtractToBuffer(const std::u16string& name, std::string* buffer, DiskPromptFn, uintptr_t,
                                      uint32_t, uint32_t) {
  const int32_t place = nFindEntry(name);
  if (place < 0) return m_lastError = kArchiveNotFound;
  // Entries listed above 1 GiB are refused before the buffer is touched. Since nReadEntry stops at
  // the listed size, this also bounds the buffer's growth.
  if (m_entries[uint32_t(place)].size > (1ull << 30)) return m_lastError = kArchiveNoMemory;
  buffer->clear();
  // Data goes straight into the caller's buffer, so a failure midway leaves the part read so far
  // in it.
  const int32_t result = nReadEntry(name, m_entries[uint32_t(place)], [&](const char* b, size_t n) {
    buffer->append(b, n);
    return true;
  });
  // Apart from a wrong password, every read failure is reported as kArchiveNoMemory.
  return m_lastError = result == kArchiveOk ? kArchiveOk : (result == kArchiveWrongPassword ? result : kArchiveNoMemory);
}

int32_t CRarArchive::nBeginChanges() { return kRarNotAvailable; }
int32_t CRarArchive::nEndChanges() { return kRarNotAvailable; }
int32_t CRarArchive::nRenameEntry(uint32_t, const std::u16string&) { return kRarNotAvailable; }
int32_t CRarArchive::nAddBuffer(const std::string&, const std::u16string&, uint32_t, bool) { return kRarNotAvailable; }
int32_t CRarArchive::nAddFile(const std::u16string&, const std::u16string&, uint32_t, bool) { return kRarNotAvailable; }
int32_t CRarArchive::nDeleteEntry(const std::u16string&) { return kRarNotAvailable; }
int32_t CRarArchive::nDeleteAll() { return kRarNotAvailable; }
int32_t CRarArchive::nWriteVolume(const std::u16string&, uint64_t, uint32_t, uint64_t) { return kRarNotAvailable; }
int32_t CRarArchive::nWriteVolumeAndDelete(const std::u16string&, uint64_t, uint32_t, uint64_t) {
  return kRarNotAvailable;
}
int32_t CRarArchive::nGetVolumeCount(uint64_t, uint32_t*, uint64_t) { return kRarNotAvailable; }
int32_t CRarArchive::nJoinVolumes(const std::u16string&, DiskPromptFn, uintptr_t) { return kRarNotAvailable; }
int32_t CRarArchive::nDeleteList(const std::u16string&) { return kRarNotAvailable; }
// A null pointer clears the password, the same as an empty string.
int32_t CRarArchive::nSetPassword(const std::u16string* password) {
  m_password = password ? *password : std::u16string();
  return kArchiveOk;
}
int32_t CRarArchive::nGetPassword(std::u16string* password) {
  *password = m_password;
  return kArchiveOk;
}
int32_t CRarArchive::nSetLevel(int32_t) { return kRarNotAvailable; }
int32_t CRarArchive::nGetLevel(int32_t*) { return kRarNotAvailable; }
std::u16string CRarArchive::pszVolumeExtension(uint32_t) { return u".rar"; }
void CRarArchive::SetUtf8Names(bool) {}

}  // namespace archives
