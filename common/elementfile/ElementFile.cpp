/*
 * Reads and writes a container of numbered parts on top of the CKVFile header. After that header
 * come a format word and a chain of version blocks, newest first; the requested block supplies the
 * part table and an optional table of embedded files. bReadHeader or bWriteHeaderTo must succeed
 * before parts are located, because positions are computed from the block position, fixed length
 * and part sizes they store. Sizes and offsets taken from the file are compared with its length
 * before data is read through them. Failures add their details to the stream's error object.
 */
#include "common/elementfile/ElementFile.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <new>
#include <string>

#include "common/binarystream/BinaryStream.h"
#include "common/bytebuffer/LittleEndian.h"
#include "common/elementfile/StreamWindow.h"
#include "common/errors/ModuleMessages.h"
#include "common/text/CodePages.h"
#include "common/text/TextCompare.h"

namespace {

enum : uint32_t {
  kMsgWriteFailed = 28009,
  kMsgFormatWord = 28010,
  kMsgBadStructure = 28238,
  kMsgPartRead = 28239,
  kMsgVersionChain = 28240,
  kMsgNoSuchVersion = 28428,
  kMsgProduct = 28901,
  kMsgProductSubVersion = 28902,
};

constexpr const char16_t* kShortRead = u"##(CEltProjetFile)-Octet attendu=<%u>, octet lu=<%u>##";
constexpr const char16_t* kBadMajor =
    u"##(CEltProjetFile)-Version entete majeure attendu=<%u>, Version entete majeure lu=<%u>##";
constexpr uint32_t kBaseFieldsSize = 24;     // B+8 to B+32
constexpr uint32_t kVersionFieldsSize = 25;  // B+32 to B+57
// The part table is written directly after the fields: 32 + 25 = 57.
constexpr uint32_t kWrittenPartTable = 57;
// An entry has an 8-byte offset, two 4-byte words and a name of 261 characters: 16 + 261 = 277
// with one byte per character, 16 + 522 = 538 with two.
constexpr uint32_t kShortNameSize = 277;
constexpr uint32_t kLongNameSize = 538;
// A 2-byte language and a 4-byte size.
constexpr uint32_t kVariantEntrySize = 6;
constexpr uint32_t kLastFileType = 65543;
constexpr uint16_t kWriterVersion[5] = {20, 0, 146, 0, 0};
// With its terminator this takes 11 bytes, which fill the block from byte 46 up to the part table
// at 57.
constexpr char kWriterText[11] = "06F200051m";

std::u16string Number(uint64_t value) {
  char digits[24];
  auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  return std::u16string(digits, end);
}

const char16_t* pszProductName(uint8_t code) {
  switch (code) {
    case 6: return u"Kelvara Mobile";
    case 15: return u"DO Ziroz";
    case 20: return u"VERive Zedezazuduz";
    case 30: return u"Tessaline";
    default: return u"Kelvara";
  }
}

// Languages tried after a language, in order, ending with 0.
const uint16_t* pFallbackRow(int32_t language) {
  static const uint16_t kNone[] = {0};
  static const uint16_t kDefault[] = {2, 4, 0};
  static const uint16_t kRow2[] = {4, 0};
  static const uint16_t kRow4[] = {2, 0};
  static const uint16_t kRow6[] = {1, 4, 2, 0};
  static const uint16_t kRow14[] = {15, 2, 4, 0};
  static const uint16_t kRow15[] = {14, 2, 4, 0};
  static const uint16_t kRow34[] = {34, 2, 4, 0};
  static const uint16_t kRow35[] = {35, 2, 4, 0};
  static const uint16_t kRow57[] = {8, 2, 4, 0};
  switch (language) {
    case 2: return kRow2;
    case 4: return kRow4;
    case 6: return kRow6;
    case 14: return kRow14;
    case 15: return kRow15;
    case 34: return kRow34;
    case 35: return kRow35;
    case 57: return kRow57;
    // Languages 1 to 65 without a row of their own try 2, then 4; other numbers have no fallback.
    default: return language >= 1 && language <= 65 ? kDefault : kNone;
  }
}

struct SVariant {
  uint16_t language;
  uint32_t size;
};

int32_t nFirstWithLanguage(const std::vector<SVariant>& variants, uint32_t language) {
  for (size_t j = 0; j < variants.size(); ++j)
    if (variants[j].language == language) return static_cast<int32_t>(j);
  return -1;
}

int32_t nChooseVariant(const std::vector<SVariant>& variants, int32_t language, int32_t mode) {
  // A negative language picks by position: -1 and -2 give the first variant, -3 the second, and
  // numbers past the end the last one. Widening to 64 bits first lets even the smallest int32_t be
  // negated.
  if (language < 0) {
    uint64_t scan = std::min<uint64_t>(static_cast<uint64_t>(-static_cast<int64_t>(language)) - 1, variants.size());
    return scan > 0 ? static_cast<int32_t>(scan - 1) : 0;
  }
  int32_t found = nFirstWithLanguage(variants, static_cast<uint32_t>(language));
  if (found < 0 && mode == kVariantFallback && language > 0)
    for (const uint16_t* row = pFallbackRow(language); *row != 0 && found < 0; ++row)
      found = nFirstWithLanguage(variants, *row);
  // With no match the first variant is taken, in exact mode too, so the answer is always an index.
  // The list must not be empty; bFindVariant makes sure of that.
  return found < 0 ? 0 : found;
}

}  // namespace

