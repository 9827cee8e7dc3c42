/*
 * Holds one binary memo value and moves it between memory, the memo file, a stream and files on
 * disk. In the memo file a value is two chains: the content runs, which begin with the memo
 * header, and an info chain with the attributes, name and comment, whose address stands in that
 * header. The info chain is therefore written first and read last. A linked value has only the
 * name of a source file; its content is read when first needed, even from const methods, or copied
 * straight into the memo file on writing.
 */
#include "database/localfile/BinaryMemo.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "common/streams/FileStream.h"
#include "common/text/CodePages.h"
#include "database/foundation/Checksum.h"
#include "database/localfile/LocalFileErrors.h"
#include "database/records/MemoFileTransfer.h"
#include "platform/Files.h"

namespace {

// Memo header fields.
constexpr uint32_t kCounterAt = 0;
// The header fields are packed without gaps: a 4-byte counter, the kind byte at 4, the 8-byte
// record number at 5, the 2-byte item at 13, the 4-byte length at 15 and the 8-byte info address
// at 19, ending at 27. Moving one makes stored values unreadable.
constexpr uint32_t kKindAt = 4;
constexpr uint32_t kRecordAt = 5;
constexpr uint32_t kItemAt = 13;
constexpr uint32_t kLengthAt = 15;
constexpr uint32_t kInfoAt = 19;
// Attribute record fields.
constexpr uint32_t kWordAt = 1;
// Byte 0 holds the type code and the word fills bytes 1 to 4; the time takes 4 bytes and each text
// length 2, so the fields end at 13.
constexpr uint32_t kTimeAt = 5;
constexpr uint32_t kNameLengthAt = 9;
constexpr uint32_t kCommentLengthAt = 11;
// Limits on lengths read from a stream, checked before memory is reserved for them.
constexpr uint32_t kLargestContent = 1u << 30;
constexpr uint32_t kLongestText = 1u << 20;
// Thumbnail block: kind, payload length, payload checksum.
constexpr uint32_t kThumbnailPrefix = 9;
// The kind byte of the block: the payload is thumbnail data for the first and a reason as text for
// the second.
constexpr uint8_t kThumbnailsMade = 1;
constexpr uint8_t kThumbnailsRefused = 2;

// Gives one byte for each UTF-16 unit, with '?' for a unit that has no 1252 form, so the byte
// count equals the text's length.
std::vector<uint8_t> To1252(const std::u16string& text) {
  std::vector<uint8_t> bytes(text.size());
  for (size_t i = 0; i < text.size(); ++i)
    if (!bWideCharTo1252(text[i], &bytes[i])) bytes[i] = '?';
  return bytes;
}

std::u16string From1252(const uint8_t* bytes, size_t n) {
  std::u16string text(n, u'\0');
  for (size_t i = 0; i < n; ++i) text[i] = nAnsi1252ToWideChar(bytes[i]);
  return text;
}

// The length counts UTF-16 units, not bytes: "abc" takes 4 + 6 = 10 bytes. bReadText expects the
// same layout.
bool bWriteText(CBinaryStream& stream, const std::u16string& text) {
  if (!stream.WriteInt32(uint32_t(text.size()))) return false;
  for (char16_t unit : text)
    if (!stream.WriteInt16(unit)) return false;
  return true;
}

bool bReadText(CBinaryStream& stream, std::u16string* text) {
  const uint32_t length = stream.ReadInt32();
  // The length is checked against the limit and the bytes left before resizing, so a damaged count
  // can't cause a huge allocation. A length of 5 needs 10 more bytes.
  if (stream.bReadPastEnd() || length > kLongestText || uint64_t(length) * 2 > stream.nRemaining()) return false;
  text->resize(length);
  for (char16_t& unit : *text) unit = char16_t(stream.ReadInt16());
  return true;
}

}  // namespace

CBinaryMemo::CBinaryMemo(CMemoFile* file) noexcept : m_file(file) {
  ResetHeader();
  ResetAttributes();
}

// The object deletes itself with the last use, so it must come from new and must not be touched
// after a result of 0.
uint32_t CBinaryMemo::Release() noexcept {
  if (--m_uses) return m_uses;
  delete this;
  return 0;
}

