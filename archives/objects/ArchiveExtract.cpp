// The zip archive object's extractions: one entry to a file or into a
// buffer, reading the volumes of a spanned archive in turn. No more bytes
// than the entry's listed size are ever produced.
#include <algorithm>

#include "archives/objects/Archive.h"

#include "archives/component/ArchiveMessages.h"
#include "archives/objects/PendingFile.h"
#include "common/errors/CXError.h"
#include "platform/Clock.h"
#include "platform/Directories.h"
#include "platform/Files.h"

namespace archives {

namespace {

constexpr uint32_t kShareBoth = FILE_SHARE_READ | FILE_SHARE_WRITE;

// A date the platform cannot convert gives 0, which SetTimesAndAttributes takes as "no time to
// set".
uint64_t FileTimeOf(const ArchiveDate& d) {
  platform::SystemTime t{d.year, d.month, 0, d.day, d.hour, d.minute, d.second, d.millisecond};
  uint64_t local = 0;
  if (!platform::SystemTimeToFileTime(t, &local)) return 0;
  // Local to universal time: the bias of the zone at that date.
  const uint64_t probe = platform::UtcToLocalFileTime(local);
  // The probe treats the local time as universal, so probe - local is the zone's bias. In a zone
  // two hours ahead, 12:00 probes as 14:00, the bias is 2 hours and the result is 10:00.
  return local - (probe - local);
}

// Best effort: a path that cannot be opened keeps its times, and no failure is reported. The times
// go first because a file already marked read-only could not be opened for writing.
void SetTimesAndAttributes(const std::u16string& path, const CArchiveEntry& entry) {
  const platform::FileHandle file =
      platform::OpenFile(path, platform::kFileAccessWrite, kShareBoth, platform::kOpenExisting, 0);
  if (file != platform::kInvalidFileHandle) {
    const uint64_t creation = FileTimeOf(entry.creation), lastWrite = FileTimeOf(entry.modification),
                   lastAccess = FileTimeOf(entry.lastAccess);
    // A time of 0 is passed as a null pointer, so an invalid date is never written as a real one.
    platform::SetFileTimes(file, creation ? &creation : nullptr, lastAccess ? &lastAccess : nullptr,
                           lastWrite ? &lastWrite : nullptr);
    platform::CloseFile(file);
  }
  // 0x27 keeps read-only, hidden, system and archive and drops the folder bit and all others: 0x31
  // becomes 0x21.
  platform::SetFileAttributes(path, entry.attributes & 0x27);
}

constexpr uint32_t kMessageInsertVolume = 420126;

// The drive ("X:") or the network share ("\\server\share") of a path;
// empty for any other path, and for one shorter than 2 or longer than 260.
std::u16string PathRoot(const std::u16string& path) {
  if (path.size() < 2 || path.size() > 260) return {};
  if (path[1] == u':') return path.substr(0, 2);
  if (path[0] != u'\\' || path[1] != u'\\') return {};
  // For "\\srv\data\a.zip" the searches find 5 and then 10, giving "\\srv\data". When either
  // separator is missing, share is npos and the whole path is returned.
  const size_t server = path.find(u'\\', 2);
  const size_t share = server == std::u16string::npos ? server : path.find(u'\\', server + 1);
  return path.substr(0, share);
}

// Deletes a file (not a folder) at the path, read-only or not.
void RemoveFile(const std::u16string& path) {
  const uint32_t attributes = platform::GetFileAttributes(path);
  if (attributes == platform::kInvalidFileAttributes || (attributes & kAttributeFolder)) return;
  if (platform::DeleteFile(path)) return;
  // Only a failed first delete gets here: the read-only bit is cleared and the delete tried once
  // more. The outcome is not reported, so a file may still be there afterwards.
  platform::SetFileAttributes(path, attributes & ~kAttributeReadOnly);
  platform::DeleteFile(path);
}

}  // namespace

std::u16string CArchive::VolumePath(uint32_t disk) const {
  return PathWithoutExtension(m_path) + m_engine.pszVolumeExtension(int32_t(disk));
}

// Tries again after each prompt until the volume opens or the prompt returns 0; with no prompt the
// first failure is final. Any volume opened before in the same stream is closed first.
bool CArchive::bOpenVolume(CFileStream& volume, uint32_t disk, DiskPromptFn prompt, uintptr_t callbackValue) {
  const std::u16string path = VolumePath(disk);
  volume.Close();
  while (!volume.bOpen(path.c_str(), GENERIC_READ, kShareBoth, OPEN_EXISTING, 0, nullptr)) {
    if (!prompt) return false;
    VolumePromptInfo info;
    // The disk holding the directory is shown as volume 1 and the others as disk + 2, so disk 0 is
    // volume 2 and disk 1 is volume 3.
    info.volumeNumber = disk == m_engine.nDirectoryDisk() ? 1 : disk + 2;
    CXError error;
    if (const CXError* streamError = volume.pGetError()) error.CopyFrom(*streamError);
    error.SetErrorKeepDetails(ArchiveModuleInfo(), kMessageInsertVolume, info.volumeNumber, PathRoot(path).c_str());
    info.text = info.secondText = path;
    info.callbackValue = callbackValue;
    if (prompt(&error, &info) == 0) return false;
  }
  return true;
}

// Feeds the entry to the sink block by block; a sink that returns false ends the read. The caller
// sets *written to 0 and must compare it with entry.size afterwards, because data that ends early
// still gives kArchiveOk.
template <class Sink>
int32_t CArchive::nReadEntry(const CArchiveEntry& entry, uint32_t options, DiskPromptFn prompt,
                             uintptr_t callbackValue, uint32_t window, uint64_t* written, Sink&& sink) {
  if (m_engine.nLocate(entry.name, (options & kOptionExactName) != 0) != zip::kZipOk) return kArchiveEngineFailed;
  if (!m_stream.bIsOpen() && !bOpenReadAccess(true)) return kArchiveNotFound;
  CFileStream volume;
  uint32_t disk = m_engine.pCurrent()->diskNumberStart;
  const uint32_t lastDisk = m_engine.nDirectoryDisk();
  auto useDisk = [&](uint32_t d) {
    // The last disk is the archive file itself, already open as m_stream; only the earlier disks
    // go through the local volume stream.
    if (!m_spanned || d == lastDisk) {
      m_engine.SetStream(&m_stream);
      return true;
    }
    if (!bOpenVolume(volume, d, prompt, callbackValue)) return false;
    m_engine.SetStream(&volume);
    return true;
  };
  if (!useDisk(disk)) return kArchiveNoWriteAccess;
  const int32_t opened = m_engine.nOpenEntry();
  if (opened != zip::kZipOk) {
    // The engine must not keep a pointer to the local volume once this method returns, so m_stream
    // is put back here and at the end.
    m_engine.SetStream(&m_stream);
    return opened == zip::kZipWrongPassword ? kArchiveWrongPassword : kArchiveNotZip;
  }
  std::vector<uint8_t> block(zip::kReadOutputSize);
  int32_t result = kArchiveOk;
  while (*written < entry.size) {
    uint32_t count = 0;
    if (!m_engine.bReadEntry(block.data(), &count)) {
      result = kArchiveDataFailed;
      break;
    }
    // An empty block means the current disk has no more to give. A spanned archive goes on with
    // the next disk while the entry stays open; otherwise the loop ends with what was written.
    if (count == 0) {
      if (!m_spanned || disk >= lastDisk) break;
      if (!useDisk(++disk)) {
        result = kArchiveNoWriteAccess;
        break;
      }
      continue;
    }
    // Cuts surplus output to the listed size: with 70000 listed and 65536 written, a block of 8000
    // shrinks to 4464.
    count = uint32_t(std::min<uint64_t>(count, entry.size - *written));
    if (!sink(block.data(), count)) {
      result = kArchiveFileFailed;
      break;
    }
    *written += count;
    if (!bReportProgress(window, uint32_t(*written * 100 / entry.size), m_progressValue)) {
      result = kArchiveProgressClosed;
      break;
    }
  }
  // The entry is closed however the loop ended, but a failure to close counts only if nothing
  // failed before, so the first error is the one returned.
  const int32_t closed = m_engine.nCloseEntry(true, false);
  if (result == kArchiveOk && closed != zip::kZipOk) result = kArchiveDataFailed;
  m_engine.SetStream(&m_stream);
  return result;
}

int32_t CArchive::nExtractToFile(const std::u16string& name, const std::u16string& target, DiskPromptFn prompt,
                                 uintptr_t callbackValue, uint32_t window, uint32_t progressValue,
                                 uint32_t options) {
  // Counted before any check, so failed attempts count too.
  CountSingleExtraction();
  const bool replace = (options & kOptionReplace) != 0;
  m_currentFile = target;
  if (!m_open) return Store(kArchiveNotOpen);
  const int32_t place = nFindEntry(name);
  if (place < 0) return Store(kArchiveNotFound);
  const CArchiveEntry entry = m_entries[uint32_t(place)];
  m_progressValue = progressValue;
  // Only an entry of size 0 is handled as a folder; one with the folder attribute and data is
  // written as a file.
  if (entry.size == 0 && (entry.attributes & kAttributeFolder)) {
    // A file standing at the target would make bCreateFolderTree fail.
    if (replace) RemoveFile(target);
    if (target.empty()) return Store(kArchiveOk);
    if (!bCreateFolderTree(target)) return Store(kArchiveFileFailed);
    SetTimesAndAttributes(target, entry);
    return Store(kArchiveOk);
  }
  // The destination takes the data only once the whole entry has been read
  // and checked: until then it is written under a temporary name. A closed
  // progress window is the user's stop: what was written so far is kept.
  CPendingFile file(target);
  if (!file.bOpen(false)) return Store(kArchiveFileFailed);
  // An empty entry never reaches the engine, so no volume or password is needed, and progress goes
  // straight to 100.
  if (entry.size == 0) {
    if (!bReportProgress(window, 100, m_progressValue)) {
      file.bCommit(replace);
      return Store(kArchiveProgressClosed);
    }
  } else {
    uint64_t written = 0;
    const int32_t result =
        nReadEntry(entry, options, prompt, callbackValue, window, &written, [&](const uint8_t* b, uint32_t n) {
          uint32_t done = 0;
          // A short write counts as a failure, even if the stream reports success.
          return file.Stream().bWrite(b, n, &done) && done == n;
        });
    if (result == kArchiveProgressClosed) file.bCommit(replace);
    if (result != kArchiveOk) return Store(result);
    if (written != entry.size) return Store(kArchiveNotZip);
  }
  if (!file.bCommit(replace)) return Store(kArchiveFileFailed);
  // Done after the commit, since only then does the target path hold the new data.
  SetTimesAndAttributes(target, entry);
  return Store(kArchiveOk);
}

int32_t CArchive::nExtractToBuffer(const std::u16string& name, std::string* buffer, DiskPromptFn prompt,
                                   uintptr_t callbackValue, uint32_t window, uint32_t progressValue) {
  CountSingleExtraction();
  m_currentFile.clear();
  if (!m_open) return Store(kArchiveNotOpen);
  const int32_t place = nFindEntry(name);
  if (place < 0) return Store(kArchiveNotFound);
  const CArchiveEntry entry = m_entries[uint32_t(place)];
  // The listed size sizes the buffer: a size no process could hold is a bomb.
  if (entry.size > zip::CZipEngine::kMaxBufferedEntry) return Store(kArchiveNoMemory);
  try {
    // Reserving the listed size up front lets a shortage of memory show here as an error code. The
    // later appends stay within it because nReadEntry passes on no more than entry.size bytes.
    buffer->clear();
    buffer->reserve(size_t(entry.size));
  } catch (...) {
    return Store(kArchiveNoMemory);
  }
  m_progressValue = progressValue;
  if (entry.size == 0) return Store(kArchiveOk);
  uint64_t written = 0;
  const int32_t result = nReadEntry(entry, 0, prompt, callbackValue, window, &written, [&](const uint8_t* b, uint32_t n) {
    buffer->append(reinterpret_cast<const char*>(b), n);
    return true;
  });
  // After a failure the buffer still holds the bytes read so far.
  if (result != kArchiveOk) return Store(result);
  return Store(written == entry.size ? kArchiveOk : kArchiveNotZip);
}

}  // namespace archives
