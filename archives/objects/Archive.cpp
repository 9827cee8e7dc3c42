// The zip archive object: creating, opening, access to the file, the
// listing, adding, deleting, renaming and the settings.
#include "archives/objects/Archive.h"

#include <algorithm>

#include "common/streams/MemoryStream.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/LastError.h"

namespace archives {

namespace {

constexpr uint32_t kShareBoth = FILE_SHARE_READ | FILE_SHARE_WRITE;
constexpr uint32_t kErrorSharingViolation = 32;
constexpr uint32_t kListingAttributeOffset = 0x80;  // added for entries of non-DOS hosts

// Listing names use backslashes, while names inside a zip file use forward slashes.
std::u16string Backslashed(std::u16string name) {
  std::replace(name.begin(), name.end(), u'/', u'\\');
  return name;
}

std::u16string WithoutLeadingSeparator(const std::u16string& name) {
  return !name.empty() && (name[0] == u'\\' || name[0] == u'/') ? name.substr(1) : name;
}

// Zip entry times carry no milliseconds, so the last field is 0.
ArchiveDate DateOfEntry(const zip::CZipEntry& e) {
  return {uint16_t(e.year), uint16_t(e.month), uint16_t(e.day), uint16_t(e.hour), uint16_t(e.minute),
          uint16_t(e.second), 0};
}

// Gives the last write time of a file or folder in local time, or an empty date when it cannot be
// read. The handle is closed before either return that follows the reading.
ArchiveDate DateOfFile(const char16_t* path) {
  const platform::FileHandle file =
      platform::OpenFile(path, platform::kFileAccessRead, kShareBoth, platform::kOpenExisting, 0);
  uint64_t lastWrite = 0;
  const bool known = file != platform::kInvalidFileHandle && platform::GetFileTimes(file, nullptr, nullptr, &lastWrite);
  if (file != platform::kInvalidFileHandle) platform::CloseFile(file);
  if (!known) return {};
  platform::SystemTime t{};
  if (!platform::FileTimeToSystemTime(platform::UtcToLocalFileTime(lastWrite), &t)) return {};
  return {t.year, t.month, t.day, t.hour, t.minute, t.second, t.milliseconds};
}

}  // namespace

CArchive::CArchive() {
  m_kind = kKindZip;
  m_volumeSize = kDefaultVolumeSize;
  m_volumeCount = 1;
  m_engine.SetStream(&m_stream);
}

// An entry may still be open for writing, as after an add that the progress report broke off. The
// directory is written before the stream closes, because the engine writes through that stream.
CArchive::~CArchive() {
  if (m_engine.bEntryOpenForWriting() && m_stream.bIsOpen()) m_engine.nWriteCentralDirectory(false);
  m_stream.Close();
}

// Makes an empty archive at the path, emptying a file that is already there. It leaves the stream
// closed and m_open untouched, so a caller that goes on working with the file must take access
// again, as nDeleteAll does.
int32_t CArchive::nCreate(const std::u16string& path) {
  m_path = path;
  m_spanned = false;
  m_volumeSize = 0;
  m_volumeCount = 1;
  ClearListing();
  m_writable = m_update = true;
  m_stream.Close();
  if (!m_stream.bOpen(path.c_str(), GENERIC_READ | GENERIC_WRITE, kShareBoth, CREATE_ALWAYS, 0, nullptr))
    return kArchiveFileFailed;
  // Password and level belong to the caller and are put back after the engine's nOpen, so they
  // hold whatever that call does to its settings.
  const std::u16string password = m_engine.Password();
  const int32_t level = m_engine.nLevel();
  m_engine.SetStream(&m_stream);
  m_engine.nOpen(path, true);
  m_engine.SetPassword(password);
  m_engine.SetLevel(level);
  m_engine.SetZip64(m_zip64 != 0);
  const int32_t written = m_engine.nWriteCentralDirectory(false);
  m_stream.Close();
  return written == zip::kZipOk ? kArchiveOk : kArchiveFileFailed;
}

// Opens the file for reading just long enough for the engine to load its directory, then closes it
// and lets SetAccess reopen it in the mode that the flags ask for. Bit 0 of flags asks for
// writing. The listing is built last, from the engine's entries.
int32_t CArchive::nOpen(const std::u16string& path, uint32_t flags, uint64_t startOffset) {
  m_path = path;
  m_startOffset = startOffset;
  m_writable = (flags & 1) != 0;
  m_update = m_writable;
  m_stream.Close();
  if (!m_stream.bOpen(path.c_str(), GENERIC_READ, kShareBoth, OPEN_EXISTING, 0, nullptr))
    return Store(kArchiveNotFound);
  const std::u16string password = m_engine.Password();
  const int32_t level = m_engine.nLevel();
  m_engine.SetStream(&m_stream);
  const int32_t opened = m_engine.nOpen(path, false);
  m_engine.SetPassword(password);
  m_engine.SetLevel(level);
  if (opened != zip::kZipOk) {
    m_stream.Close();
    return Store(kArchiveNotZip);
  }
  m_zip64 = m_engine.bZip64();
  m_spanned = m_engine.bSpanned();
  // Disks are numbered from 0, so a directory lying on disk 2 means three volumes.
  m_volumeCount = uint8_t(m_spanned ? m_engine.nThisDisk() + 1 : 1);
  m_stream.Close();
  // The answer is not looked at: when writing is refused, the stream falls back to reading and
  // m_update goes false, which the changing methods check.
  SetAccess(true);
  m_open = true;
  BuildListing();
  return Store(kArchiveOk);
}

void CArchive::BuildListing() {
  ClearListing();
  for (const zip::CZipEntry& e : m_engine.Entries()) {
    CArchiveEntry entry;
    entry.name = Backslashed(e.name);
    // Names ending in a separator are folders and stay out of the listing, as do entries without a
    // name.
    if (entry.name.empty() || entry.name.back() == u'\\') continue;
    entry.size = e.uncompressedSize;
    // Traditional zip encryption puts a 12-byte header before the data, and the listing shows the
    // size without it: 112 becomes 100. The test for at least 12 keeps the unsigned subtraction
    // from wrapping round.
    entry.compressedSize = e.compressedSize - (e.encrypted && e.compressedSize >= 12 ? 12 : 0);
    entry.creation = entry.modification = entry.lastAccess = DateOfEntry(e);
    // The high byte of versionMadeBy is the host system, 0 for DOS. An entry made with 0x0314 has
    // host 3 and gets the offset.
    entry.attributes = e.externalAttributes + ((e.versionMadeBy >> 8) != 0 ? kListingAttributeOffset : 0);
    entry.encrypted = e.encrypted;
    AppendEntry(std::move(entry), m_engine.Password());
  }
}

bool CArchive::SetAccess(bool take) { return m_writable ? OpenWriteAccess(take) : bOpenReadAccess(take); }

// Takes or gives up the file for reading. The first try keeps writers out; if another program
// already has the file open for writing, the second try lets it stay, and m_update is cleared.
bool CArchive::bOpenReadAccess(bool take) {
  if (!take) {
    m_stream.Close();
    return true;
  }
  if (m_stream.bIsOpen()) return true;
  if (m_stream.bOpen(m_path.c_str(), GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, 0, nullptr)) return true;
  m_update = false;
  return m_stream.bOpen(m_path.c_str(), GENERIC_READ, kShareBoth, OPEN_EXISTING, 0, nullptr);
}

// Takes or gives up the file for writing. An open stream is left as it is, so a caller that needs
// a fresh handle must pass false first. If write access is refused, the archive is opened for
// reading and m_update is cleared, after which adds, deletes and renames answer kArchiveReadOnly.
bool CArchive::OpenWriteAccess(bool take) {
  if (!take) {
    m_locked = false;
    m_stream.Close();
    return true;
  }
  if (m_stream.bIsOpen()) return true;
  if (m_stream.bOpen(m_path.c_str(), GENERIC_READ | GENERIC_WRITE, kShareBoth, OPEN_EXISTING, 0, nullptr)) {
    m_locked = true;
    return true;
  }
  m_update = false;
  return m_stream.bOpen(m_path.c_str(), GENERIC_READ, kShareBoth, OPEN_EXISTING, 0, nullptr);
}

int32_t CArchive::nBeginChanges() {
  m_lastError = 0;
  return 0;
}

// Adds made with writeDirectory false leave the zip directory unwritten, so a series of them needs
// this call at its end. Spanned and read-only archives are skipped, and the answer is 0 whatever
// the engine reports.
int32_t CArchive::nEndChanges() {
  if (m_open && !m_spanned && m_update) m_engine.nWriteCentralDirectory(false);
  return 0;
}

uint64_t CArchive::nGetArchiveSize() { return m_engine.nArchiveSize(); }

// The tests run from the archive's state to the name, and the first that fails gives the code.
// kArchiveOk is 0, so callers can test the result as a condition. Nothing is stored in m_lastError
// here.
int32_t CArchive::nAddChecks(const std::u16string& name) {
  if (!m_open) return kArchiveNotOpen;
  if (m_spanned) return kArchiveSpanned;
  if (!m_update) return kArchiveReadOnly;
  if (nFindEntry(name) >= 0) return kArchiveNameExists;
  return kArchiveOk;
}

// Writes one entry from an open source in blocks, then appends it to the listing with the sizes
// that the engine reports. The checks on archive and name are the callers' task. sourcePath may be
// null only with fromBuffer, because otherwise the date is read from that file.
int32_t CArchive::nAddStream(IXStream& source, const char16_t* sourcePath, const std::u16string& name,
                             uint64_t size, uint32_t window, bool writeDirectory, bool fromBuffer) {
  if (!m_stream.bIsOpen() &&
      !m_stream.bOpen(m_path.c_str(), GENERIC_READ | GENERIC_WRITE, kShareBoth, OPEN_EXISTING, 0, nullptr))
    return kArchiveEngineFailed;
  if (writeDirectory) m_engine.nTruncate(false);
  if (m_engine.nOpenNewEntry(sourcePath, name, size) != zip::kZipOk) return kArchiveEntryNotStarted;
  std::vector<uint8_t> block(kAddBlockSize);
  // Rounded up: 300000 bytes make two blocks, of 262139 and 37861 bytes.
  const uint64_t blocks = std::max<uint64_t>(1, (size + kAddBlockSize - 1) / kAddBlockSize);
  bool failed = false;
  for (uint64_t done = 0, number = 1; done < size; ++number) {
    uint32_t read = 0;
    const uint32_t want = uint32_t(std::min<uint64_t>(kAddBlockSize, size - done));
    // A read that succeeds with no bytes also counts as a failure; otherwise a source shorter than
    // its announced size would keep the loop running for ever.
    if (!source.bRead(block.data(), want, &read) || read == 0 || !m_engine.bWriteEntry(block.data(), read)) {
      failed = true;
      break;
    }
    done += read;
    // The first block reports 0 and later ones their share, so the second of two blocks reports
    // 100.
    if (!bReportProgress(window, uint32_t(number == 1 ? 0 : number * 100 / blocks), m_progressValue))
      return kArchiveProgressClosed;  // the engine finishes the entry later with what it has
  }
  if (failed) {
    m_engine.nCloseEntry(false, false);
    return kArchiveFileFailed;
  }
  // The sizes are read from the current entry only after it is closed, since they are not final
  // while data is still being written.
  if (m_engine.nCloseEntry(false, true) != zip::kZipOk) return kArchiveFileFailed;
  const zip::CZipEntry& written = *m_engine.pCurrent();
  CArchiveEntry entry;
  entry.name = Backslashed(name);
  entry.size = written.uncompressedSize;
  entry.compressedSize = written.compressedSize - (written.encrypted ? 12 : 0);
  entry.creation = entry.modification = entry.lastAccess = fromBuffer ? CurrentArchiveDate() : DateOfFile(sourcePath);
  entry.attributes = written.externalAttributes;
  entry.encrypted = written.encrypted;
  AppendEntry(std::move(entry), m_engine.Password());
  if (!bReportProgress(window, 100, m_progressValue)) return kArchiveProgressClosed;
  if (writeDirectory && m_engine.nWriteCentralDirectory(false) != zip::kZipOk) return kArchiveFileFailed;
  return kArchiveOk;
}

// Adds a file or a folder under the wanted name, less one leading separator. A folder becomes an
// entry without data; a file is opened and handed to nAddStream.
int32_t CArchive::nAddFile(const std::u16string& source, const std::u16string& wanted, uint32_t window,
                           bool writeDirectory) {
  const std::u16string name = WithoutLeadingSeparator(wanted);
  m_currentFile = source;
  if (!m_open) return Store(kArchiveNotOpen);
  if (m_spanned) return Store(kArchiveSpanned);
  if (!m_update) return Store(kArchiveReadOnly);
  // Tested before the name, so adding the archive to itself gives kArchiveSourceIsArchive even
  // when the name is taken as well.
  if (bIsOwnFile(source)) return Store(kArchiveSourceIsArchive);
  if (const int32_t checked = nAddChecks(name)) return Store(checked);
  if (source.empty()) return Store(kArchiveNotFound);
  const uint32_t attributes = platform::GetFileAttributes(source);
  if (attributes == platform::kInvalidFileAttributes) return Store(kArchiveNotFound);
  if (attributes & kAttributeFolder) {
    if (writeDirectory) m_engine.nTruncate(false);
    if (m_engine.nAddFolderEntry(source.c_str(), name) != zip::kZipOk) return Store(kArchiveEntryNotStarted);
    CArchiveEntry entry;
    entry.name = Backslashed(name);
    entry.creation = entry.modification = entry.lastAccess = DateOfFile(source.c_str());
    entry.attributes = attributes;
    AppendEntry(std::move(entry), u"");
    return Store(bReportProgress(window, 100, m_progressValue) ? kArchiveOk : kArchiveProgressClosed);
  }
  CFileStream file;
  if (!file.bOpen(source.c_str(), GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, 0, nullptr)) {
    // The first open refuses to share with writers, so it fails on a file that another program is
    // writing. Only that error earns a second try that allows writers; others end the add.
    if (platform::GetLastError() != kErrorSharingViolation) return Store(kArchiveFileFailed);
    if (!file.bOpen(source.c_str(), GENERIC_READ, kShareBoth, OPEN_EXISTING, 0, nullptr))
      return Store(kArchiveSourceNotOpened);
  }
  const int64_t size = file.nGetLength();
  if (size < 0) return Store(kArchiveFileFailed);
  return Store(nAddStream(file, source.c_str(), name, uint64_t(size), window, writeDirectory, false));
}

int32_t CArchive::nAddBuffer(const std::string& buffer, const std::u16string& wanted, uint32_t window,
                             bool writeDirectory) {
  const std::u16string name = WithoutLeadingSeparator(wanted);
  m_currentFile.clear();
  if (const int32_t checked = nAddChecks(name)) return Store(checked);
  CMemoryStream memory;
  // bAttach wants a pointer it may write through, and the caller's buffer is const. The copy must
  // outlive the stream, which is closed before this method returns.
  std::string copy = buffer;
  // bAttach takes a 32-bit length, so a larger buffer is refused instead of being cut.
  if (copy.size() > UINT32_MAX || !memory.bAttach(reinterpret_cast<uint8_t*>(copy.data()), uint32_t(copy.size())))
    return Store(kArchiveNoMemory);
  if (!memory.bOpen(nullptr, GENERIC_READ, 0, OPEN_EXISTING, 0, nullptr)) return Store(kArchiveSourceNotOpened);
  const int32_t result = nAddStream(memory, nullptr, name, copy.size(), window, writeDirectory, true);
  memory.Close();
  return Store(result);
}

// Deletes in the file first and in the listing only if that worked, so the two stay in step. The
// stream is closed and opened for writing around the engine's work, then taken again in the
// archive's usual mode.
int32_t CArchive::nDeleteEntry(const std::u16string& name) {
  if (!m_open) return Store(kArchiveNotOpen);
  if (m_spanned) return Store(kArchiveSpanned);
  if (!m_update) return Store(kArchiveReadOnly);
  OpenWriteAccess(false);
  if (!m_stream.bOpen(m_path.c_str(), GENERIC_READ | GENERIC_WRITE, kShareBoth, OPEN_EXISTING, 0, nullptr))
    return Store(kArchiveNoWriteAccess);
  const bool deleted = m_engine.bDeleteEntry(name);
  m_stream.Close();
  if (deleted) {
    const int32_t place = nFindEntry(Backslashed(name));
    if (place >= 0) RemoveEntryAt(uint32_t(place));
  }
  SetAccess(true);
  return Store(deleted ? kArchiveOk : kArchiveEngineFailed);
}

// Takes names separated by CR LF, drops empty ones and those not in the listing, and deletes the
// rest one by one. The answer is kArchiveOk once a single name was found; how each delete went
// shows only in m_lastError, where the last one stands.
int32_t CArchive::nDeleteList(const std::u16string& list) {
  std::vector<std::u16string> names;
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find(u"\r\n", start);
    if (end == std::u16string::npos) end = list.size();
    const std::u16string name = list.substr(start, end - start);
    if (!name.empty() && nFindEntry(name) >= 0) names.push_back(name);
    // For "a" CR LF "b", of length 4, start goes 0, 3, 6; the last is past the end and stops the
    // loop.
    start = end + 2;
  }
  if (names.empty()) return kArchiveNoWriteAccess;
  for (const std::u16string& name : names) nDeleteEntry(name);
  return kArchiveOk;
}

