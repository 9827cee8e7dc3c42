// Editing in place: deleting an entry and giving it a new name move the
// bytes behind it inside the archive file; and the split and joined forms:
// the volume of each entry, the offsets after a join, volume extensions.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "archives/engine/ZipEngine.h"
#include "archives/format/ZipText.h"
#include "common/bytebuffer/LittleEndian.h"
#include "common/streams/IXStream.h"

namespace zip {

namespace {

constexpr uint64_t kFourGiB = 1ull << 32;

}  // namespace

// An entry ends where the next entry in file order begins, or where the
// directory begins: this holds for entries of every origin, whatever their
// local extra fields and descriptors.
uint64_t CZipEngine::nEntryEnd(size_t place) const {
  const uint64_t start = m_entries[place].localHeaderOffset;
  // Scans the whole table because its order need not be file order: with offsets 0, 500 and 200
  // and the directory at 900, the entry at 0 ends at 200 and the one at 500 ends at 900.
  uint64_t end = m_directoryPosition;
  for (const CZipEntry& other : m_entries)
    if (other.localHeaderOffset > start && other.localHeaderOffset < end) end = other.localHeaderOffset;
  return end;
}

// A positive delta means the bytes behind the entry moved toward the front: 300 turns offset 500
// into 200, and -5 turns it into 505. The entry itself keeps its offset. Call this after
// bMoveBytes, whose arguments are worked out from the old positions.
void CZipEngine::ShiftOffsets(size_t place, int64_t delta) {
  const uint64_t start = m_entries[place].localHeaderOffset;
  for (CZipEntry& other : m_entries)
    if (other.localHeaderOffset > start) {
      other.localHeaderOffset = uint64_t(int64_t(other.localHeaderOffset) - delta);
      other.splitOffset = other.localHeaderOffset;
    }
  m_directoryOffset = uint64_t(int64_t(m_directoryOffset) - delta);
  m_directoryPosition = uint64_t(int64_t(m_directoryPosition) - delta);
  m_endPosition = uint64_t(int64_t(m_endPosition) - delta);
}

// Both positions are archive offsets; the prefix length is added at each seek. The ranges may
// overlap: moving 150000 bytes up copies the blocks at 84464, 18928 and 0 in that order, so no
// source byte is overwritten before it is read.
bool CZipEngine::bMoveBytes(uint64_t from, uint64_t to, uint64_t count) {
  std::vector<uint8_t> block(kMoveBlockSize);
  uint64_t done = 0;
  while (done < count) {
    const uint32_t n = uint32_t(std::min<uint64_t>(kMoveBlockSize, count - done));
    // Moving down copies from the front, moving up from the back.
    const uint64_t offset = to < from ? done : count - done - n;
    uint32_t io = 0;
    if (!m_stream->bSeek(int64_t(m_bytesInFront + from + offset), kSeekBegin) ||
        !m_stream->bRead(block.data(), n, &io) || io != n)
      return false;
    if (!m_stream->bSeek(int64_t(m_bytesInFront + to + offset), kSeekBegin) || !bWriteBytes(block.data(), n))
      return false;
    done += n;
  }
  return true;
}

bool CZipEngine::bDeleteEntry(const std::u16string& wanted) {
  if (m_spanned || m_writeOpen) return false;
  if (nLocate(wanted, false) != kZipOk) return false;
  const size_t place = m_current;
  if (nTruncate(false) != kZipOk) return false;
  const uint64_t start = m_entries[place].localHeaderOffset;
  const uint64_t end = nEntryEnd(place);
  if (end > start && end < m_directoryPosition) {
    if (!bMoveBytes(end, start, m_directoryPosition - end)) {
      // The directory was cut off before the move, so it is written again from the unchanged table
      // before the failure is reported.
      nWriteCentralDirectory(false);
      return false;
    }
    ShiftOffsets(place, int64_t(end - start));
  } else {
    m_directoryPosition = m_endPosition = m_directoryOffset = start;
  }
  m_current = place;
  RemoveCurrentEntry();
  return nTruncate(false) == kZipOk && nWriteCentralDirectory(false) == kZipOk;
}

int32_t CZipEngine::nRenameEntry(const std::u16string& oldName, const std::u16string& wanted) {
  if (m_spanned) return kZipSpanned;
  if (m_writeOpen) nCloseEntry(false, true);
  if (nLocate(oldName, false) != kZipOk) return kZipIo;
  const size_t place = m_current;
  CZipEntry& entry = m_entries[place];
  std::u16string newName = wanted.substr(0, kMaxNameChars);
  std::replace(newName.begin(), newName.end(), u'\\', u'/');
  const std::string stored = EncodeStoredText(newName, entry.utf8Name);
  const int64_t delta = int64_t(entry.nameLength) - int64_t(stored.size());
  // The length the file has once cut at the directory, judged before the
  // cut so that a refused name leaves the directory in place.
  const uint64_t fileLength = m_bytesInFront + m_directoryPosition;
  if (delta < 0 && !m_zip64 && fileLength >= kFourGiB && entry.localHeaderOffset < kFourGiB) return kZipTooLargeToMove;

  uint8_t header[kLocalHeaderSize];
  if (!m_stream->bSeek(int64_t(m_bytesInFront + entry.localHeaderOffset), kSeekBegin)) return kZipIo;
  uint32_t read = 0;
  if (!m_stream->bRead(header, kLocalHeaderSize, &read) || read != kLocalHeaderSize ||
      LoadU32(header) != kLocalHeaderSignature)
    return kZipIo;
  const uint16_t localName = LoadU16(header + 26);
  const uint16_t localExtra = LoadU16(header + 28);
  // The extra field stands right behind the name, where a longer name would overwrite it, so it is
  // held in memory and written again after the new name.
  std::vector<uint8_t> extra(localExtra);
  if (localExtra && !bReadAt(m_bytesInFront + entry.localHeaderOffset + kLocalHeaderSize + localName, extra.data(),
                             localExtra))
    return kZipIo;
  // The move is measured by the local header's name length, since those are the bytes in the file.
  // Replacing 10 bytes by 7 gives 3, and what follows the extra field moves 3 bytes toward the
  // front.
  const int64_t localDelta = int64_t(localName) - int64_t(stored.size());
  if (nTruncate(false) != kZipOk) return kZipIo;
  const uint64_t tail = entry.localHeaderOffset + kLocalHeaderSize + localName + localExtra;
  if (tail > m_directoryPosition) return kZipIo;
  if (!bMoveBytes(tail, uint64_t(int64_t(tail) - localDelta), m_directoryPosition - tail)) return kZipIo;
  StoreU16(header + 26, uint16_t(stored.size()));
  if (!m_stream->bSeek(int64_t(m_bytesInFront + entry.localHeaderOffset), kSeekBegin) ||
      !bWriteBytes(header, kLocalHeaderSize) || !bWriteBytes(stored.data(), uint32_t(stored.size())) ||
      (localExtra && !bWriteBytes(extra.data(), localExtra)))
    return kZipIo;
  entry.name = newName;
  entry.storedName = stored;
  entry.nameLength = uint16_t(stored.size());
  ShiftOffsets(place, localDelta);
  RebuildIndex();
  if (nTruncate(false) != kZipOk) return kZipIo;
  return nWriteCentralDirectory(false);
}

void CZipEngine::AssignSplitVolumes(uint64_t volumeSize, uint32_t volumeCount, uint64_t reserve, uint64_t totalSize) {
  const uint64_t data = m_directoryPosition;
  const uint32_t n = volumeCount;
  // bounds[i] is where volume i + 1 ends (and volume i + 2 begins).
  std::vector<uint64_t> bounds(n + 1, 0);
  // Volume 1 holds 4 bytes less of the archive, and the offsets of its entries are raised by 4
  // below. With volumeSize 1000, four volumes and data 3300, these bounds are 996 and 1996.
  for (uint32_t i = 1; i + 1 < n; ++i) bounds[i] = std::min<uint64_t>(i * volumeSize - 4, data);
  // The last volume is measured from the back, because the directory and the reserve must fit in
  // it too. With totalSize 3500 and reserve 100 it starts at 2600: 700 bytes of data, 200 behind
  // them and 100 in reserve make 1000.
  const int64_t lastStart = int64_t(totalSize + reserve) - int64_t(volumeSize);
  bounds[n - 1] = std::clamp<uint64_t>(lastStart < 0 ? 0 : uint64_t(lastStart), bounds[n > 2 ? n - 2 : 0], data);
  bounds[n] = data;
  for (CZipEntry& entry : m_entries) {
    // An entry that starts exactly on a bound belongs to the next volume: with the bounds above,
    // offset 1996 gets splitDisk 2 and splitOffset 0, while offset 10 gets disk 0 and offset 14.
    uint32_t volume = 1;
    while (volume < n && entry.localHeaderOffset >= bounds[volume]) ++volume;
    entry.splitDisk = volume - 1;
    entry.splitOffset = volume == 1 ? entry.localHeaderOffset + 4 : entry.localHeaderOffset - bounds[volume - 1];
  }
  m_splitThisDisk = m_splitDirectoryDisk = n - 1;
  m_volumeBounds = bounds;
}

uint64_t CZipEngine::nVolumeStart(uint32_t volume) const {
  return volume >= 1 && volume <= m_volumeBounds.size() ? m_volumeBounds[volume - 1] : 0;
}

uint64_t CZipEngine::nVolumeEnd(uint32_t volume) const {
  return volume < m_volumeBounds.size() ? m_volumeBounds[volume] : 0;
}

// Relies on one call per volume in ascending order, with joinedSize counting the bytes up to and
// including this volume. Entries on later disks are set anew by each call until their own disk
// comes: if volume 0 gives 996 bytes, an entry at 50 on disk 1 stays at 1046.
void CZipEngine::AdjustForJoin(uint32_t disk, uint64_t joinedSize, uint32_t markerBytes) {
  for (CZipEntry& entry : m_entries) {
    if (entry.diskNumberStart == disk) {
      entry.splitDisk = 0;
      if (disk == 0) entry.splitOffset = entry.localHeaderOffset - markerBytes;
    } else if (entry.diskNumberStart > disk) {
      entry.splitOffset = joinedSize + entry.localHeaderOffset;
    }
  }
  if (disk == m_directoryDisk) {
    m_splitThisDisk = m_splitDirectoryDisk = 0;
  } else {
    m_splitDirectoryPosition = joinedSize + m_directoryPosition;
  }
}

// A negative disk stands for the current entry's disk. With the directory on disk 3, disks 0 to 2
// give .z01 to .z03 and disk 3 gives .zip.
std::u16string CZipEngine::pszVolumeExtension(int32_t disk) const {
  const bool last = disk < 0 ? (pCurrent() && pCurrent()->diskNumberStart == m_directoryDisk)
                             : uint32_t(disk) >= m_directoryDisk;
  if (last) return u".zip";
  const uint32_t number = (disk < 0 ? (pCurrent() ? pCurrent()->diskNumberStart : 0) : uint32_t(disk)) + 1;
  char text[8];
  std::snprintf(text, sizeof(text), ".z%02u", number % 1000);
  return std::u16string(text, text + std::char_traits<char>::length(text));
}

}  // namespace zip