void CEltProjetFile::FreeTables() noexcept {
  m_parts.clear();
  m_reserved.clear();
  m_names.clear();
}

void CEltProjetFile::SetPartCount(uint32_t count) {
  // Both tables are resized together because the header written later has one entry of each for a
  // part.
  m_parts.assign(count, SElementPart{0, 0});
  m_reserved.assign(count, 0);
}

bool CEltProjetFile::Close() noexcept {
  FreeTables();
  return CStreamProxy::Close();
}

bool CEltProjetFile::bReadExact(int64_t position, void* buffer, uint32_t n) noexcept {
  uint32_t read = 0;
  if (!bReadAt(position, buffer, n, &read)) return false;
  // A short read is a failure, and the error receives the expected and the obtained byte counts.
  if (read == n) return true;
  if (CXError* error = pGetError()) error->AddFormattedText(kShortRead, n, read);
  return false;
}

bool CEltProjetFile::bAvailable(int64_t position, uint64_t n, int64_t length) noexcept {
  // Subtracting from the length avoids the overflow that position + n could give. A position
  // outside the data leaves 0 bytes, so only an empty request passes there. The counts are capped
  // at 32 bits for the message.
  uint64_t there = position >= 0 && position <= length ? static_cast<uint64_t>(length - position) : 0;
  if (n <= there) return true;
  if (CXError* error = pGetError())
    error->AddFormattedText(kShortRead, static_cast<uint32_t>(std::min<uint64_t>(n, UINT32_MAX)),
                            static_cast<uint32_t>(std::min<uint64_t>(there, UINT32_MAX)));
  return false;
}

// ---- reading the structure ----

bool CEltProjetFile::bReadHeader(int64_t& position) noexcept {
  // Dropping the old tables first means that a failed read leaves none from an earlier one.
  FreeTables();
  if (!CKVFile::bReadHeader(position) || !bReadStructure(position)) return false;
  // The caller continues just after the format word, where the newest block starts.
  position = m_afterFormat;
  return true;
}

bool CEltProjetFile::bReadStructure(int64_t position) noexcept {
  int64_t length = nGetLength();
  if (length < 0) return false;
  uint8_t word[4];
  if (!bReadExact(position, word, 4)) {
    if (CXError* error = pReportError(kErrorLevelWarning))
      error->PrependResourceError(VmModuleInfo(), kMsgFormatWord, pszShownPath());
    return false;
  }
  m_formatWord = LoadU32(word);
  m_afterFormat = position + 4;
  if (!bWalkVersions(length)) return false;
  // The order matters: the block gives the positions and the header version that the two tables
  // need. A failure in any of them drops what was already filled in.
  if (!bReadBlock(length) || !bReadPartTable(length) || !bReadNames(length)) {
    ReportBlockError();
    FreeTables();
    return false;
  }
  return true;
}