// index counts from 1, while the listing counts from 0, hence index - 1 throughout. The listing
// takes the new name only after the engine has renamed the entry.
int32_t CArchive::nRenameEntry(uint32_t index, const std::u16string& newName) {
  if (!m_open) return Store(kArchiveNotOpen);
  if (m_spanned) return Store(kArchiveSpanned);
  if (!m_update) return Store(kArchiveReadOnly);
  if (index < 1 || index > nGetEntryCount()) return Store(kArchiveOutOfRange);
  if (nIsEncrypted(index - 1)) return kArchiveEncryptedRename;
  const std::u16string oldName = Name(index - 1);
  OpenWriteAccess(false);
  if (!m_stream.bOpen(m_path.c_str(), GENERIC_READ | GENERIC_WRITE, kShareBoth, OPEN_EXISTING, 0, nullptr))
    return Store(kArchiveNoWriteAccess);
  const int32_t renamed = m_engine.nRenameEntry(oldName, newName);
  m_stream.Close();
  if (renamed == zip::kZipOk) RenameEntryAt(index - 1, Backslashed(newName));
  SetAccess(true);
  if (renamed == zip::kZipTooLargeToMove) return Store(kArchiveTooLargeToRename);
  return Store(renamed == zip::kZipOk ? kArchiveOk : kArchiveEngineFailed);
}

