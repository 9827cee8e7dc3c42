// Reading: the end records, the central directory, the entry table and its
// index, and an entry's data. Every size, count and offset read is checked
// against the bytes the archive holds before it is used.
#include <algorithm>
#include <cstring>
#include <cwctype>

#include "archives/engine/ZipEngine.h"
#include "archives/format/ZipText.h"
#include "common/bytebuffer/LittleEndian.h"
#include "common/streams/FileStream.h"

namespace zip {

namespace {

constexpr char kRefusedMarker[] = "KVZIP10";
constexpr uint32_t kRefusedMarkerSize = 7;
// All ones rather than 0, because 0 is a valid place for an end record: an archive without entries
// can consist of nothing else.
constexpr uint64_t kNotFound = ~0ull;

std::u16string Slashed(std::u16string name, char16_t from, char16_t to) {
  std::replace(name.begin(), name.end(), from, to);
  return name;
}

// Builds the key for inexact comparison: upper case by the C library's locale, one UTF-16 unit at
// a time, with white space removed at the end but kept at the front.
std::u16string UpperTrimmed(const std::u16string& text) {
  std::u16string out;
  for (char16_t c : text) out.push_back(char16_t(std::towupper(wint_t(c))));
  while (!out.empty() && std::iswspace(wint_t(out.back()))) out.pop_back();
  return out;
}

bool bIsValidUtf8(std::string_view bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    const uint8_t lead = uint8_t(bytes[i]);
    // The top bits of the lead byte give the number of bytes that follow: 0xC3 >> 5 is 6, so 1;
    // 0xE2 >> 4 is 14, so 2; 0xF0 >> 3 is 30, so 3. The 9 marks a byte that cannot lead, such as
    // 0x80.
    const size_t follow = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : 9;
    if (follow == 9 || i + follow >= bytes.size()) return false;
    for (size_t k = 1; k <= follow; ++k)
      if ((uint8_t(bytes[i + k]) & 0xC0) != 0x80) return false;
    i += follow + 1;
  }
  return true;
}

bool bSameName(const std::u16string& a, const std::u16string& b, bool exact) {
  return exact ? a == b : UpperTrimmed(a) == UpperTrimmed(b);
}

}  // namespace

CZipEngine::CZipEngine() : m_input(kReadInputSize), m_output(kWriteOutputSize) {}

// An entry still open for writing is closed first, while the deflate state exists. The engine does
// not own m_stream, so the stream must still be alive at that point.
CZipEngine::~CZipEngine() {
  if (m_writeOpen) nCloseEntry(false, true);
  if (m_inflateReady) inflateEnd(&m_inflate);
  if (m_deflateReady) deflateEnd(&m_deflate);
}

// Abandons an open entry without finishing it and frees the zlib states before their flags are
// cleared. Password, level and name encoding go back to their defaults, so callers have to set
// them after nOpen or bProbe, not before. m_stream is left as it is.
void CZipEngine::Reset() {
  if (m_inflateReady) inflateEnd(&m_inflate);
  if (m_deflateReady) deflateEnd(&m_deflate);
  m_inflateReady = m_deflateReady = m_readOpen = m_writeOpen = false;
  m_zip64 = m_spanned = m_splitForm = false;
  m_level = kDefaultLevel;
  m_thisDisk = m_directoryDisk = m_splitThisDisk = m_splitDirectoryDisk = 0;
  m_entriesOnDisk = m_totalEntries = 0;
  m_directorySize = m_directoryOffset = m_splitDirectoryOffset = 0;
  m_commentLength = 0;
  m_commentBytes.clear();
  m_directoryPosition = m_splitDirectoryPosition = m_endPosition = m_bytesInFront = 0;
  m_comment.clear();
  m_password.clear();
  m_entries.clear();
  m_current = SIZE_MAX;
  m_index.Init();
  m_path.clear();
  m_utf8Names = false;
}