// Numbers are stored low byte first whatever the machine: the bytes 34 12 read as 0x1234. The
// width is at most 8.
uint64_t CBinaryMemo::GetNumber(const uint8_t* bytes, uint32_t offset, uint32_t width) noexcept {
  uint64_t value = 0;
  for (uint32_t i = width; i-- > 0;) value = value << 8 | bytes[offset + i];
  return value;
}

void CBinaryMemo::PutNumber(uint8_t* bytes, uint32_t offset, uint64_t value, uint32_t width) noexcept {
  for (uint32_t i = 0; i < width; ++i) bytes[offset + i] = uint8_t(value >> (8 * i));
}

// A value of -1 in the record number and the info address means none; 0 would be a valid address
// to the checks in ReadInfoChain.
void CBinaryMemo::ResetHeader() noexcept {
  std::memset(m_header, 0, kHeaderSize);
  m_header[kKindAt] = kBinaryMemoKind;
  PutNumber(m_header, kRecordAt, uint64_t(-1), 8);
  PutNumber(m_header, kInfoAt, uint64_t(-1), 8);
}

void CBinaryMemo::ResetAttributes() noexcept {
  std::memset(m_attributes, 0, kAttributeSize);
  m_attributes[0] = kOtherContent;
  m_name.clear();
  m_comment.clear();
}

uint32_t CBinaryMemo::nGetContentLength() const noexcept { return uint32_t(GetNumber(m_header, kLengthAt, 4)); }
uint32_t CBinaryMemo::nGetAttributeWord() const noexcept { return uint32_t(GetNumber(m_attributes, kWordAt, 4)); }
uint32_t CBinaryMemo::nGetFileTime() const noexcept { return uint32_t(GetNumber(m_attributes, kTimeAt, 4)); }
void CBinaryMemo::SetRecordNumber(int64_t number) noexcept { PutNumber(m_header, kRecordAt, uint64_t(number), 8); }
void CBinaryMemo::SetItemNumber(uint16_t number) noexcept { PutNumber(m_header, kItemAt, number, 2); }
int64_t CBinaryMemo::llGetRecordNumber() const noexcept { return int64_t(GetNumber(m_header, kRecordAt, 8)); }
uint16_t CBinaryMemo::nGetItemNumber() const noexcept { return uint16_t(GetNumber(m_header, kItemAt, 2)); }
int64_t CBinaryMemo::llGetInfoAddress() const noexcept { return int64_t(GetNumber(m_header, kInfoAt, 8)); }

// Counts the reserved capacity of the content, not its length, and leaves out the name, comment
// and thumbnails.
uint32_t CBinaryMemo::nMemorySize() const noexcept { return uint32_t(m_content.capacity() + sizeof *this); }

// The pointer belongs to the memo and holds until the content changes. A linked file that can't be
// read gives null and length 0.
const uint8_t* CBinaryMemo::pGetData(uint32_t* length) const noexcept {
  LoadLinkedContent();
  *length = uint32_t(m_content.size());
  return m_content.empty() ? nullptr : m_content.data();
}

// Drops the link, name, comment and attributes along with the old content, so SetAttributes has to
// come after this call. The bytes must not lie in this memo's own content.
void CBinaryMemo::SetData(const uint8_t* bytes, uint32_t length) {
  m_content.assign(bytes, bytes + length);
  m_linked = false;
  ResetAttributes();
  PutNumber(m_header, kLengthAt, length, 4);
  m_filled = true;
  m_modified = true;
  ForgetThumbnails();
}

void CBinaryMemo::ForgetThumbnails() noexcept {
  m_thumbnails.clear();
  // Lets the next ReadInfoChain that asks for thumbnails read them again.
  m_thumbnailsLoaded = false;
}

void CBinaryMemo::SetAttributes(const std::u16string& name, uint8_t typeCode, uint32_t attributeWord,
                                uint32_t fileTime, const std::u16string& comment) {
  // A linked value renamed keeps the content of the file it was taken from.
  if (name != m_name) LoadLinkedContent();
  m_name = name;
  m_comment = comment.substr(0, kLongestComment);
  m_attributes[0] = typeCode;
  PutNumber(m_attributes, kWordAt, attributeWord, 4);
  PutNumber(m_attributes, kTimeAt, fileTime, 4);
  m_filled = true;
  m_modified = true;
}