// Finds the block of the requested version in the chain, newest first.
bool CEltProjetFile::bWalkVersions(int64_t length) noexcept {
  // Each block starts with the 8-byte distance to the next older one, 0 in the oldest. A distance
  // is positive and must stay within the data, so the position keeps growing and the loop ends.
  std::vector<int64_t> blocks;
  int64_t at = m_afterFormat;
  for (;;) {
    blocks.push_back(at);
    uint8_t bytes[8];
    bool ok = bReadExact(at, bytes, 8);
    uint64_t distance = ok ? LoadU64(bytes) : 0;
    // A distance past the end of the data leaves no block to read there.
    if (ok && distance != 0 && !bAvailable(at, std::min<uint64_t>(distance, UINT64_MAX - 8) + 8, length)) ok = false;
    if (!ok) {
      if (CXError* error = pReportError(kErrorLevelWarning))
        error->PrependResourceError(VmModuleInfo(), kMsgVersionChain, pszShownPath());
      return false;
    }
    if (distance == 0) break;
    at += static_cast<int64_t>(distance);
  }
  m_versionCount = static_cast<uint32_t>(blocks.size());
  if (m_requestedVersion > m_versionCount) {
    if (CXError* error = pReportError(kErrorLevelWarning)) {
      error->AddFormattedText(u"##(CEltProjetFile)-Version demandee=<%u>, version max=<%u>##", m_requestedVersion,
                              m_versionCount);
      error->PrependResourceError(VmModuleInfo(), kMsgNoSuchVersion, Number(m_requestedVersion).c_str());
    }
    return false;
  }
  uint32_t version = m_requestedVersion == 0 ? m_versionCount : m_requestedVersion;
  // Versions count from 1 for the oldest, while the list starts with the newest: of three blocks,
  // version 3 is entry 0 and version 1 is entry 2. A request for 0 means the newest.
  m_blockPosition = blocks[m_versionCount - version];
  return true;
}

bool CEltProjetFile::bReadBlock(int64_t length) noexcept {
  const int64_t block = m_blockPosition;
  uint8_t base[kBaseFieldsSize];
  if (!bReadExact(block + 8, base, kBaseFieldsSize)) return false;
  m_fixedLength = LoadU32(base);
  uint32_t headerVersion = LoadU32(base + 4);
  m_headerMajor = static_cast<uint16_t>(headerVersion >> 16);
  m_headerMinor = static_cast<uint16_t>(headerVersion);
  if (m_headerMajor == 0) {
    if (CXError* error = pGetError()) error->AddFormattedText(kBadMajor, m_highestAccepted >> 16, 0u);
    return false;
  }
  // Major version 1 has its part table at a fixed place, right after the base fields. Later
  // versions store an offset, counted from the start of the block like that of the names, where 0
  // means no names.
  uint64_t partTable = m_headerMajor == 1 ? 32 : LoadU64(base + 8);
  uint64_t names = LoadU64(base + 16);
  if (!bAvailable(block, partTable, length) || !bAvailable(block, names, length)) return false;
  m_partTablePosition = block + static_cast<int64_t>(partTable);
  m_namesPosition = names == 0 ? 0 : block + static_cast<int64_t>(names);

  std::memset(m_writerVersion, 0, sizeof m_writerVersion);
  std::memset(m_writerText, 0, sizeof m_writerText);
  // These early headers have no version fields, so the writer's version and text stay zero.
  if (m_headerMajor <= 2 && m_headerMinor == 0) return true;
  uint8_t fields[kVersionFieldsSize];
  if (!bReadExact(block + 32, fields, kVersionFieldsSize)) return false;
  uint32_t oldestReader = LoadU32(fields);
  // The file states the lowest header version a reader must support; above m_highestAccepted it is
  // refused.
  if (oldestReader > m_highestAccepted) {
    if (CXError* error = pGetError()) error->AddFormattedText(kBadMajor, m_highestAccepted >> 16, oldestReader >> 16);
    return false;
  }
  for (int i = 0; i < 5; ++i) m_writerVersion[i] = LoadU16(fields + 4 + 2 * i);
  const char* text = reinterpret_cast<const char*>(fields + 14);
  // The text is used only when its last byte is 0, which keeps strlen inside the field.
  if (text[10] == 0 && text[0] != 0)
    nMultiByteToWide(kCodePage1252, text, static_cast<int32_t>(std::strlen(text)), m_writerText, 10);
  return true;
}