// The position counts from the start of the file, so callers that hold an archive offset must add
// m_bytesInFront. A short read counts as failure, which lets callers use the whole buffer after
// true.
bool CZipEngine::bReadAt(uint64_t position, void* buffer, uint32_t count) {
  uint32_t read = 0;
  return m_stream && m_stream->bSeek(int64_t(position), kSeekBegin) && m_stream->bRead(buffer, count, &read) &&
         read == count;
}

uint64_t CZipEngine::nFindEndRecord() {
  char marker[kRefusedMarkerSize] = {};
  // This read also turns away files shorter than the marker, since bReadAt fails on them.
  if (!bReadAt(0, marker, kRefusedMarkerSize)) return kNotFound;
  if (std::memcmp(marker, kRefusedMarker, kRefusedMarkerSize) == 0) return kNotFound;
  const int64_t length = m_stream->nGetLength();
  if (length < 5) return kNotFound;
  const uint64_t span = std::min<uint64_t>(uint64_t(length), kEndSearchSpan);
  uint8_t buffer[kEndSearchBuffer];
  uint64_t back = 4;
  while (back < span) {
    // Each window starts 1024 bytes before the last one; in a 5000-byte file the first two start
    // at 3972 and 2948. kEndSearchBuffer has to be at least 1027, or a signature lying across a
    // window's edge would be missed.
    back = std::min<uint64_t>(back + 1024, span);
    const uint64_t position = uint64_t(length) - back;
    const uint32_t size = uint32_t(std::min<uint64_t>(kEndSearchBuffer, uint64_t(length) - position));
    if (!bReadAt(position, buffer, size)) return kNotFound;
    // Going backwards makes the signature nearest the end of the file win. Starting at size - 4
    // keeps the four-byte load inside the buffer, and a smaller window skips the loop.
    for (int64_t i = int64_t(size) - 4; i >= 0; --i)
      if (LoadU32(buffer + i) == kEndRecordSignature) return position + uint64_t(i);
  }
  return kNotFound;
}

// The stream must be set beforehand. With create it is not read at all and the table starts empty;
// otherwise the end record has to be read first, because it supplies the position, size and entry
// count that nReadCentralDirectory works with.
int32_t CZipEngine::nOpen(const std::u16string& path, bool create) {
  IXStream* stream = m_stream;
  Reset();
  m_stream = stream;
  m_path = path;
  if (create) return kZipOk;
  const uint64_t end = nFindEndRecord();
  if (end == kNotFound) return kZipFormat;
  const int32_t result = nReadEndRecord(end);
  return result != kZipOk ? result : nReadCentralDirectory();
}

// Tells only whether an end record can be found; the directory is not read. It resets the engine,
// so whatever archive was loaded is dropped.
bool CZipEngine::bProbe(const std::u16string& path) {
  CFileStream file;
  Reset();
  m_path = path;
  if (!file.bOpen(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING, 0, nullptr))
    return false;
  m_stream = &file;
  const bool found = nFindEndRecord() != kNotFound;
  // The file object ends with this function, so the pointer to it must not stay behind. SetStream
  // is needed before the engine can read again.
  m_stream = nullptr;
  return found;
}

