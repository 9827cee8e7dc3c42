// The zip archive object's volumes: the number of volumes for a size, one
// volume of the split form written from the archive, and the volumes of a
// spanned archive joined back into one file.
#include <algorithm>

#include "archives/objects/Archive.h"
#include "archives/objects/PendingFile.h"
#include "common/bytebuffer/LittleEndian.h"
#include "platform/Directories.h"
#include "platform/Files.h"

namespace archives {

namespace {

// Other handles may read and write a file while it is open under this sharing mode, but not delete
// it.
constexpr uint32_t kShareBoth = FILE_SHARE_READ | FILE_SHARE_WRITE;

std::u16string FolderOf(const std::u16string& path) {
  const size_t slash = path.find_last_of(u'\\');
  return slash == std::u16string::npos ? std::u16string() : path.substr(0, slash);
}

// Number 0 is the volume that ends the set and takes the .zip extension; 7 gives .z07 and 123
// gives .z123. The remainder keeps the text to five characters and its terminator, within the
// eight bytes of the buffer.
std::u16string NumberedVolume(const std::u16string& base, uint32_t number) {
  if (number == 0) return base + u".zip";
  char text[8];
  std::snprintf(text, sizeof(text), ".z%02u", number % 1000);
  return base + std::u16string(text, text + std::char_traits<char>::length(text));
}

// Copies count bytes from the source position to the end of the target.
bool bCopyRange(IXStream& source, uint64_t from, uint64_t count, IXStream& target) {
  std::vector<uint8_t> block(kCopyBlockSize);
  if (!source.bSeek(int64_t(from), kSeekBegin) || target.nSeekToEnd() < 0) return false;
  while (count > 0) {
    uint32_t read = 0, written = 0;
    const uint32_t want = uint32_t(std::min<uint64_t>(kCopyBlockSize, count));
    // A short read fails the copy, so a source that ends early cannot pass for a complete range.
    if (!source.bRead(block.data(), want, &read) || read != want) return false;
    if (!target.bWrite(block.data(), read, &written) || written != read) return false;
    count -= read;
  }
  return true;
}

}  // namespace

// Rounds up to whole volumes: a volumeSize of 1000008 leaves room for 1000000 bytes, and an
// archive of 2499996 bytes with no reserve counts as 2500000, so (2500000 + 999999) / 1000000
// gives 3. A volumeSize below the minimum leaves count untouched.
int32_t CArchive::nGetVolumeCount(uint64_t volumeSize, uint32_t* count, uint64_t reserve) {
  if (volumeSize < zip::kMinVolumeSize) return kArchiveVolumeTooSmall;
  const uint64_t size = m_engine.nArchiveSize() + reserve + 4;
  const uint64_t room = volumeSize - 8;
  const uint64_t n = (size + room - 1) / room;
  *count = uint32_t(std::min<uint64_t>(n, UINT32_MAX));
  return kArchiveOk;
}

int32_t CArchive::nWriteVolumeTo(const std::u16string& target, uint64_t volumeSize, uint32_t number,
                                 uint64_t reserve) {
  if (m_spanned) return kArchiveSpanned;
  if (!m_open) return kArchiveNotOpen;
  if (bIsOwnFile(target)) return kArchiveFileFailed;
  if (volumeSize < zip::kMinVolumeSize) return kArchiveVolumeTooSmall;
  uint32_t count = 0;
  nGetVolumeCount(volumeSize, &count, reserve);
  // Valid numbers run from 0 to count - 1. An archive that fits one volume is reported as such on
  // the next line, whatever number was asked for.
  if (number >= count && count >= 2) return kArchiveOutOfRange;
  if (count < 2) return kArchiveFitsOneVolume;
  if (count > zip::kMaxVolumes) return kArchiveTooManyVolumes;
  const std::u16string folder = FolderOf(target);
  if (!folder.empty() && !bCreateFolderTree(folder)) return kArchiveFileFailed;
  const std::u16string base = PathWithoutExtension(target);
  if (base.empty() || base.back() == u'\\') return kArchiveNotFound;
  if (!m_stream.bIsOpen() && !SetAccess(true)) return kArchiveFileFailed;

  CPendingFile pending(NumberedVolume(base, number));
  if (!pending.bOpen(true)) return kArchiveFileFailed;
  CFileStream& volume = pending.Stream();
  m_engine.AssignSplitVolumes(volumeSize, count, reserve, m_engine.nArchiveSize());
  // Volume 0 holds the last slice: with a count of 3, numbers 1, 2 and 0 write slices 1, 2 and 3
  // to .z01, .z02 and .zip.
  const uint32_t slice = number == 0 ? count : number;
  if (slice == 1) {
    uint8_t marker[4];
    StoreU32(marker, zip::kSplitMarker);
    uint32_t written = 0;
    if (!volume.bWrite(marker, 4, &written) || written != 4) return kArchiveFileFailed;
  }
  // Slice positions count from the archive's own start, so the bytes in front of it are added to
  // find them in m_stream.
  const uint64_t start = m_engine.nVolumeStart(slice), end = m_engine.nVolumeEnd(slice);
  if (!bCopyRange(m_stream, m_engine.nBytesInFront() + start, end - start, volume)) return kArchiveNoMemory;
  if (number != 0) return pending.bCommit(false) ? kArchiveOk : kArchiveFileFailed;
  // The central directory follows the last slice, so its position is the volume's length after the
  // copy and must be taken before anything else is written.
  m_engine.SetSplitDirectoryPosition(uint64_t(volume.nGetLength()));
  m_engine.SetStream(&volume);
  const int32_t written = m_engine.nWriteCentralDirectory(true);
  // The engine must let go of the volume here, because the stream belongs to pending and ends with
  // this call.
  m_engine.SetStream(&m_stream);
  return written == zip::kZipOk && pending.bCommit(false) ? kArchiveOk : kArchiveFileFailed;
}

int32_t CArchive::nWriteVolume(const std::u16string& target, uint64_t volumeSize, uint32_t number,
                               uint64_t reserve) {
  return Store(nWriteVolumeTo(target, volumeSize, number, reserve));
}

// The archive file is deleted once volume 0 is written, and the other volumes are cut from that
// file, so volume 0 has to be the last one asked for.
int32_t CArchive::nWriteVolumeAndDelete(const std::u16string& target, uint64_t volumeSize, uint32_t number,
                                        uint64_t reserve) {
  const int32_t result = nWriteVolumeTo(target, volumeSize, number, reserve);
  if (result == kArchiveOk && number == 0) {
    OpenWriteAccess(false);
    platform::DeleteFile(m_path);
  }
  return Store(result);
}

int32_t CArchive::nJoinVolumes(const std::u16string& target, DiskPromptFn prompt, uintptr_t callbackValue) {
  if (!m_spanned) return Store(kArchiveNotSpanned);
  if (!m_open) return Store(kArchiveNotOpen);
  if (bIsOwnFile(target)) return Store(kArchiveFileFailed);
  SetAccess(false);
  CPendingFile pending(target);
  if (!pending.bOpen(true)) {
    SetAccess(true);
    return Store(kArchiveFileFailed);
  }
  CFileStream& joined = pending.Stream();
  int32_t result = kArchiveOk;
  // Disks are numbered from 0, so a directory on disk 2 means three volumes to join.
  const uint32_t disks = m_engine.nDirectoryDisk() + 1;
  for (uint32_t disk = 0; disk < disks && result == kArchiveOk; ++disk) {
    CFileStream volume;
    if (!bOpenVolume(volume, disk, prompt, callbackValue)) {
      result = kArchiveNoWriteAccess;
      break;
    }
    uint8_t marker[4] = {};
    uint32_t read = 0;
    // Just the first volume can start with the split marker; its four bytes are left out of the
    // joined file. The read moves the position, but bCopyRange seeks for itself.
    const bool marked = disk == 0 && volume.bRead(marker, 4, &read) && read == 4 && LoadU32(marker) == zip::kSplitMarker;
    const uint64_t skip = marked ? 4 : 0;
    const int64_t length = volume.nGetLength();
    // The length is tested first, as a negative length or one below skip would wrap to a huge
    // count in the subtraction.
    if (length < int64_t(skip) || !bCopyRange(volume, skip, uint64_t(length) - skip, joined)) {
      result = kArchiveNoMemory;
      break;
    }
    // Runs after the copy, since the engine is given the joined length with this volume already
    // included.
    m_engine.AdjustForJoin(disk, uint64_t(joined.nGetLength()), uint32_t(skip));
  }
  if (result == kArchiveOk) {
    m_engine.SetStream(&joined);
    if (m_engine.nTruncate(true) != zip::kZipOk || m_engine.nWriteCentralDirectory(true) != zip::kZipOk)
      result = kArchiveFileFailed;
    // Put back before the commit, which closes the joined stream.
    m_engine.SetStream(&m_stream);
  }
  if (result == kArchiveOk && !pending.bCommit(false)) result = kArchiveFileFailed;
  SetAccess(true);
  return Store(result);
}

}  // namespace archives