bool CEltProjetFile::bReadPartTable(int64_t length) noexcept {
  uint8_t word[4];
  if (!bReadExact(m_partTablePosition, word, 4)) return false;
  const uint32_t count = LoadU32(word);
  const bool reserved = m_headerMajor > 9;
  const int64_t entries = m_partTablePosition + 4;
  // Checked before allocating, so a wrong count cannot ask for more memory than the file could
  // fill. The 64-bit product does not wrap.
  if (!bAvailable(entries, uint64_t{count} * (reserved ? 13 : 5), length)) return false;
  std::vector<uint8_t> bytes;
  try {
    bytes.resize(size_t{count} * (reserved ? 13 : 5));
    m_parts.resize(count);
    if (reserved) m_reserved.resize(count);
  } catch (...) {
    return false;
  }
  if (count != 0 && !bReadExact(entries, bytes.data(), static_cast<uint32_t>(bytes.size()))) return false;
  // The two kinds of entry are not interleaved: all 5-byte entries come first, then all 8-byte
  // ones. With two parts the first kind starts at bytes 0 and 5, the second at 10 and 18.
  for (uint32_t i = 0; i < count; ++i) m_parts[i] = {bytes[5 * i], LoadU32(&bytes[5 * i + 1])};
  for (uint32_t i = 0; reserved && i < count; ++i) m_reserved[i] = LoadU64(&bytes[5 * size_t{count} + 8 * i]);
  return true;
}

bool CEltProjetFile::bReadNames(int64_t length) noexcept {
  if (m_namesPosition == 0) return true;
  uint8_t head[8];
  if (!bReadExact(m_namesPosition, head, 8)) return false;
  const uint32_t count = LoadU32(head + 4);
  // Names have one byte per character up to version 12.0 and two bytes from 12.1 on. bOpenEmbedded
  // repeats this test to find the end of the table, so the two must change together.
  const bool shortForm = m_headerMajor < 12 || (m_headerMajor == 12 && m_headerMinor == 0);
  const uint32_t entrySize = shortForm ? kShortNameSize : kLongNameSize;
  if (!bAvailable(m_namesPosition + 8, uint64_t{count} * entrySize, length) ||
      uint64_t{count} * entrySize > UINT32_MAX)
    return false;
  CBinaryStream table;
  uint32_t read = 0;
  if (!table.bLoadEncoded(*this, count * entrySize, m_namesPosition + 8, &read) || read != count * entrySize) {
    if (CXError* error = pGetError()) error->AddFormattedText(kShortRead, count * entrySize, read);
    return false;
  }
  try {
    m_names.resize(count);
  } catch (...) {
    return false;
  }
  table.nRewind();
  for (SEmbeddedName& entry : m_names) {
    entry.offset = table.ReadInt64();
    entry.word1 = table.ReadInt32();
    entry.word2 = table.ReadInt32();
    std::memset(entry.name, 0, sizeof entry.name);
    if (shortForm) {
      // One byte more than is read, and zeroed, so a name that fills its whole field still ends
      // for strlen.
      char text[kElementNameChars + 1] = {};
      table.ReadBytes(text, kElementNameChars);
      int32_t n = static_cast<int32_t>(std::strlen(text));
      if (n != 0) nMultiByteToWide(kCodePage1252, text, n, entry.name, kElementNameChars - 1);
    } else {
      for (uint32_t i = 0; i < kElementNameChars; ++i) entry.name[i] = table.ReadInt16();
    }
    // A two-byte name comes from the file as it is; its last unit is forced to 0 so that it can be
    // used as a string.
    entry.name[kElementNameChars - 1] = 0;
  }
  return true;
}