int32_t CZipEngine::nReadEndRecord(uint64_t endPosition) {
  uint8_t record[kEndRecordSize];
  if (!bReadAt(endPosition, record, kEndRecordSize)) return kZipIo;
  m_endPosition = endPosition;
  m_thisDisk = LoadU16(record + 4);
  m_directoryDisk = LoadU16(record + 6);
  m_entriesOnDisk = LoadU16(record + 8);
  m_totalEntries = LoadU16(record + 10);
  m_directorySize = LoadU32(record + 12);
  m_directoryOffset = LoadU32(record + 16);
  m_commentLength = LoadU16(record + 20);
  const uint64_t length = uint64_t(m_stream->nGetLength());
  const uint64_t commentRoom = length - endPosition - kEndRecordSize;
  // A comment length that runs past the end of the file is cut to what is there: 100 announced
  // with 40 bytes left gives 40, and m_commentLength takes that value too.
  const uint32_t commentBytes = uint32_t(std::min<uint64_t>(m_commentLength, commentRoom));
  m_commentBytes.assign(commentBytes, '\0');
  if (commentBytes && !bReadAt(endPosition + kEndRecordSize, m_commentBytes.data(), commentBytes)) return kZipIo;
  m_commentLength = uint16_t(commentBytes);
  m_comment = DecodeAnsiText(m_commentBytes);

  // The Zip64 records stand in front of the end record when one of its
  // fields is saturated and a locator is there.
  const bool saturated = m_directoryOffset == kAllOnes32 || m_directorySize == kAllOnes32 ||
                         m_totalEntries == 0xFFFF || m_entriesOnDisk == 0xFFFF || m_thisDisk == 0xFFFF;
  uint8_t locator[kZip64LocatorSize];
  const bool hasLocator = endPosition >= kZip64LocatorSize &&
                          bReadAt(endPosition - kZip64LocatorSize, locator, kZip64LocatorSize) &&
                          LoadU32(locator) == kZip64LocatorSignature;
  if (m_directoryOffset == kAllOnes32 && !hasLocator) return kZipFormat;
  if (saturated && hasLocator) {
    uint8_t zip64[kZip64EndRecordSize];
    uint64_t recordAt = LoadU64(locator + 8);
    // This can wrap when endPosition is small. The size test further down comes before the read
    // that uses it, and that order has to stay.
    const uint64_t besideLocator = endPosition - kZip64LocatorSize - kZip64EndRecordSize;
    if (!(bReadAt(recordAt, zip64, kZip64EndRecordSize) && LoadU32(zip64) == kZip64EndRecordSignature)) {
      // An archive behind a prefix: the record stands just before the locator.
      recordAt = besideLocator;
      if (endPosition < kZip64LocatorSize + kZip64EndRecordSize ||
          !(bReadAt(recordAt, zip64, kZip64EndRecordSize) && LoadU32(zip64) == kZip64EndRecordSignature))
        return kZipFormat;
    }
    // The stored size leaves out the signature and the size field itself, 12 bytes together, so a
    // plain 56-byte record says 44.
    const uint64_t recordSize = LoadU64(zip64 + 4);
    if (recordSize < kZip64EndRecordSize - 12 || recordSize + 12 + kZip64LocatorSize > endPosition) return kZipFormat;
    m_entriesOnDisk = LoadU64(zip64 + 24);
    m_totalEntries = LoadU64(zip64 + 32);
    m_directorySize = LoadU64(zip64 + 40);
    m_directoryOffset = LoadU64(zip64 + 48);
    // From here on m_endPosition marks the front of the Zip64 record, where the directory ends.
    // With the end record at 10000 and a 56-byte Zip64 record it is 10000 - 20 - 56 = 9924.
    m_endPosition = endPosition - kZip64LocatorSize - (recordSize + 12);
    m_zip64 = true;
  }
  m_spanned = m_entriesOnDisk != m_totalEntries || m_thisDisk != 0 || m_directoryDisk != 0;
  // The first comparison keeps the subtraction in the second from wrapping. Together they ensure
  // that the prefix length computed below is not negative.
  if (m_directoryOffset > m_endPosition || m_directorySize > m_endPosition - m_directoryOffset) return kZipFormat;
  // Every central header takes at least 46 bytes of the directory.
  if (m_totalEntries > m_directorySize / kCentralHeaderSize) return kZipFormat;
  // The directory ends at m_endPosition, so a gap between its real and its recorded start is data
  // in front of the archive. End 10000, size 500 and offset 9000 give 500, which is added to
  // archive offsets whenever the file is read.
  m_bytesInFront = m_endPosition - m_directorySize - m_directoryOffset;
  m_directoryPosition = m_directoryOffset;
  return kZipOk;
}

