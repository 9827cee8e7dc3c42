// Writing: new entries (deflated, optionally encrypted), folder entries,
// closing and abandoning an entry, the central directory and end records,
// and the size the archive has when written.
#include <algorithm>
#include <cstring>

#include "archives/engine/ZipEngine.h"
#include "archives/format/ZipText.h"
#include "common/bytebuffer/LittleEndian.h"
#include "common/streams/IXStream.h"
#include "platform/Files.h"

namespace zip {

namespace {

// Lies 65535 below kLimit32, so an entry announced with 4294901760 bytes already gets the block,
// although that size would still fit in 32 bits.
constexpr uint64_t kZip64Threshold = 0xFFFF0000ull;  // announced sizes this large get the Zip64 header
// As a 32-bit field value this is the marker for "see the Zip64 data", so the largest number
// stored plainly is one less. That is why the tests compare with kLimit32 - 1.
constexpr uint64_t kLimit32 = 0xFFFFFFFFull;

// The bits only inform a reader about the effort spent; inflating does not depend on them. Levels
// not named here leave both bits clear.
uint16_t nLevelFlags(int32_t level) {
  if (level == 8 || level == 9) return kFlagLevelMaximum;
  if (level == 2) return kFlagLevelFast;
  if (level == 1) return kFlagLevelFastest;
  return 0;
}

// The last-write time of a file or folder as local DOS date-time; the
// current time when it cannot be read.
uint32_t nGetFileDosTime(const char16_t* path) {
  const platform::FileHandle file = platform::OpenFile(path, platform::kFileAccessRead,
                                                       platform::kFileShareRead | platform::kFileShareWrite,
                                                       platform::kOpenExisting, 0);
  if (file == platform::kInvalidFileHandle) return CurrentDosDateTime();
  uint64_t lastWrite = 0;
  const bool known = platform::GetFileTimes(file, nullptr, nullptr, &lastWrite);
  platform::CloseFile(file);
  return known ? DosDateTimeFromFileTime(lastWrite) : CurrentDosDateTime();
}

// A failed query becomes 0, so the failure value never ends up in the entry's external attributes.
uint32_t nSourceAttributes(const char16_t* path) {
  const uint32_t attributes = platform::GetFileAttributes(path);
  return attributes == platform::kInvalidFileAttributes ? 0 : attributes;
}

}  // namespace

// Positions count from the start of the archive, not of the stream. With 1000 bytes in front,
// position 30 is stream offset 1030. The offsets stored in headers leave the front bytes out too.
// Without a stream the seek fails.
bool CZipEngine::bSeek(uint64_t position) {
  return m_stream && m_stream->bSeek(int64_t(m_bytesInFront + position), kSeekBegin);
}

// A short write counts as a failure. The stream is not tested here, so callers need an open one.
bool CZipEngine::bWriteBytes(const void* bytes, uint32_t count) {
  uint32_t written = 0;
  return m_stream->bWrite(bytes, count, &written) && written == count;
}

// Decides the form of the central record only, from the final sizes. It can differ from
// zip64Local: an entry announced just above the threshold has the block in its local header and
// may still have plain central fields.
bool CZipEngine::bNeedsZip64(const CZipEntry& entry, uint64_t offset) const {
  return m_zip64 || entry.uncompressedSize > kLimit32 - 1 || entry.compressedSize > kLimit32 - 1 ||
         offset > kLimit32 - 1;
}

// Bytes read from an archive win over a fresh encoding, so a rewritten directory repeats the name
// exactly. Both header writers and the nameLength fields go through here, which keeps their
// lengths equal.
std::string CZipEngine::StoredName(const CZipEntry& entry) const {
  return entry.storedName.empty() ? EncodeStoredText(entry.name, entry.utf8Name) : entry.storedName;
}

// An unencrypted entry gets this header twice: with provisional values when it opens, and again
// over the same bytes when it closes. The length must therefore not change between the calls,
// which holds as long as the name and zip64Local stay as they are.
bool CZipEngine::bWriteLocalHeader(CZipEntry& entry, bool withEncryptionHeader) {
  const std::string name = StoredName(entry);
  std::vector<uint8_t> h(kLocalHeaderSize + name.size() + (entry.zip64Local ? kLocalZip64BlockSize : 0));
  const bool pending = entry.encrypted;  // its CRC and sizes follow the data
  const uint64_t compressed = pending ? 0 : entry.compressedSize;
  StoreU32(&h[0], kLocalHeaderSignature);
  StoreU16(&h[4], entry.zip64Local ? kVersionZip64 : kVersionDefault);
  StoreU16(&h[6], entry.flags);
  StoreU16(&h[8], entry.method);
  StoreU32(&h[10], entry.dosDateTime);
  StoreU32(&h[14], pending ? 0 : entry.crc);
  // All ones sends the reader to the block behind the name, where the 64-bit sizes stand.
  StoreU32(&h[18], entry.zip64Local ? kAllOnes32 : uint32_t(compressed));
  StoreU32(&h[22], entry.zip64Local ? kAllOnes32 : uint32_t(entry.uncompressedSize));
  StoreU16(&h[26], uint16_t(name.size()));
  StoreU16(&h[28], entry.zip64Local ? uint16_t(kLocalZip64BlockSize) : 0);
  std::memcpy(&h[kLocalHeaderSize], name.data(), name.size());
  if (entry.zip64Local) {
    uint8_t* block = &h[kLocalHeaderSize + name.size()];
    StoreU16(block, kZip64BlockTag);
    // Two 8-byte sizes make 16; with the 4 bytes of tag and length that is the 20 of
    // kLocalZip64BlockSize.
    StoreU16(block + 2, 16);
    StoreU64(block + 4, entry.uncompressedSize);
    StoreU64(block + 12, compressed);
  }
  if (!bWriteBytes(h.data(), uint32_t(h.size()))) return false;
  if (!withEncryptionHeader) return true;
  // The keys must be set before the header is made, and they carry on from its last byte into the
  // entry's data in bFlushOutput. Nothing else may use m_cipher until the entry is closed.
  m_cipher.InitKeys(entry.password);
  uint8_t header[kEncryptionHeaderSize];
  m_cipher.MakeEncryptionHeader(header, uint16_t(entry.dosDateTime & 0xFFFF));
  return bWriteBytes(header, kEncryptionHeaderSize);
}

int32_t CZipEngine::nOpenNewEntry(const char16_t* sourcePath, const std::u16string& wanted, uint64_t size) {
  if (m_spanned) return kZipSpanned;
  // With 65534 entries one more is accepted; with 65535 the next is refused unless the archive is
  // in Zip64 form.
  if (!m_zip64 && m_totalEntries + 1 > kMaxEntriesWithoutZip64) return kZipTooManyEntries;
  std::u16string name = wanted;
  std::replace(name.begin(), name.end(), u'\\', u'/');
  // An entry left open is finished first, because closing it moves m_directoryPosition, which the
  // new entry takes as its own start.
  if (m_writeOpen) nCloseEntry(false, true);

  CZipEntry entry;
  entry.name = name.substr(0, kMaxNameChars);
  entry.flags = nLevelFlags(m_level);
  if (!m_password.empty()) {
    // The descriptor flag goes with encryption because an encrypted entry's local header is not
    // rewritten at closing; its CRC and sizes go behind the data instead.
    entry.flags |= kFlagEncrypted | kFlagDescriptor;
    entry.encrypted = true;
    entry.password = m_password;
  }
  entry.utf8Name = m_utf8Names;
  if (m_utf8Names) entry.flags |= kFlagUtf8;
  entry.dosDateTime = sourcePath ? nGetFileDosTime(sourcePath) : CurrentDosDateTime();
  entry.nameLength = uint16_t(StoredName(entry).size());
  entry.externalAttributes = sourcePath ? nSourceAttributes(sourcePath) : 0;
  entry.method = kMethodDeflate;
  entry.diskNumberStart = m_thisDisk;
  // The entry starts where the central directory stood and overwrites it. Until
  // nWriteCentralDirectory runs again, the stream holds no complete directory.
  entry.localHeaderOffset = entry.splitOffset = m_directoryPosition;
  entry.uncompressedSize = size;
  // Settled now from the announced size, since the header is written before the data and later has
  // to be replaced by one of equal length.
  entry.zip64Local = m_zip64 || size >= kZip64Threshold || m_directoryPosition > kLimit32 - 1;
  entry.versionMadeBy = entry.versionNeeded = entry.zip64Local ? kVersionZip64 : kVersionDefault;
  CZipEntry* added = pAppendEntry(entry);
  ++m_entriesOnDisk;  // a failure below takes the entry and these counts back
  ++m_totalEntries;

  m_encrypting = added->encrypted;
  m_writeCrc = 0;
  m_uncompressedTotal = m_compressedTotal = 0;
  m_deflate = z_stream{};
  // Negative window bits give a raw deflate stream without zlib's own header and checksum, as zip
  // entries require.
  if (deflateInit2(&m_deflate, m_level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    RemoveCurrentEntry();
    return kZipIo;
  }
  m_deflateReady = true;
  m_deflate.next_out = m_output.data();
  m_deflate.avail_out = kWriteOutputSize;
  // The header goes straight to the stream, while deflate output waits in m_output, so it lands
  // ahead of the data.
  if (!bSeek(m_directoryPosition) || !bWriteLocalHeader(*added, added->encrypted)) {
    deflateEnd(&m_deflate);
    m_deflateReady = false;
    RemoveCurrentEntry();
    return kZipIo;
  }
  m_writeOpen = true;
  return kZipOk;
}

// Encrypts in place and empties the buffer at once, because every byte may pass the cipher just
// once and in stream order. The total counts deflated bytes only, without the 12-byte encryption
// header.
bool CZipEngine::bFlushOutput() {
  const uint32_t waiting = kWriteOutputSize - m_deflate.avail_out;
  if (waiting == 0) return true;
  if (m_encrypting) m_cipher.EncryptBuffer(m_output.data(), waiting);
  const bool written = bWriteBytes(m_output.data(), waiting);
  m_compressedTotal += waiting;
  m_deflate.next_out = m_output.data();
  m_deflate.avail_out = kWriteOutputSize;
  return written;
}

bool CZipEngine::bWriteEntry(const uint8_t* data, uint32_t length) {
  if (m_spanned || !m_writeOpen) return false;
  m_writeCrc = uint32_t(crc32(m_writeCrc, data, length));
  m_uncompressedTotal += length;
  m_deflate.next_in = const_cast<uint8_t*>(data);
  m_deflate.avail_in = length;
  // Ends when the input is used up, not when it is written: output may still wait in zlib or in
  // m_output until nCloseEntry. A full buffer is flushed before deflate runs, so each call has
  // room to make progress.
  while (m_deflate.avail_in > 0) {
    if (m_deflate.avail_out == 0 && !bFlushOutput()) return false;
    if (deflate(&m_deflate, Z_NO_FLUSH) == Z_STREAM_ERROR) return false;
  }
  return true;
}

// Ends the entry being read or the one being written. A finished entry gets its final sizes but no
// directory, so nWriteCentralDirectory still has to follow; an abandoned one has the directory
// written back at once.
int32_t CZipEngine::nCloseEntry(bool reading, bool finish) {
  if (reading) {
    // The CRC is judged only after the last byte was read; leaving an entry halfway is no error.
    const int32_t result = m_readOpen && m_uncompressedLeft == 0 && m_readCrc != m_expectedCrc ? kZipCrc : kZipOk;
    if (m_inflateReady) inflateEnd(&m_inflate);
    m_inflateReady = m_readOpen = false;
    return result;
  }
  if (m_spanned) return kZipSpanned;
  if (!m_writeOpen) return kZipOk;
  // Cleared before anything else, because nWriteCentralDirectory closes an open entry and would
  // otherwise call back into this method.
  m_writeOpen = false;
  if (!finish) {
    deflateEnd(&m_deflate);
    m_deflateReady = false;
    RemoveCurrentEntry();
    return nWriteCentralDirectory(false);
  }
  int32_t result = kZipOk;
  int status = Z_OK;
  // With Z_FINISH, Z_OK means that more output is pending and Z_STREAM_END that all of it is out,
  // so the loop goes on only while it gets Z_OK. The last, partly filled buffer is flushed after
  // it.
  do {
    if (m_deflate.avail_out == 0 && !bFlushOutput()) result = kZipIo;
    status = deflate(&m_deflate, Z_FINISH);
  } while (status == Z_OK && result == kZipOk);
  if (result == kZipOk && !bFlushOutput()) result = kZipIo;
  // The open entry is taken to be the last in the table. Both methods that add entries close an
  // open one first, which keeps this true.
  CZipEntry& entry = m_entries.back();
  entry.crc = m_writeCrc;
  // For example, 100 deflated bytes are recorded as 112 when encrypted.
  entry.compressedSize = m_compressedTotal + (entry.encrypted ? kEncryptionHeaderSize : 0);
  entry.uncompressedSize = m_uncompressedTotal;
  entry.internalAttributes = m_deflate.data_type == Z_TEXT ? 1 : 0;
  deflateEnd(&m_deflate);
  m_deflateReady = false;
  if (entry.encrypted) {
    uint8_t descriptor[kDescriptorSize];
    StoreU32(descriptor, entry.crc);
    StoreU32(descriptor + 4, uint32_t(entry.compressedSize));
    StoreU32(descriptor + 8, uint32_t(entry.uncompressedSize));
    if (!bWriteBytes(descriptor, kDescriptorSize)) return kZipCrc;
  }
  // Read after the descriptor and before the seek back to the local header; any later the position
  // would no longer be the end of the entry.
  const uint64_t end = uint64_t(m_stream->nGetPosition()) - m_bytesInFront;
  if (!entry.encrypted && (!bSeek(entry.localHeaderOffset) || !bWriteLocalHeader(entry, false))) return kZipIo;
  m_endPosition = m_directoryOffset = m_directoryPosition = end;
  return result;
}

// A folder has no data, so its zero CRC and sizes are final in the first header, and it stays
// unencrypted even with a password set. The name is taken as given apart from separators and
// length, so a trailing slash must already be in it. Unlike a file entry, it gets the directory
// written right away.
int32_t CZipEngine::nAddFolderEntry(const char16_t* sourcePath, const std::u16string& wanted) {
  if (m_spanned) return kZipSpanned;
  if (!m_zip64 && m_totalEntries + 1 > kMaxEntriesWithoutZip64) return kZipTooManyEntries;
  if (m_writeOpen) nCloseEntry(false, true);
  CZipEntry entry;
  entry.name = wanted.substr(0, kMaxNameChars);
  std::replace(entry.name.begin(), entry.name.end(), u'\\', u'/');
  entry.method = kMethodStored;
  entry.utf8Name = m_utf8Names;
  entry.flags = m_utf8Names ? kFlagUtf8 : 0;
  entry.dosDateTime = sourcePath ? nGetFileDosTime(sourcePath) : CurrentDosDateTime();
  entry.externalAttributes = sourcePath ? nSourceAttributes(sourcePath) : 0;
  entry.diskNumberStart = m_thisDisk;
  entry.localHeaderOffset = entry.splitOffset = m_directoryPosition;
  entry.zip64Local = m_zip64 || m_directoryPosition > kLimit32 - 1;
  entry.versionMadeBy = entry.versionNeeded = entry.zip64Local ? kVersionZip64 : kVersionDefault;
  entry.nameLength = uint16_t(StoredName(entry).size());
  CZipEntry* added = pAppendEntry(entry);
  ++m_entriesOnDisk;  // a failed header takes the entry and these counts back
  ++m_totalEntries;
  if (!bSeek(m_directoryPosition) || !bWriteLocalHeader(*added, false)) {
    RemoveCurrentEntry();
    return kZipIo;
  }
  m_endPosition = m_directoryOffset = m_directoryPosition = uint64_t(m_stream->nGetPosition()) - m_bytesInFront;
  return nWriteCentralDirectory(false);
}

// Reports the record's length through `written`, which the caller sums into m_directorySize.
// Without a stream nothing is written and the call still succeeds with the length.
bool CZipEngine::bWriteCentralEntry(const CZipEntry& entry, uint64_t* written) {
  const uint64_t offset = m_splitForm ? entry.splitOffset : entry.localHeaderOffset;
  const uint32_t disk = m_splitForm ? entry.splitDisk : entry.diskNumberStart;
  const bool zip64 = bNeedsZip64(entry, offset);
  const std::string name = StoredName(entry);
  std::string extra = entry.extra;
  // One oversized value moves both sizes and the offset into the block, so it always has 4 + 24 =
  // 28 bytes and the three 32-bit fields are all ones.
  if (zip64) {
    extra.assign(kCentralZip64BlockSize, '\0');
    uint8_t* block = reinterpret_cast<uint8_t*>(extra.data());
    StoreU16(block, kZip64BlockTag);
    StoreU16(block + 2, 24);
    StoreU64(block + 4, entry.uncompressedSize);
    StoreU64(block + 12, entry.compressedSize);
    StoreU64(block + 20, offset);
  }
  const std::string comment = EncodeStoredText(entry.comment, false).substr(0, entry.commentLength);
  std::vector<uint8_t> h(kCentralHeaderSize + name.size() + extra.size() + comment.size());
  const uint16_t version = zip64 ? kVersionZip64 : kVersionDefault;
  StoreU32(&h[0], kCentralHeaderSignature);
  // Keeps the host in the high byte, as it tells how the external attributes are to be read, and
  // replaces the version: 0x0314 becomes 0x032D for a Zip64 record.
  StoreU16(&h[4], uint16_t((entry.versionMadeBy & 0xFF00) | version));
  StoreU16(&h[6], version);
  StoreU16(&h[8], entry.flags);
  StoreU16(&h[10], entry.method);
  StoreU32(&h[12], entry.dosDateTime);
  StoreU32(&h[16], entry.crc);
  StoreU32(&h[20], zip64 ? kAllOnes32 : uint32_t(entry.compressedSize));
  StoreU32(&h[24], zip64 ? kAllOnes32 : uint32_t(entry.uncompressedSize));
  StoreU16(&h[28], uint16_t(name.size()));
  StoreU16(&h[30], uint16_t(extra.size()));
  StoreU16(&h[32], uint16_t(comment.size()));
  StoreU16(&h[34], uint16_t(disk));
  StoreU16(&h[36], entry.internalAttributes);
  StoreU32(&h[38], entry.externalAttributes);
  StoreU32(&h[42], zip64 ? kAllOnes32 : uint32_t(offset));
  uint8_t* variable = &h[kCentralHeaderSize];
  std::memcpy(variable, name.data(), name.size());
  std::memcpy(variable + name.size(), extra.data(), extra.size());
  std::memcpy(variable + name.size() + extra.size(), comment.data(), comment.size());
  *written = h.size();
  return !m_stream || bWriteBytes(h.data(), uint32_t(h.size()));
}

// Uses the same Zip64 test as bWriteEndRecord, and the two must change together. Without a comment
// the result is 22, or 56 + 20 + 22 = 98 with Zip64.
uint32_t CZipEngine::nEndRecordsSize() const {
  const uint64_t offset = m_splitForm ? m_splitDirectoryOffset : m_directoryOffset;
  const bool zip64 = m_zip64 || offset > kLimit32 - 1 || m_totalEntries > 0xFFFE;
  return (zip64 ? kZip64EndRecordSize + kZip64LocatorSize : 0) + kEndRecordSize + m_commentLength;
}

bool CZipEngine::bWriteEndRecord(uint64_t* written) {
  const uint64_t offset = m_splitForm ? m_splitDirectoryOffset : m_directoryOffset;
  const uint32_t thisDisk = m_splitForm ? m_splitThisDisk : m_thisDisk;
  const uint32_t directoryDisk = m_splitForm ? m_splitDirectoryDisk : m_directoryDisk;
  const uint64_t onDisk = m_splitForm ? m_totalEntries : m_entriesOnDisk;
  const bool zip64 = m_zip64 || offset > kLimit32 - 1 || m_totalEntries > 0xFFFE;
  std::vector<uint8_t> records;
  if (zip64) {
    const uint64_t recordAt = uint64_t(m_stream->nGetPosition());
    uint8_t record[kZip64EndRecordSize + kZip64LocatorSize] = {};
    StoreU32(record, kZip64EndRecordSignature);
    // The record's size field leaves out the signature and itself, 12 bytes, so it holds 44.
    StoreU64(record + 4, kZip64EndRecordSize - 12);
    StoreU16(record + 12, kVersionZip64);
    StoreU16(record + 14, kVersionZip64);
    StoreU32(record + 16, thisDisk);
    StoreU32(record + 20, directoryDisk);
    StoreU64(record + 24, onDisk);
    StoreU64(record + 32, m_totalEntries);
    StoreU64(record + 40, m_directorySize);
    StoreU64(record + 48, offset);
    uint8_t* locator = record + kZip64EndRecordSize;
    StoreU32(locator, kZip64LocatorSignature);
    StoreU32(locator + 4, directoryDisk);
    StoreU64(locator + 8, recordAt);
    StoreU32(locator + 16, directoryDisk + 1);
    records.assign(record, record + sizeof(record));
  }
  uint8_t end[kEndRecordSize];
  StoreU32(end, kEndRecordSignature);
  // Values too large for a field are capped at its all-ones marker. With 70000 entries the counts
  // here read 0xFFFF and the Zip64 record has the real number.
  StoreU16(end + 4, uint16_t(std::min<uint32_t>(thisDisk, 0xFFFF)));
  StoreU16(end + 6, uint16_t(std::min<uint32_t>(directoryDisk, 0xFFFF)));
  StoreU16(end + 8, uint16_t(std::min<uint64_t>(onDisk, 0xFFFF)));
  StoreU16(end + 10, uint16_t(std::min<uint64_t>(m_totalEntries, 0xFFFF)));
  StoreU32(end + 12, uint32_t(std::min<uint64_t>(m_directorySize, kLimit32)));
  StoreU32(end + 16, zip64 ? kAllOnes32 : uint32_t(offset));
  StoreU16(end + 20, m_commentLength);
  records.insert(records.end(), end, end + kEndRecordSize);
  records.insert(records.end(), m_commentBytes.begin(), m_commentBytes.end());
  *written = records.size();
  return bWriteBytes(records.data(), uint32_t(records.size()));
}

// Writes all entries and the end records at the directory position, in normal or split form.
// m_splitForm is set only during the call, as the helpers read it to choose offsets and disk
// numbers, and every exit leaves it false.
int32_t CZipEngine::nWriteCentralDirectory(bool splitForm) {
  if (!splitForm && m_spanned) return kZipSpanned;
  if (m_writeOpen) nCloseEntry(false, true);
  m_splitForm = splitForm;
  uint64_t position = 0;
  if (splitForm) {
    m_splitDirectoryOffset = m_splitDirectoryPosition;
    position = m_splitDirectoryPosition;
    // Split positions are offsets in the stream itself, so this seek does not add m_bytesInFront.
    if (!m_stream->bSeek(int64_t(position), kSeekBegin)) return m_splitForm = false, kZipIo;
  } else {
    m_directoryOffset = m_directoryPosition;
    if (!bSeek(m_directoryPosition)) return kZipIo;
  }
  int32_t result = kZipOk;
  // Summed anew from the records written, and complete before bWriteEndRecord stores it.
  m_directorySize = 0;
  for (const CZipEntry& entry : m_entries) {
    uint64_t written = 0;
    if (!bWriteCentralEntry(entry, &written)) {
      result = kZipIo;
      break;
    }
    m_directorySize += written;
  }
  uint64_t written = 0;
  if (result == kZipOk) {
    if (!splitForm) m_endPosition = m_directoryPosition + m_directorySize;
    if (!bWriteEndRecord(&written)) result = kZipIo;
  }
  // Nothing of an older, longer directory may stay behind the end record.
  if (result == kZipOk && !m_stream->bSetLength(m_stream->nGetPosition(), kSeekBegin)) result = kZipIo;
  m_splitForm = false;
  return result;
}

// Cuts the stream where the directory begins, so the directory and end records are gone until they
// are written again.
int32_t CZipEngine::nTruncate(bool splitForm) {
  if (!splitForm && m_spanned) return kZipSpanned;
  const uint64_t length = splitForm ? m_splitDirectoryPosition : m_bytesInFront + m_directoryPosition;
  return m_stream && m_stream->bSetLength(int64_t(length), kSeekBegin) ? kZipOk : kZipIo;
}

// Calculated from the table, with m_directorySize as last set. One plain entry with a 5-byte name
// and 100 deflated bytes gives 30 + 5 + 100, plus 51 for the directory and 22 for the end record:
// 208.
uint64_t CZipEngine::nArchiveSize() {
  uint64_t size = 0;
  for (const CZipEntry& entry : m_entries)
    size += kLocalHeaderSize + entry.nameLength + (entry.zip64Local ? kLocalZip64BlockSize : 0) +
            entry.compressedSize + ((entry.flags & kFlagDescriptor) ? kDescriptorSize : 0);
  return size + m_directorySize + nEndRecordsSize() + (m_spanned ? 4 : 0);
}

}  // namespace zip