void CEltProjetFile::ReportBlockError() noexcept {
  CXError* error = pReportError(kErrorLevelWarning);
  if (!error) return;
  const char16_t* product = pszProductName(nProductCode());
  std::u16string version = Number(nProductVersion());
  if (nProductSubVersion() != 0)
    error->PrependResourceError(VmModuleInfo(), kMsgProductSubVersion, product, version.c_str(),
                                Number(nProductSubVersion()).c_str());
  else
    error->PrependResourceError(VmModuleInfo(), kMsgProduct, product, version.c_str());
  // Prepended last, so this general message stands before the product line and the details added
  // where the read failed.
  error->PrependResourceError(VmModuleInfo(), kMsgBadStructure, pszShownPath());
}

// ---- parts ----

int32_t CEltProjetFile::nFindPart(uint32_t kind) const noexcept {
  for (size_t i = 0; i < m_parts.size(); ++i)
    if ((m_parts[i].kind & 0x0F) == (kind & 0x0F)) return static_cast<int32_t>(i);
  return -1;
}

int64_t CEltProjetFile::nPartPosition(uint32_t index) const noexcept {
  if (index >= m_parts.size()) return -1;
  // The fixed length counts from byte 8 of the block and ends where the first part begins; the
  // parts follow one another without gaps. With a fixed length of 79 and a first part of 100
  // bytes, the second starts at block + 187.
  int64_t position = m_blockPosition + 8 + m_fixedLength;
  for (uint32_t i = 0; i < index; ++i) position += m_parts[i].size;
  return position;
}

int64_t CEltProjetFile::nPartSize(uint32_t index, int32_t language) noexcept {
  if (index >= m_parts.size()) return 0;
  // Language 0 means the whole part, including its variant table. An index out of range answers 0,
  // a variant that cannot be found -1.
  if (language == 0) return m_parts[index].size;
  int64_t position = 0;
  uint32_t size = 0;
  int32_t entry = 0;
  return bFindVariant(index, language, &position, &size, &entry, kVariantExact) ? int64_t{size} : -1;
}

bool CEltProjetFile::bFindVariant(uint32_t index, int32_t language, int64_t* position, uint32_t* size,
                                  int32_t* entry, int32_t mode) noexcept {
  if (index >= m_parts.size()) return false;
  const int64_t start = nPartPosition(index);
  // A part without the flag has no variants: it is given whole for any language, with entry -1.
  if (!(m_parts[index].kind & kPartVariantFlag)) {
    *position = start;
    *size = m_parts[index].size;
    *entry = -1;
    return true;
  }
  // A part with variants starts with a 4-byte 0 and a 2-byte count, followed by the table and then
  // the variants in table order. With sizes 100 and 50 the second one lies at start + 6 + 12 + 100
  // = start + 118.
  uint8_t head[6];
  if (!bReadExact(start, head, 6) || LoadU32(head) != 0) return false;
  const uint32_t count = LoadU16(head + 4);
  std::vector<uint8_t> bytes(size_t{count} * kVariantEntrySize);
  if (count == 0 || !bReadExact(start + 6, bytes.data(), static_cast<uint32_t>(bytes.size()))) return false;
  std::vector<SVariant> variants(count);
  for (uint32_t j = 0; j < count; ++j) variants[j] = {LoadU16(&bytes[6 * j]), LoadU32(&bytes[6 * j + 2])};
  int32_t chosen = nChooseVariant(variants, language, mode);
  int64_t at = start + 6 + int64_t{kVariantEntrySize} * count;
  for (int32_t j = 0; j < chosen; ++j) at += variants[j].size;
  *position = at;
  *size = variants[chosen].size;
  *entry = chosen;
  return true;
}

bool CEltProjetFile::bLocatePart(uint32_t index, int32_t language, int32_t mode, int64_t* position,
                                 uint32_t* size, int32_t* entry) noexcept {
  *entry = -1;
  bool ok = index < m_parts.size();
  if (ok && language == 0) {
    *position = nPartPosition(index);
    *size = m_parts[index].size;
  } else if (ok) {
    ok = bFindVariant(index, language, position, size, entry, mode);
  }
  int64_t length = ok ? nGetLength() : -1;
  // The range is checked here so that callers can allocate the size they get. Position and size
  // are filled only on success, which is why ok is tested first. Each failure is reported once, in
  // this method.
  ok = ok && length >= 0 && bAvailable(*position, *size, length);
  if (!ok) ReportPartError(index);
  return ok;
}