// The Zip64 block counts only at the start of the extra field; its values
// go, in order, to the fields that hold all ones.
void CZipEngine::ApplyZip64Block(CZipEntry& entry) {
  const std::string& extra = entry.extra;
  if (extra.size() < 4) return;
  const uint8_t* block = reinterpret_cast<const uint8_t*>(extra.data());
  if (LoadU16(block) != kZip64BlockTag) return;
  m_zip64 = true;
  // The block's own length is cut to the extra bytes kept, so the loads below stay inside the
  // string.
  const uint16_t size = std::min<uint16_t>(LoadU16(block + 2), uint16_t(extra.size() - 4));
  uint64_t* fields[] = {&entry.uncompressedSize, &entry.compressedSize, &entry.localHeaderOffset};
  size_t field = 0;
  // A value is used up only by a field that needs one. If just the local header offset is all
  // ones, the first value skips both sizes and goes to the offset.
  for (uint16_t offset = 0; offset + 8 <= size && offset < 24; offset += 8) {
    while (field < 3 && *fields[field] != kAllOnes32) ++field;
    if (field == 3) break;
    const uint64_t value = LoadU64(block + 4 + offset);
    if (value != kAllOnes32) *fields[field] = value;
    ++field;
  }
  // The disk number is taken only from a full block: three 8-byte values fill 24 bytes, and its
  // own 4 make 28.
  if (size >= 28) entry.diskNumberStart = LoadU32(block + 4 + 24);
}

int32_t CZipEngine::nReadCentralDirectory() {
  if (m_totalEntries == 0 || m_directorySize == 0) return kZipOk;
  std::vector<uint8_t> directory;
  try {
    directory.resize(size_t(m_directorySize));
  } catch (...) {
    return kZipIo;
  }
  if (!bReadAt(m_bytesInFront + m_directoryOffset, directory.data(), uint32_t(directory.size()))) return kZipFormat;
  size_t at = 0;
  // The count comes from the file, but nReadEndRecord has limited it to what the directory's size
  // can hold, so this reservation stays in proportion.
  m_entries.reserve(size_t(m_totalEntries));
  for (uint64_t n = 0; n < m_totalEntries; ++n) {
    if (directory.size() - at < kCentralHeaderSize) return kZipFormat;
    const uint8_t* h = directory.data() + at;
    if (LoadU32(h) != kCentralHeaderSignature) return kZipFormat;
    CZipEntry entry;
    entry.versionMadeBy = LoadU16(h + 4);
    entry.versionNeeded = LoadU16(h + 6);
    entry.flags = LoadU16(h + 8);
    entry.method = LoadU16(h + 10);
    entry.dosDateTime = LoadU32(h + 12);
    entry.crc = LoadU32(h + 16);
    entry.compressedSize = LoadU32(h + 20);
    entry.uncompressedSize = LoadU32(h + 24);
    const uint16_t nameLength = LoadU16(h + 28);
    const uint16_t extraLength = LoadU16(h + 30);
    const uint16_t commentLength = LoadU16(h + 32);
    entry.diskNumberStart = LoadU16(h + 34);
    entry.internalAttributes = LoadU16(h + 36);
    entry.externalAttributes = LoadU32(h + 38);
    entry.localHeaderOffset = LoadU32(h + 42);
    const size_t variable = size_t(nameLength) + extraLength + commentLength;
    if (directory.size() - at - kCentralHeaderSize < variable) return kZipFormat;
    const char* text = reinterpret_cast<const char*>(h + kCentralHeaderSize);
    entry.encrypted = (entry.flags & kFlagEncrypted) != 0;
    const std::string_view storedName(text, nameLength);
    // Names from Unix hosts are the host's bytes, which are UTF-8 there.
    entry.utf8Name = (entry.flags & kFlagUtf8) != 0 ||
                     ((entry.versionMadeBy >> 8) == kHostUnix && bIsValidUtf8(storedName));
    entry.storedName = storedName;
    entry.name = DecodeStoredText(storedName, entry.utf8Name, kMaxNameChars);
    // The length in stored bytes, not in decoded characters; nCheckLocalHeader compares it with
    // the local header's.
    entry.nameLength = nameLength;
    entry.extra.assign(text + nameLength, std::min<uint32_t>(extraLength, kMaxExtraBytes));
    entry.extraLength = uint16_t(entry.extra.size());
    const std::string_view comment(text + nameLength + extraLength, commentLength);
    entry.comment = DecodeStoredText(comment.substr(0, kMaxStoredCommentBytes), false, kMaxNameChars);
    entry.commentLength = uint16_t(std::min<uint32_t>(commentLength, kMaxStoredCommentBytes));
    // Must run after the extra field is stored and before splitOffset and splitDisk are copied, so
    // that those receive the 64-bit offset and the full disk number.
    if (entry.versionNeeded == kVersionZip64 || entry.compressedSize == kAllOnes32 ||
        entry.uncompressedSize == kAllOnes32 || entry.localHeaderOffset == kAllOnes32)
      ApplyZip64Block(entry);
    const DosDateTime time = DecodeDosDateTime(entry.dosDateTime);
    entry.second = time.second, entry.minute = time.minute, entry.hour = time.hour;
    entry.day = time.day, entry.month = time.month, entry.year = time.year;
    entry.splitOffset = entry.localHeaderOffset;
    entry.splitDisk = entry.diskNumberStart;
    m_entries.push_back(std::move(entry));
    // Steps by the stored lengths, not by the shortened extra field and comment that were kept;
    // otherwise the next header would be looked for too early. A name of 8 and an extra field of
    // 36 give 46 + 44 = 90.
    at += kCentralHeaderSize + variable;
  }
  RebuildIndex();
  return kZipOk;
}