// Doesn't load linked content, so the time is the one given with the link until the file is read.
bool CBinaryMemo::bGetDetails(SMemoDetails* out) const {
  *out = SMemoDetails{m_name, m_comment, nGetTypeCode(), nGetAttributeWord(), nGetFileTime()};
  return true;
}

void CBinaryMemo::SetDetails(const SMemoDetails& details) {
  SetAttributes(details.name, details.typeCode, details.attributeWord, details.fileTime, details.comment);
}

bool CBinaryMemo::bLinkFile(const SMemoDetails& details) {
  // The old link is cleared before SetAttributes, which would otherwise read the previous file
  // when the name changes. The new link is set last, and the file isn't opened here.
  m_linked = false;
  m_content.clear();
  PutNumber(m_header, kLengthAt, 0, 4);
  ForgetThumbnails();
  SetAttributes(details.name, details.typeCode, details.attributeWord, details.fileTime, details.comment);
  m_linked = true;
  return true;
}

void CBinaryMemo::LoadContent() const {
  if (!m_linked) return;
  // Cleared before reading, so a failed read isn't tried again and the value stays empty.
  m_linked = false;
  // The length and time are those of the file as it was read, 0 when it
  // could not be.
  m_content.clear();
  PutNumber(m_header, kLengthAt, 0, 4);
  PutNumber(m_attributes, kTimeAt, 0, 4);
  uint32_t fileTime = 0;
  try {
    m_content = ReadMemoSourceFile(m_name, &fileTime);
  } catch (const _CXErrorModule7& error) {
    // As when the record is written from the file, only the size limit is
    // an error; a file that went away leaves the value empty.
    if (error.Error().nCode == kErrMemoSourceTooLarge) throw;
    return;
  } catch (...) {
    return;
  }
  PutNumber(m_header, kLengthAt, m_content.size(), 4);
  PutNumber(m_attributes, kTimeAt, fileTime, 4);
}

// For callers that can't throw: every error, the size limit included, ends as empty content.
void CBinaryMemo::LoadLinkedContent() const noexcept {
  try {
    LoadContent();
  } catch (...) {
  }
}

// The other memo must be a CBinaryMemo. A shallow copy leaves out the content but keeps the header
// with its length, and a linked one can still read its file. After false the fields may be a mix
// of both values, so the target should be discarded, as pClone does.
bool CBinaryMemo::bAssign(const IRecordMemo& other, bool deep) noexcept {
  const auto& memo = static_cast<const CBinaryMemo&>(other);
  try {
    m_content = deep ? memo.m_content : std::vector<uint8_t>();
    m_name = memo.m_name;
    m_comment = memo.m_comment;
    m_thumbnails = memo.m_thumbnails;
  } catch (const std::bad_alloc&) {
    return false;
  }
  m_file = memo.m_file;
  m_linked = memo.m_linked;
  m_address = memo.m_address;
  m_modified = memo.m_modified;
  m_filled = memo.m_filled;
  m_thumbnailsLoaded = memo.m_thumbnailsLoaded;
  std::memcpy(m_header, memo.m_header, kHeaderSize);
  std::memcpy(m_attributes, memo.m_attributes, kAttributeSize);
  return true;
}

IRecordMemo* CBinaryMemo::pClone(bool deep) const noexcept {
  auto* clone = new (std::nothrow) CBinaryMemo(m_file);
  if (clone && !clone->bAssign(*this, deep)) {
    clone->Release();
    return nullptr;
  }
  return clone;
}