void CEltProjetFile::ReportPartError(uint32_t index) noexcept {
  if (CXError* error = pReportError(kErrorLevelWarning))
    error->PrependResourceError(VmModuleInfo(), kMsgPartRead, Number(index).c_str());
}

bool CEltProjetFile::bReadPart(uint32_t index, std::vector<uint8_t>& holder, int32_t language, int32_t* entry,
                               int32_t mode) noexcept {
  int64_t position = 0;
  uint32_t size = 0;
  int32_t variant = -1;
  if (!bLocatePart(index, language, mode, &position, &size, &variant)) return false;
  // Set before the data is read, so it is valid even when the read then fails; -1 stands for the
  // whole part.
  if (entry) *entry = variant;
  try {
    holder.resize(size);
  } catch (...) {
    ReportPartError(index);
    return false;
  }
  // An empty part succeeds with an empty holder and no read.
  if (size != 0 && !bReadExact(position, holder.data(), size)) {
    ReportPartError(index);
    return false;
  }
  return true;
}

bool CEltProjetFile::bReadFirstPart(CBinaryStream& stream, int32_t language) noexcept {
  int64_t position = 0;
  uint32_t size = 0;
  int32_t variant = -1;
  if (!bLocatePart(0, language, kVariantFallback, &position, &size, &variant)) return false;
  uint32_t read = 0;
  // Unlike bReadPart, this loads through bLoadEncoded, as the names table does, and a short load
  // counts as a failure.
  if (stream.bLoadEncoded(*this, size, position, &read) && read == size) return true;
  if (CXError* error = pGetError()) error->AddFormattedText(kShortRead, size, read);
  ReportPartError(0);
  return false;
}

// ---- embedded element files ----

int32_t CEltProjetFile::nFindName(const char16_t* name) const noexcept {
  for (size_t i = 0; i < m_names.size(); ++i)
    if (nCompareText(m_names[i].name, name ? name : u"", 3) == 0) return static_cast<int32_t>(i);
  return -1;
}