void CZipEngine::RebuildIndex() {
  m_index.Init();
  for (size_t i = 0; i < m_entries.size(); ++i) m_index.bAdd(m_entries[i].name, uint32_t(i));
}

// Makes the new entry current. The returned pointer goes into the vector, so it is good only until
// the table next grows, shrinks or is reset.
CZipEntry* CZipEngine::pAppendEntry(const CZipEntry& entry) {
  m_entries.push_back(entry);
  m_current = m_entries.size() - 1;
  m_index.bAdd(entry.name, uint32_t(m_current));
  return &m_entries.back();
}

// Changes the table only, not the file. The first entry becomes current, not the neighbour of the
// removed one. The index is rebuilt because erasing moves the later entries down one place.
void CZipEngine::RemoveCurrentEntry() {
  if (m_current >= m_entries.size()) return;
  m_entries.erase(m_entries.begin() + ptrdiff_t(m_current));
  m_current = m_entries.empty() ? SIZE_MAX : 0;
  if (m_entriesOnDisk) --m_entriesOnDisk;
  if (m_totalEntries) --m_totalEntries;
  RebuildIndex();
}

// An index hit is taken whatever exact says. Otherwise the table is searched with forward slashes
// and then with backslashes, since stored names keep the separators they came with; the first
// match in table order wins. On failure m_current is unchanged.
int32_t CZipEngine::nLocate(const std::u16string& wanted, bool exact) {
  const std::u16string name = Slashed(wanted, u'\\', u'/');
  if (!m_index.bEmpty()) {
    const int64_t place = m_index.nFind(name);
    if (place >= 0) {
      m_current = size_t(place);
      return kZipOk;
    }
  }
  for (const std::u16string& form : {name, Slashed(name, u'/', u'\\')})
    for (size_t i = 0; i < m_entries.size(); ++i)
      if (bSameName(m_entries[i].name, form, exact)) {
        m_current = i;
        return kZipOk;
      }
  return kZipIo;
}