bool CBinaryMemo::bWriteToStream(CBinaryStream& stream) const noexcept {
  // Must come first: loading sets the content and also the length and time in the header and
  // attributes written below.
  LoadLinkedContent();
  // The order and widths must match pReadFromStream, which reads the fixed trailing fields only to
  // step over them. The chain stops at the first failed write.
  return stream.WriteByte(kStreamTag) && stream.WriteByte(kBinaryMemoKind) &&
         stream.WriteInt32(uint32_t(m_content.size())) &&
         stream.WriteBytes(m_content.data(), uint32_t(m_content.size())) && stream.WriteBytes(m_header, kHeaderSize) &&
         stream.WriteBytes(m_attributes, kAttributeSize) && bWriteText(stream, m_comment) && stream.WriteInt32(0) &&
         stream.WriteInt32(1) && stream.WriteInt32(m_filled ? 1 : 0) && stream.WriteInt32(1) &&
         bWriteText(stream, m_name) && stream.WriteByte(0) && stream.WriteInt32(0);
}

CBinaryMemo* CBinaryMemo::pReadFromStream(CBinaryStream& stream, CMemoFile* file) noexcept {
  // The tag, the item type and the content length take 6 bytes, the least a value can begin with.
  if (stream.nRemaining() < 2 + 4 || stream.ReadByte() != kStreamTag) return nullptr;
  stream.ReadByte();  // the item type
  const uint32_t length = stream.ReadInt32();
  // The sum is made in 64 bits so that it can't wrap, and it is checked before the content is
  // allocated.
  if (length > kLargestContent || uint64_t(length) + kHeaderSize + kAttributeSize > stream.nRemaining()) return nullptr;
  auto* memo = new (std::nothrow) CBinaryMemo(file);
  if (!memo) return nullptr;
  bool ok = false;
  try {
    memo->m_content.resize(length);
    ok = stream.ReadBytes(memo->m_content.data(), length) && stream.ReadBytes(memo->m_header, kHeaderSize) &&
         stream.ReadBytes(memo->m_attributes, kAttributeSize) && bReadText(stream, &memo->m_comment);
    if (ok) {
      stream.ReadInt32();  // external
      stream.ReadInt32();  // loaded
      memo->m_filled = stream.ReadInt32() != 0;
      stream.ReadInt32();
      ok = bReadText(stream, &memo->m_name);
      stream.ReadByte();
      stream.ReadInt32();
      // The single reads above aren't checked one by one; reading past the end is caught here for
      // all of them. On success the caller owns the memo and releases it.
      ok = ok && !stream.bReadPastEnd();
    }
  } catch (const std::bad_alloc&) {
    ok = false;
  }
  if (!ok) {
    memo->Release();
    return nullptr;
  }
  return memo;
}

// The content comes first because it brings the header with the info address. An address outside
// the file gives an empty value and still true.
bool CBinaryMemo::bLoadAt(int64_t address) {
  ReadBinaryMemo(address);
  ReadInfoChain(true);
  return true;
}

// Reads the header and the info chain but no content, so the length is known from the header while
// m_content stays empty. A block of another kind leaves a reset header and address -1.
bool CBinaryMemo::bLoadPartAt(int64_t address, bool thumbnails) {
  m_address = address;
  m_content.clear();
  m_linked = false;
  ResetHeader();
  ForgetThumbnails();
  m_modified = false;
  if (!ReadMemoHeader() || m_header[kKindAt] != kBinaryMemoKind) {
    ResetHeader();
    m_address = -1;
    return false;
  }
  ReadInfoChain(true, thumbnails);
  return true;
}

void CBinaryMemo::ReadBinaryMemo(int64_t address) {
  m_address = address;
  m_content.clear();
  m_linked = false;
  ResetHeader();
  ForgetThumbnails();
  m_modified = false;
  if (!m_file || address < 0 || address >= m_file->nGetSize()) {
    m_address = -1;
    return;
  }
  m_file->BeginValue();
  std::vector<uint8_t> run;
  uint8_t nextClass = 0;
  int64_t next = m_file->llReadMemoRun(run, address, &nextClass);
  // A first run that is too short or of another kind contributes nothing, but the rest of its
  // chain is still walked and checked.
  const bool headed = run.size() >= kHeaderSize && run[kKindAt] == kBinaryMemoKind;
  if (headed) {
    std::memcpy(m_header, run.data(), kHeaderSize);
    m_content.assign(run.begin() + kHeaderSize, run.end());
  }
  while (next != -1) {
    // A next address with size class 0 can't be followed, so the chain counts as broken.
    if (nextClass == 0) m_file->RaiseBrokenBlock();
    next = m_file->llReadMemoRun(run, next, &nextClass);
    // An empty continuation discards the whole value instead of leaving a truncated one.
    if (run.empty()) {
      m_content.clear();
      ResetHeader();
      break;
    }
    if (headed) m_content.insert(m_content.end(), run.begin(), run.end());
  }
}