// Empties the archive by deleting its file and creating a new one at the same path. The stream
// must be closed first, as an open handle can stop the file from being deleted.
int32_t CArchive::nDeleteAll() {
  if (!m_open) return Store(kArchiveNotOpen);
  if (m_spanned) return Store(kArchiveSpanned);
  if (!m_update) return Store(kArchiveReadOnly);
  OpenWriteAccess(false);
  if (!platform::DeleteFile(m_path)) return Store(kArchiveFileFailed);
  ClearListing();
  const int32_t created = nCreate(m_path);
  if (created == kArchiveOk) SetAccess(true);
  return Store(created);
}

int32_t CArchive::nSetPassword(const std::u16string* password) {
  m_engine.SetPassword(password ? *password : std::u16string());
  return kArchiveOk;
}

int32_t CArchive::nGetPassword(std::u16string* password) {
  *password = m_engine.Password();
  return kArchiveOk;
}

int32_t CArchive::nSetLevel(int32_t level) {
  if (level < 0 || level > 9) return kArchiveBadLevel;
  m_engine.SetLevel(level);
  return kArchiveOk;
}

int32_t CArchive::nGetLevel(int32_t* level) {
  *level = m_engine.nLevel();
  return kArchiveOk;
}

// The engine only knows on or off; the base keeps the mode itself and answers the one before it,
// not a result code.
int32_t CArchive::nSetZip64(int32_t mode) {
  m_engine.SetZip64(mode != 0);
  return CArchiveBase::nSetZip64(mode);
}

// Number 1 gives ".Z01", 12 gives ".Z12" and 100 gives ".Z100". The remainder keeps the number to
// three digits, which fit the buffer.
std::u16string CArchive::pszVolumeExtension(uint32_t number) {
  if (number == 0) return m_volumeExtension = u".ZIP";
  char text[8];
  std::snprintf(text, sizeof(text), ".Z%02u", number % 1000);
  return m_volumeExtension = std::u16string(text, text + std::char_traits<char>::length(text));
}

void CArchive::SetUtf8Names(bool on) { m_engine.SetUtf8Names(on); }

}  // namespace archives