int32_t CZipEngine::nCheckLocalHeader(CZipEntry& entry, uint64_t* dataStart) {
  uint8_t h[kLocalHeaderSize];
  const uint64_t at = m_bytesInFront + entry.localHeaderOffset;
  if (!bReadAt(at, h, kLocalHeaderSize)) return kZipIo;
  if (LoadU32(h) != kLocalHeaderSignature) return kZipFormat;
  const uint16_t versionNeeded = LoadU16(h + 4);
  const uint16_t flags = LoadU16(h + 6);
  const uint16_t method = LoadU16(h + 8);
  uint64_t compressed = LoadU32(h + 18);
  uint64_t uncompressed = LoadU32(h + 22);
  const uint16_t nameLength = LoadU16(h + 26);
  const uint16_t extraLength = LoadU16(h + 28);
  if (method != entry.method || (method != kMethodStored && method != kMethodDeflate)) return kZipFormat;
  if (nameLength != entry.nameLength) return kZipFormat;
  std::string variable(size_t(nameLength) + extraLength, '\0');
  if (!variable.empty() && !bReadAt(at + kLocalHeaderSize, variable.data(), uint32_t(variable.size())))
    return kZipFormat;
  const std::u16string name =
      DecodeStoredText(std::string_view(variable.data(), nameLength), entry.utf8Name, kMaxNameChars);
  if (!bSameName(name, entry.name, false)) return kZipFormat;
  const uint8_t* extra = reinterpret_cast<const uint8_t*>(variable.data()) + nameLength;
  if (versionNeeded == kVersionZip64 && uncompressed == kAllOnes32 && extraLength >= 4 &&
      LoadU16(extra) == kZip64BlockTag) {
    const uint16_t size = std::min<uint16_t>(LoadU16(extra + 2), uint16_t(extraLength - 4));
    if (size >= 8) uncompressed = LoadU64(extra + 4);
    if (size >= 16) compressed = LoadU64(extra + 12);
  }
  // With a data descriptor the CRC and sizes follow the data, and the local header may hold zeros.
  // They are then not compared, and the central directory's values are used for reading.
  const bool relaxed = (flags & kFlagDescriptor) != 0;
  if (!relaxed) {
    if (LoadU32(h + 14) != entry.crc) return kZipFormat;
    if (versionNeeded != kVersionZip64 && compressed != entry.compressedSize) return kZipFormat;
    if (uncompressed != entry.uncompressedSize) return kZipFormat;
  }
  // Uses the local extra length, which may differ from the central one. The result is an archive
  // offset, without the prefix.
  const uint64_t data = entry.localHeaderOffset + kLocalHeaderSize + nameLength + extraLength;
  if (entry.encrypted) {
    if (!bReadAt(m_bytesInFront + data, entry.encryptionHeader, kEncryptionHeaderSize)) return kZipFormat;
    // compressedSize includes the encryption header, so this test keeps the subtraction in
    // nOpenEntry from wrapping.
    if (entry.compressedSize < kEncryptionHeaderSize) return kZipFormat;
  }
  // The data must lie inside the file (a spanned entry goes on in the next volume).
  if (!m_spanned) {
    const uint64_t length = uint64_t(m_stream->nGetLength());
    const uint64_t start = m_bytesInFront + data;
    if (start > length || entry.compressedSize > length - start) return kZipFormat;
  }
  *dataStart = data + (entry.encrypted ? kEncryptionHeaderSize : 0);
  return kZipOk;
}

int32_t CZipEngine::nOpenEntry() {
  if (m_current >= m_entries.size()) return kZipNoCurrentEntry;
  if (m_readOpen) nCloseEntry(true, false);
  CZipEntry& entry = m_entries[m_current];
  uint64_t dataStart = 0;
  const int32_t check = nCheckLocalHeader(entry, &dataStart);
  if (check != kZipOk) return check;
  m_inputLeft = m_inputUsed = 0;
  m_readCrc = 0;
  m_readEncrypted = entry.encrypted;
  if (entry.encrypted) {
    m_cipher.InitKeys(m_password);
    uint8_t header[kEncryptionHeaderSize];
    std::memcpy(header, entry.encryptionHeader, kEncryptionHeaderSize);
    // With a descriptor the CRC was not known when the header was written, so the high byte of the
    // DOS time serves instead: 0x58A36B20 gives 0x6B. Otherwise CRC 0x1A2B3C4D gives 0x1A. A
    // single byte can match by chance, so passing does not prove the password.
    const uint8_t check = (entry.flags & kFlagDescriptor) ? uint8_t((entry.dosDateTime >> 8) & 0xFF)
                                                          : uint8_t(entry.crc >> 24);
    if (!m_cipher.bCheckEncryptionHeader(header, check)) return kZipWrongPassword;
  }
  m_expectedCrc = entry.crc;
  m_readMethod = entry.method;
  if (m_readMethod == kMethodDeflate) {
    // Negative window bits select raw deflate, because zip entries carry no zlib header. If the
    // setup fails, the entry still opens and bReadEntry returns false.
    m_inflate = z_stream{};
    m_inflateReady = inflateInit2(&m_inflate, -MAX_WBITS) == Z_OK;
  }
  m_compressedLeft = entry.compressedSize - (entry.encrypted ? kEncryptionHeaderSize : 0);
  m_uncompressedLeft = entry.uncompressedSize;
  m_dataPosition = dataStart;
  m_readOpen = true;
  return kZipOk;
}