// Copies the value as stored at m_address, so changes not yet written aren't exported. An empty
// path means the stored name, and only then is the stored time handed to the target file.
void CBinaryMemo::ExportStoredValue(const std::u16string& path) const {
  const bool named = path.empty();
  std::u16string target = path;
  uint32_t storedTime = 0;
  if (named) {
    // The stored name and time are those of the info chain.
    CBinaryMemo* stored = new CBinaryMemo(m_file);
    // A separate memo reads the info chain so that this one keeps its own name and attributes; it
    // is released on both ways out.
    try {
      if (stored->bLoadPartAt(m_address)) {
        target = stored->m_name;
        storedTime = stored->nGetFileTime();
      }
    } catch (...) {
      stored->Release();
      throw;
    }
    stored->Release();
    if (target.empty()) throw _CXErrorModule7(kErrMemoNoStoredName);
  }
  CMemoTargetFile file(target);
  // Without a stored value the target is still created and finished, with no content written.
  if (m_file && m_address >= 0 && m_address < m_file->nGetSize()) CopyContentRuns(file);
  file.Finish(named ? &storedTime : nullptr);
}

// Holds one run at a time in memory, so the size of the value doesn't matter. Unlike
// ReadBinaryMemo, a wrong kind or an empty run raises an error. The caller has checked the file
// and the address.
void CBinaryMemo::CopyContentRuns(CMemoTargetFile& file) const {
  m_file->BeginValue();
  std::vector<uint8_t> run;
  uint8_t nextClass = 0;
  int64_t next = m_file->llReadMemoRun(run, m_address, &nextClass);
  if (run.size() < kHeaderSize || run[kKindAt] != kBinaryMemoKind) m_file->RaiseBrokenBlock();
  file.Write(run.data() + kHeaderSize, uint32_t(run.size() - kHeaderSize));
  while (next != -1) {
    if (nextClass == 0) m_file->RaiseBrokenBlock();
    next = m_file->llReadMemoRun(run, next, &nextClass);
    if (run.empty()) m_file->RaiseBrokenBlock();
    file.Write(run.data(), uint32_t(run.size()));
  }
}

void CBinaryMemo::ReadInfoChain(bool check, bool thumbnails) {
  ResetAttributes();
  const int64_t info = llGetInfoAddress();
  m_filled = true;
  if (info == -1 || !m_file) return;
  // With the check, an info address outside the file is replaced by -1 and the header is rewritten
  // in the memo file at once, so this read also writes.
  if (check && (info < 0 || info >= m_file->nGetSize())) {
    PutNumber(m_header, kInfoAt, uint64_t(-1), 8);
    WriteMemoHeader();
    return;
  }
  m_file->BeginValue();
  std::vector<uint8_t> run;
  uint8_t nextClass = 0;
  // Only the first run is read; WriteInfoChain writes all of it as a single run.
  m_file->llReadMemoRun(run, info, &nextClass);
  if (run.size() < kAttributeSize) m_file->RaiseBrokenBlock();
  std::memcpy(m_attributes, run.data(), kAttributeSize);
  size_t at = kAttributeSize;
  for (std::u16string* text : {&m_name, &m_comment}) {
    const uint32_t length = uint32_t(GetNumber(m_attributes, text == &m_name ? kNameLengthAt : kCommentLengthAt, 2));
    // An empty text has no terminator either. Otherwise the length and one zero byte are stepped
    // over: a name of 5 bytes moves the position by 6.
    if (length == 0) continue;
    if (run.size() - at < size_t(length) + 1) m_file->RaiseBrokenBlock();
    *text = From1252(run.data() + at, length);
    at += length + 1;
  }
  if (thumbnails && !m_thumbnailsLoaded) ReadThumbnailBlock(run, at);
}

