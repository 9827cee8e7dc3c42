/*
 * Holds a text memo in memory as a fixed header and a run of bytes, and moves it to and from a
 * chain of blocks in a memo file or a flat stream. The first block carries the header and the
 * start of the text, later blocks only text, each sized to a power of two. Read replaces the whole
 * content and Write stores it as a new chain; both settle the position that the header-only calls
 * need afterwards.
 */
#include "database/records/TextMemo.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "common/binarystream/BinaryStream.h"
#include "database/component/DatabaseModule.h"
#include "database/foundation/EngineError.h"

namespace {

// Offsets of the header's fields: a 4-byte counter, a kind byte, an 8-byte reference, a 2-byte
// word and a 4-byte length. They are packed without padding and are part of the stored form, so
// moving one makes stored memos unreadable.
constexpr uint32_t kCounterAt = 0;
constexpr uint32_t kKindAt = 4;
constexpr uint32_t kReferenceAt = 5;
constexpr uint32_t kWordAt = 13;
constexpr uint32_t kLengthAt = 15;
constexpr uint32_t kSmallestClass = 7;
constexpr uint32_t kLargestClass = 20;
// The tags of a text memo's stream form.
constexpr uint8_t kStreamTag = 6;
constexpr uint8_t kStreamTagEnd = 35;
constexpr uint32_t kLargestText = 1u << 30;

// The smallest class 2^k (7 to 20) that holds n bytes; 20 for more.
uint32_t SizeClassOf(uint64_t n) noexcept {
  // 128 bytes give class 7 and 129 give class 8. Past 2^20 the result no longer holds n, so
  // callers must limit their piece to the block's room.
  for (uint32_t k = kSmallestClass; k < kLargestClass; ++k)
    if (n <= (uint64_t(1) << k)) return k;
  return kLargestClass;
}

}  // namespace

CTextMemo::CTextMemo(IMemoBlockFile* file) noexcept : m_file(file) {
  m_header[kKindAt] = kTextMemoKind;
  SetReference(-1);
}

uint32_t CTextMemo::Release() noexcept {
  if (--m_uses) return m_uses;
  delete this;
  // The object is gone here, so the count can no longer be read from it.
  return 0;
}

// Numbers are stored lowest byte first, whatever the machine's own order: 0x0102 in 2 bytes
// becomes 02 01. Going byte by byte also suits fields at odd offsets such as 5 and 13.
void CTextMemo::PutNumber(uint32_t offset, uint64_t value, uint32_t width) noexcept {
  for (uint32_t i = 0; i < width; ++i) m_header[offset + i] = uint8_t(value >> (8 * i));
}

uint64_t CTextMemo::GetNumber(uint32_t offset, uint32_t width) const noexcept {
  uint64_t value = 0;
  for (uint32_t i = width; i-- > 0;) value = value << 8 | m_header[offset + i];
  return value;
}

uint32_t CTextMemo::nGetCounter() const noexcept { return uint32_t(GetNumber(kCounterAt, 4)); }
int64_t CTextMemo::llGetReference() const noexcept { return int64_t(GetNumber(kReferenceAt, 8)); }
void CTextMemo::SetReference(int64_t reference) noexcept { PutNumber(kReferenceAt, uint64_t(reference), 8); }
uint16_t CTextMemo::nGetWord() const noexcept { return uint16_t(GetNumber(kWordAt, 2)); }
void CTextMemo::SetWord(uint16_t word) noexcept { PutNumber(kWordAt, word, 2); }

void CTextMemo::ClearHeader() noexcept {
  std::memset(m_header, 0, kHeaderSize);
  m_header[kKindAt] = kTextMemoKind;
  SetReference(-1);
}

uint32_t CTextMemo::nValueLength() const noexcept {
  const uint32_t stored = uint32_t(GetNumber(kLengthAt, 4));
  // A length of 0, as in a cleared header, falls back to the bytes held.
  return stored ? stored : uint32_t(m_text.size());
}