// The buffer must hold kReadOutputSize bytes. Each call gives at most that and no more than the
// entry still announces: 70000 bytes come as 32768, 32768 and 4464, and then true with a count of
// 0.
bool CZipEngine::bReadEntry(uint8_t* buffer, uint32_t* count) {
  *count = 0;
  if (!m_readOpen) return false;
  if (m_readMethod == kMethodDeflate && !m_inflateReady) return false;
  uint32_t room = uint32_t(std::min<uint64_t>(kReadOutputSize, m_uncompressedLeft));
  uint32_t produced = 0;
  while (room > 0) {
    if (m_inputLeft == 0 && m_compressedLeft > 0) {
      const uint32_t want = uint32_t(std::min<uint64_t>(kReadInputSize, m_compressedLeft));
      uint32_t read = 0;
      if (!m_stream->bSeek(int64_t(m_bytesInFront + m_dataPosition), kSeekBegin) ||
          !m_stream->bRead(m_input.data(), want, &read))
        read = 0;
      // In a spanned archive no more bytes means the volume is used up. Output already produced is
      // returned first; the following call then gives true with 0 and sets the position to the
      // start, so the caller has to put the next volume's stream in place before reading on.
      if (read == 0) {
        if (!m_spanned) return false;
        if (produced == 0) m_dataPosition = 0;  // the next call reads the next volume from its start
        *count = produced;
        return true;
      }
      // The cipher's state depends on the bytes before, so each block is decrypted once, in file
      // order, right after it is read.
      if (m_readEncrypted) m_cipher.DecryptBuffer(m_input.data(), read);
      m_dataPosition += read;
      m_compressedLeft -= read;
      m_inputLeft = read;
      m_inputUsed = 0;
    }
    if (m_readMethod == kMethodStored) {
      const uint32_t n = std::min(room, m_inputLeft);
      std::memcpy(buffer + produced, m_input.data() + m_inputUsed, n);
      m_readCrc = uint32_t(crc32(m_readCrc, buffer + produced, n));
      produced += n, room -= n, m_inputUsed += n, m_inputLeft -= n;
      m_uncompressedLeft -= n;
      // Without this an entry whose data is shorter than its announced size would loop forever,
      // copying 0 bytes each time.
      if (m_inputLeft == 0 && m_compressedLeft == 0) break;
      continue;
    }
    // The pointers are set again on each pass because the caller's buffer and the input position
    // change; the rest of m_inflate carries over between calls.
    m_inflate.next_in = m_input.data() + m_inputUsed;
    m_inflate.avail_in = m_inputLeft;
    m_inflate.next_out = buffer + produced;
    m_inflate.avail_out = room;
    const int status = inflate(&m_inflate, Z_SYNC_FLUSH);
    const uint32_t out = room - m_inflate.avail_out;
    m_inputUsed += m_inputLeft - m_inflate.avail_in;
    m_inputLeft = m_inflate.avail_in;
    m_readCrc = uint32_t(crc32(m_readCrc, buffer + produced, out));
    produced += out, room -= out;
    m_uncompressedLeft -= out;
    if (status == Z_STREAM_END) break;
    // Also ends the loop when the compressed data runs out before the deflate stream does: inflate
    // can make no progress, returns Z_BUF_ERROR, and the read fails.
    if (status != Z_OK) return false;
  }
  *count = produced;
  return true;
}

}  // namespace zip