void CBinaryMemo::ReadThumbnailBlock(const std::vector<uint8_t>& info, size_t at) {
  m_thumbnails.clear();
  // Set even when no block follows, so a value without thumbnails isn't searched again.
  m_thumbnailsLoaded = true;
  if (at >= info.size()) return;
  if (info.size() - at < kThumbnailPrefix) m_file->RaiseBrokenBlock();
  const uint8_t* block = info.data() + at;
  const uint32_t length = uint32_t(GetNumber(block, 1, 4));
  const uint8_t* payload = block + kThumbnailPrefix;
  // The length is compared with the bytes left before the checksum runs over the payload, which
  // would otherwise read past the run.
  if (info.size() - at - kThumbnailPrefix < length || nChecksum32(payload, length) != GetNumber(block, 5, 4))
    m_file->RaiseBrokenBlock();
  if (block[0] == kThumbnailsMade) {
    m_thumbnails.assign(block, block + 1);
    m_thumbnails.insert(m_thumbnails.end(), payload, payload + length);
  } else if (block[0] == kThumbnailsRefused) {
    // The reason ends at the first zero byte, or with the payload if there is none. It is kept as
    // the kind byte, then UTF-16 low byte first and a zero unit: "No" becomes 02 4E 00 6F 00 00
    // 00.
    const uint8_t* end = static_cast<const uint8_t*>(std::memchr(payload, 0, length));
    const std::u16string reason = From1252(payload, end ? size_t(end - payload) : length);
    m_thumbnails.assign(1, kThumbnailsRefused);
    for (char16_t unit : reason) m_thumbnails.insert(m_thumbnails.end(), {uint8_t(unit), uint8_t(unit >> 8)});
    m_thumbnails.insert(m_thumbnails.end(), {0, 0});
  }
}

// The lengths count 1252 bytes without the terminator, and an empty text adds nothing, as
// ReadInfoChain expects.
int64_t CBinaryMemo::WriteInfoChain() {
  std::vector<uint8_t> info(m_attributes, m_attributes + kAttributeSize);
  const std::vector<uint8_t> name = To1252(m_name);
  const std::vector<uint8_t> comment = To1252(m_comment.substr(0, kLongestComment));
  PutNumber(info.data(), kNameLengthAt, name.size(), 2);
  PutNumber(info.data(), kCommentLengthAt, comment.size(), 2);
  for (const std::vector<uint8_t>* text : {&name, &comment}) {
    if (text->empty()) continue;
    info.insert(info.end(), text->begin(), text->end());
    info.push_back(0);
  }
  std::memcpy(m_attributes, info.data(), kAttributeSize);
  return m_file->llWriteMemoRun(info.data(), uint32_t(info.size()), true, true);
}

// Needs a memo file and n above 0. The reader is called for consecutive pieces in order, whose
// counts add up to n.
int64_t CBinaryMemo::WriteContentRuns(uint32_t n, const std::function<void(uint8_t* into, uint32_t count)>& read) {
  PutNumber(m_header, kCounterAt, GetNumber(m_header, kCounterAt, 4) + 1, 4);
  // The info chain is written before the header is copied into the first run, since its address is
  // part of that header.
  PutNumber(m_header, kInfoAt, uint64_t(WriteInfoChain()), 8);
  // The first run also carries the memo header, so its share of the content is limited by the size
  // class chosen for content and header together.
  const uint32_t first = std::min<uint32_t>(n, (1u << nMemoSizeClass(uint64_t(n) + kHeaderSize)) - 48);
  std::vector<uint8_t> run(m_header, m_header + kHeaderSize);
  run.resize(kHeaderSize + first);
  read(run.data() + kHeaderSize, first);
  m_address = m_file->llWriteMemoRun(run.data(), uint32_t(run.size()), true, first == n);
  for (uint32_t done = first; done < n;) {
    // Each further run takes what fits the class of the remaining bytes; the one that reaches n is
    // marked as the last.
    const uint32_t remaining = n - done;
    const uint32_t chunk = std::min<uint32_t>(remaining, (1u << nMemoSizeClass(remaining)) - kMemoBlockHeader);
    run.resize(chunk);
    read(run.data(), chunk);
    m_file->llWriteMemoRun(run.data(), chunk, false, done + chunk == n);
    done += chunk;
  }
  // Reached only when all runs are written; if a read or write throws, the value still counts as
  // modified.
  m_modified = false;
  return m_address;
}