void CTextMemo::SetText(const uint8_t* bytes, uint32_t n) {
  m_text.assign(bytes, bytes + n);
  m_modified = true;
}

const uint8_t* CTextMemo::pGetData(uint32_t* length) const noexcept {
  *length = uint32_t(m_text.size());
  return m_text.empty() ? nullptr : m_text.data();
}

bool CTextMemo::bAssign(const IRecordMemo& other, bool deep) noexcept {
  // The cast is unchecked: the other memo must be a CTextMemo too.
  const auto& memo = static_cast<const CTextMemo&>(other);
  try {
    // The only step that can run out of memory comes first, so a failure leaves this memo as it
    // was. A shallow copy takes header, position and file but no text.
    m_text = deep ? memo.m_text : std::vector<uint8_t>();
  } catch (const std::bad_alloc&) {
    return false;
  }
  m_file = memo.m_file;
  m_position = memo.m_position;
  m_modified = memo.m_modified;
  std::memcpy(m_header, memo.m_header, kHeaderSize);
  return true;
}

IRecordMemo* CTextMemo::pClone(bool deep) const noexcept {
  auto* clone = new (std::nothrow) CTextMemo(m_file);
  if (clone && !clone->bAssign(*this, deep)) {
    clone->Release();
    return nullptr;
  }
  return clone;
}

bool CTextMemo::bWriteToStream(CBinaryStream& stream) const noexcept {
  // The order is tag, position, text length, text, header and end tag; pReadFromStream must follow
  // it exactly. The chain stops at the first write that fails.
  return stream.WriteByte(kStreamTag) && stream.WriteInt64(uint64_t(m_position)) &&
         stream.WriteInt32(uint32_t(m_text.size())) && stream.WriteBytes(m_text.data(), uint32_t(m_text.size())) &&
         stream.WriteBytes(m_header, kHeaderSize) && stream.WriteByte(kStreamTagEnd);
}

CTextMemo* CTextMemo::pReadFromStream(CBinaryStream& stream, IMemoBlockFile* file) noexcept {
  if (stream.nRemaining() < 1 + 8 + 4 || stream.ReadByte() != kStreamTag) return nullptr;
  const int64_t position = int64_t(stream.ReadInt64());
  const uint32_t length = stream.ReadInt32();
  // The length is checked against what is left in the stream before any memory is taken for it,
  // with room for the header and the end tag. The sum is made in 64 bits so that it cannot wrap.
  if (length > kLargestText || uint64_t(length) + kHeaderSize + 1 > stream.nRemaining()) return nullptr;
  auto* memo = new (std::nothrow) CTextMemo(file);
  if (!memo) return nullptr;
  bool ok = false;
  try {
    memo->m_text.resize(length);
    ok = stream.ReadBytes(memo->m_text.data(), length) && stream.ReadBytes(memo->m_header, kHeaderSize) &&
         stream.ReadByte() == kStreamTagEnd;
  } catch (const std::bad_alloc&) {
    // The method is noexcept, so running out of memory has to be turned into a failed read here.
    ok = false;
  }
  if (!ok) {
    memo->Release();
    return nullptr;
  }
  memo->m_position = position;
  return memo;
}

uint32_t CTextMemo::nFirstSizeClass(uint32_t length) noexcept {
  return SizeClassOf(uint64_t(length) + kHeaderSize + kBlockPrefix);
}

bool CTextMemo::ReadFirstBlock(int64_t position, int64_t* next) {
  std::vector<uint8_t> bytes;
  if (!m_file->bReadChain(position, &bytes, next)) return false;
  // The size is tested before the kind byte is looked at. A block of another kind, or one shorter
  // than the header, leaves header and text untouched.
  if (bytes.size() > 4 && bytes[kKindAt] == kTextMemoKind && bytes.size() >= kHeaderSize) {
    std::memcpy(m_header, bytes.data(), kHeaderSize);
    m_text.insert(m_text.end(), bytes.begin() + kHeaderSize, bytes.end());
    return true;
  }
  return false;
}