bool CEltProjetFile::bOpenEmbedded(uint32_t nameIndex, CEltProjetFile** file) noexcept {
  *file = nullptr;
  // True with a null file means that there is nothing to open; false is kept for real failures.
  // The caller must therefore test both, and owns the file it receives.
  if (nameIndex >= m_names.size()) return true;
  // Looked up again by name, so when two entries match, the first one is opened.
  int32_t found = nFindName(m_names[nameIndex].name);
  if (found < 0) return true;
  const bool shortForm = m_headerMajor < 12 || (m_headerMajor == 12 && m_headerMinor == 0);
  const uint64_t afterTable = 8 + uint64_t{m_names.size()} * (shortForm ? kShortNameSize : kLongNameSize);
  // The first file always starts right after the table and its stored offset is not used: with two
  // short entries that is 8 + 2 × 277 = 562. Other offsets count from the start of the names
  // table.
  const uint64_t offset = found == 0 ? afterTable : m_names[found].offset;
  IXStream* inner = pInner();
  int64_t length = nGetLength();
  if (!inner || length < 0) return false;
  // An offset beyond the data leaves no element file there.
  if (offset > static_cast<uint64_t>(length - std::min(length, m_namesPosition))) return true;

  auto* window = new (std::nothrow) CStreamWindow(inner, m_namesPosition + static_cast<int64_t>(offset));
  if (!window) return false;
  uint8_t head[kFileHeaderSize];
  uint32_t read = 0;
  if (!window->bReadAt(0, head, kFileHeaderSize, &read)) {
    // The error belongs to the window, so it is copied before the window is released.
    if (pGetError()) pGetError()->Assign(window->pGetError());
    window->Release();
    return false;
  }
  uint32_t type = nFileTypeOf(head, read);
  // Data without a known file type is treated as no element file, not as an error.
  if (type < 1 || type > kLastFileType) {
    window->Release();
    return true;
  }
  auto* embedded = new (std::nothrow) CEltProjetFile(window, type);
  // Gives up the reference this method got from new; from here on the window is reached only
  // through the embedded file.
  window->Release();
  if (!embedded) return false;
  if (!embedded->bOpen(pszShownPath(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       OPEN_EXISTING, FILE_FLAG_RANDOM_ACCESS)) {
    // Copied before the delete, which takes the embedded file's error with it.
    if (pGetError() && embedded->pGetError()) pGetError()->Assign(embedded->pGetError());
    delete embedded;
    return false;
  }
  *file = embedded;
  return true;
}

// ---- writing the skeleton ----

bool CEltProjetFile::bWriteHeaderTo(int64_t& position, uint8_t image[kFileHeaderSize]) noexcept {
  if (!CKVFile::bWriteHeaderTo(position, image)) return false;
  // The number of parts is fixed from here on, since it sets the size of the table and so the
  // place of the first part. SetPartCount must come before.
  const uint32_t count = static_cast<uint32_t>(m_parts.size());
  std::vector<uint8_t> bytes;
  try {
    bytes.assign(4 + kWrittenPartTable + 4 + size_t{13} * count, 0);
    // The reserved entries may be missing, as in a file read with major version 9 or lower; resize
    // adds zeros for them.
    m_reserved.resize(count);
  } catch (...) {
    return false;
  }
  StoreU32(&bytes[0], 1);  // format word
  uint8_t* block = &bytes[4];
  // The distance 0 makes this the only version in the chain; the 0 at byte 24 below says that
  // there are no names.
  StoreU64(block, 0);
  // From byte 8 to the table are 49 bytes, its count adds 4 and each part 13: two parts give 79.
  StoreU32(block + 8, 53 + 13 * count);
  StoreU32(block + 12, m_highestAccepted);
  StoreU64(block + 16, kWrittenPartTable);
  StoreU64(block + 24, 0);
  StoreU32(block + 32, m_oldestReader);
  for (int i = 0; i < 5; ++i) StoreU16(block + 36 + 2 * i, kWriterVersion[i]);
  std::memcpy(block + 46, kWriterText, sizeof kWriterText);
  uint8_t* table = block + kWrittenPartTable;
  StoreU32(table, count);
  for (uint32_t i = 0; i < count; ++i) {
    table[4 + 5 * i] = m_parts[i].kind;
    StoreU32(table + 5 + 5 * i, m_parts[i].size);
    // The reserved values follow the whole run of 5-byte entries, in the layout that
    // bReadPartTable expects.
    StoreU64(table + 4 + 5 * size_t{count} + 8 * i, m_reserved[i]);
  }
  uint32_t written = 0;
  if (!bWriteAt(position, bytes.data(), static_cast<uint32_t>(bytes.size()), &written) ||
      written != bytes.size()) {
    if (CXError* error = pReportError(kErrorLevelWarning))
      error->PrependResourceError(VmModuleInfo(), kMsgWriteFailed, pszShownPath());
    return false;
  }
  // Only after a successful write do the members describe the new block, as if it had just been
  // read; a failed write leaves the old positions in place.
  m_formatWord = 1;
  m_afterFormat = position + 4;
  m_blockPosition = m_afterFormat;
  m_fixedLength = 53 + 13 * count;
  m_headerMajor = static_cast<uint16_t>(m_highestAccepted >> 16);
  m_headerMinor = static_cast<uint16_t>(m_highestAccepted);
  m_partTablePosition = m_blockPosition + kWrittenPartTable;
  m_namesPosition = 0;
  m_versionCount = 1;
  std::copy(std::begin(kWriterVersion), std::end(kWriterVersion), m_writerVersion);
  std::copy(std::begin(kWriterText), std::end(kWriterText), m_writerText);
  // The parts are still to be written: their entries read as all ones.
  std::fill(m_parts.begin(), m_parts.end(), SElementPart{0xFF, 0xFFFFFFFFu});
  std::fill(m_reserved.begin(), m_reserved.end(), ~uint64_t{0});
  m_names.clear();
  // This moves to the byte after the table, the same place that nPartPosition gives for part 0.
  position += static_cast<int64_t>(bytes.size());
  return true;
}