int64_t CBinaryMemo::WriteBinaryMemo() {
  if (m_linked) return WriteBinaryMemoFromFile();
  const uint32_t n = uint32_t(m_content.size());
  PutNumber(m_header, kLengthAt, n, 4);
  // An empty value has no place in the memo file: the address is -1 and no info chain is written.
  if (n == 0 || !m_file) {
    m_address = -1;
    m_modified = false;
    return -1;
  }
  size_t at = 0;
  return WriteContentRuns(n, [&](uint8_t* into, uint32_t count) {
    std::memcpy(into, m_content.data() + at, count);
    at += count;
  });
}

// Copies the linked file in run by run without holding it whole in memory. The link stays set
// after a successful write.
int64_t CBinaryMemo::WriteBinaryMemoFromFile() {
  m_address = -1;
  CFileStream source;
  const int64_t size = source.bOpen(m_name.c_str(), platform::kFileAccessRead, platform::kFileShareRead,
                                    platform::kOpenExisting, 0, nullptr)
                           ? source.nGetLength()
                           : -1;
  if (size < 0) {
    // The file is gone: the value is empty.
    m_linked = false;
    m_content.clear();
    ResetAttributes();
    PutNumber(m_header, kLengthAt, 0, 4);
    m_modified = false;
    return -1;
  }
  // The header's length field has 4 bytes, so a file of 4294967296 bytes or more is refused.
  if (uint64_t(size) >> 32) throw _CXErrorModule7(kErrMemoSourceTooLarge, m_name.c_str(), int32_t(-1));
  PutNumber(m_attributes, kTimeAt, nMemoSourceFileTime(m_name), 4);
  const uint32_t n = uint32_t(size);
  PutNumber(m_header, kLengthAt, n, 4);
  if (n == 0 || !m_file) {
    m_modified = false;
    return -1;
  }
  int64_t at = 0;
  try {
    return WriteContentRuns(n, [&](uint8_t* into, uint32_t count) {
      uint32_t read = 0;
      // The length is already in the header, so a file that delivers fewer bytes than announced
      // must fail. The system error of the stream, if any, goes along.
      if (!source.bReadAt(at, into, count, &read) || read != count) {
        _CXErrorModule7 error(kErrMemoSourceShort, m_name.c_str(), int32_t(count), int32_t(read));
        if (const CXError* cause = source.pGetError()) error.Error().nSystemError = cause->nSystemError;
        throw error;
      }
      at += count;
    });
  } catch (...) {
    // The first run may already have set the address; resetting it keeps the memo from pointing at
    // an incomplete chain.
    m_address = -1;
    throw;
  }
}

// The memo header lies directly after the block header, which is skipped here and in
// WriteMemoHeader.
bool CBinaryMemo::ReadMemoHeader() {
  return m_file && m_address >= 0 && m_file->bReadAt(m_address + kMemoBlockHeader, m_header, kHeaderSize);
}

bool CBinaryMemo::WriteMemoHeader() {
  return m_file && m_address >= 0 && m_file->bWriteAt(m_address + kMemoBlockHeader, m_header, kHeaderSize);
}

// Works on the stored bytes without loading a value. The info address is read before the content
// chain is freed, because it stands in that chain's first block.
void CBinaryMemo::FreeValue(CMemoFile& file, const SAccessContext& context, int64_t address) {
  uint8_t header[kHeaderSize];
  int64_t info = -1;
  if (address >= 0 && file.bReadAt(address + kMemoBlockHeader, header, kHeaderSize) &&
      header[kKindAt] == kBinaryMemoKind) {
    uint64_t value = 0;
    for (uint32_t i = 8; i-- > 0;) value = value << 8 | header[kInfoAt + i];
    info = int64_t(value);
  }
  file.FreeChain(context, address);
  // Skipped when there is no info chain or when its address equals the value's own, which would
  // free the same chain twice.
  if (info != -1 && info != address) file.FreeChain(context, info);
}