bool CTextMemo::Read(int64_t position) {
  m_position = position;
  m_text.clear();
  ClearHeader();
  // A position outside the file is no error: the memo becomes empty and unmodified, with position
  // -1.
  if (!m_file || position < 0 || position >= m_file->nGetSize()) {
    m_position = -1;
    m_modified = false;
    return true;
  }
  int64_t next = -1;
  const bool first = ReadFirstBlock(position, &next);
  while (next != -1) {
    // A refused first block raises an error only when further blocks follow it; otherwise the memo
    // just stays empty.
    if (!first) throw _CXErrorModule7(kErrBrokenMemoChain, m_file->Name().c_str());
    std::vector<uint8_t> bytes;
    const int64_t at = next;
    if (!m_file->bReadChain(at, &bytes, &next) || bytes.empty()) {
      // A later block that cannot be read drops the text gathered so far, so that a partial text
      // never passes for the whole memo.
      m_text.clear();
      ClearHeader();
      break;
    }
    m_text.insert(m_text.end(), bytes.begin(), bytes.end());
  }
  m_modified = false;
  return true;
}

bool CTextMemo::WriteFirstBlock(bool* wholeText) {
  const uint32_t length = uint32_t(m_text.size());
  const uint32_t sizeClass = nFirstSizeClass(length);
  // The room is the block size less header and prefix. A text of 2,000,000 bytes gets class 20, so
  // its first block takes 1,048,576 bytes less those two, and wholeText becomes false.
  const uint32_t part = std::min<uint32_t>(length, (1u << sizeClass) - kHeaderSize - kBlockPrefix);
  *wholeText = part == length;
  std::vector<uint8_t> block(m_header, m_header + kHeaderSize);
  block.insert(block.end(), m_text.begin(), m_text.begin() + part);
  m_position = m_file->nWriteChain(block.data(), uint32_t(block.size()), sizeClass, true, *wholeText);
  return m_position >= 0;
}

bool CTextMemo::Write() {
  const uint32_t length = uint32_t(m_text.size());
  // Length and counter must be in the header before WriteFirstBlock copies it into the block.
  PutNumber(kLengthAt, length, 4);
  if (length == 0 || !m_file) {
    m_position = -1;
    m_modified = false;
    return length == 0;
  }
  PutNumber(kCounterAt, nGetCounter() + 1, 4);
  bool whole = false;
  if (!WriteFirstBlock(&whole)) return false;
  // This has to be the same sum as in WriteFirstBlock; a difference would leave a gap in the text
  // or store a part twice.
  uint32_t done = std::min<uint32_t>(length, (1u << nFirstSizeClass(length)) - kHeaderSize - kBlockPrefix);
  while (done < length) {
    const uint32_t remaining = length - done;
    // Later blocks have no header, so only the prefix is added. Long rests fill blocks of class
    // 20, and the last piece gets the smallest class that holds it and is flagged as the end of
    // the chain.
    const uint32_t sizeClass = SizeClassOf(uint64_t(remaining) + kBlockPrefix);
    const uint32_t piece = std::min<uint32_t>(remaining, (1u << sizeClass) - kBlockPrefix);
    if (m_file->nWriteChain(m_text.data() + done, piece, sizeClass, false, done + piece == length) < 0) return false;
    done += piece;
  }
  // The mark is cleared only once the last block is written; a failed write leaves it as it was.
  m_modified = false;
  return true;
}

bool CTextMemo::bWriteHeader() {
  // Rewrites the header in place, just behind the block's prefix, without touching the text. It
  // needs the position left by an earlier Read or Write.
  return m_file && m_position >= 0 && m_file->bWriteAt(m_position + kBlockPrefix, m_header, kHeaderSize);
}

bool CTextMemo::bReadHeader() {
  // Only the header is refreshed; the text in memory stays as it is.
  return m_file && m_position >= 0 && m_file->bReadAt(m_position + kBlockPrefix, m_header, kHeaderSize);
}
