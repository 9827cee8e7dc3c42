/*
 * Builds and parses a block of length-prefixed parameters in one stream, and encodes typed values
 * into any stream. A writer opens a parameter, writes its lead byte and content, and ends or
 * cancels it; the block's count is stored last. Loading runs the other way: the bytes are copied
 * in, header and count are read, and an index of offsets is built through which parameters are
 * then sought. The value writer and reader mirror each other case by case, so a change to one
 * encoding needs the same change on the other side.
 */
#include "database/serverdata/calls/CallBuffer.h"

#include <cstring>
#include <new>

#include "common/text/CodePages.h"
#include "common/values/CTypedValue.h"
#include "common/values/NumericLink.h"
#include "common/values/TypedValueRecord.h"

namespace {

constexpr uint32_t kIndexGrowth = 30;
constexpr uint8_t kArrayMark = 15;
// The tagged record's prefix before the data: tag, size, header length, type.
constexpr size_t kRecordPrefix = 10;

enum : uint16_t {
  kTypeText20 = 20,
  kWordDateText = 24,
  kWordTimeText = 25,
  kWordChar = 17,
};

bool bIsEightBitText(uint8_t low) { return low == kTypeText20 || low == kWordDateText || low == kWordTimeText; }

// The value's stored bytes, as the common record holds them.
bool bStoredBytes(const CTypedValue& value, std::vector<uint8_t>* bytes) {
  std::vector<uint8_t> record;
  // A record of exactly the prefix length is valid and yields no bytes; only a shorter one is
  // refused.
  if (!bWriteTypedValueRecord(value, &record) || record.size() < kRecordPrefix) return false;
  bytes->assign(record.begin() + kRecordPrefix, record.end());
  return true;
}

// The wide text of a value in code page 1252, '?' for what it lacks.
std::vector<uint8_t> AnsiTextOf(const CTypedValue& value) {
  std::vector<uint8_t> out;
  const char16_t* text = nullptr;
  if (const_cast<CTypedValue&>(value).nGetTextW(&text) != 0 || !text) return out;
  for (; *text; ++text) {
    // The preset '?' stays in place when the conversion finds no 1252 byte for the character.
    uint8_t b = '?';
    bWideCharTo1252(*text, &b);
    out.push_back(b);
  }
  return out;
}

bool bWriteCounted(CBinaryStream& stream, const std::vector<uint8_t>& bytes) {
  return stream.WriteInt32(uint32_t(bytes.size())) && stream.WriteBytes(bytes.data(), uint32_t(bytes.size()));
}

}  // namespace

CCallBuffer::CCallBuffer(uint32_t initialSize) : m_stream(new CBinaryStream(4096)) {
  // The initial size is room only: a fresh buffer holds no bytes.
  m_stream->Init(0, 0, initialSize, 4096, nullptr);
  m_stream->Clear();
  m_index.reserve(kIndexGrowth);
}

CCallBuffer::~CCallBuffer() { m_stream->Release(); }

// Stores the count at byte 8, after the two header words, where LoadAnswer expects it. The header
// and count room must therefore be in the stream before the first parameter, or this overwrites
// parameter data. The cursor goes back to the end so that later writes append.
int32_t CCallBuffer::StartAnswer() {
  const uint32_t end = m_stream->nSize();
  m_stream->bSetPosition(m_countPosition);
  m_stream->WriteInt32(m_count);
  m_stream->bSetPosition(end);
  return 1;
}

int32_t CCallBuffer::ReadHeader() {
  m_answerWords[0] = m_stream->ReadInt32();
  m_answerWords[1] = m_stream->ReadInt32();
  return 1;
}

int32_t CCallBuffer::LoadAnswer(const uint8_t* bytes, uint32_t n) {
  // The old entries hold pointers into the stream's buffer, so they go before the stream is
  // refilled.
  ClearIndex();
  m_answerWords[0] = m_answerWords[1] = 0;
  m_stream->Clear();
  if (!m_stream->WriteBytes(bytes, n)) return 0;
  m_stream->nRewind();
  ReadHeader();
  if (m_stream->nRemaining() < 4) return 0;
  return IndexParameters(m_stream->ReadInt32()) ? 1 : 0;
}

void CCallBuffer::BeginParameter() {
  m_parameterStart = m_stream->nPosition();
  m_parameterOpen = true;
  m_stream->WriteInt32(0);
}

// Back-patches the placeholder with the bytes written since, without the length word itself: a
// parameter opened at 12 and ended at 21 gets length 21 - 12 - 4 = 5. Returns 0 when none is open;
// parameters cannot nest, since only one start position is kept.
int32_t CCallBuffer::EndParameter() {
  if (!m_parameterOpen) return 0;
  const uint32_t end = m_stream->nPosition();
  m_stream->bSetPosition(m_parameterStart);
  m_stream->WriteInt32(end - m_parameterStart - 4);
  m_stream->bSetPosition(end);
  m_parameterOpen = false;
  ++m_count;
  return 1;
}

int32_t CCallBuffer::CancelParameter() {
  if (!m_parameterOpen) return 0;
  m_stream->bSetPosition(m_parameterStart);
  // Cutting the stream also removes the length placeholder, so a cancelled parameter leaves no
  // trace and is not counted.
  m_stream->SetSize(m_parameterStart);
  m_parameterOpen = false;
  return 1;
}

bool CCallBuffer::ReadParameterEntry() {
  // Four bytes of length and one lead byte are the least a parameter can take, which is also why a
  // zero length is refused below.
  if (m_stream->nRemaining() < 5) return false;
  const uint32_t length = m_stream->ReadInt32();
  if (length == 0 || length > m_stream->nRemaining()) return false;
  SParameterEntry entry;
  entry.offset = m_stream->nPosition();
  entry.leadByte = m_stream->ReadByte();
  entry.length = length;
  // Points into the stream's own buffer, so it holds only while that buffer is neither moved nor
  // rewritten; the offset does not have this limit.
  entry.content = m_stream->pData() + entry.offset + 1;
  m_index.push_back(entry);
  // The length counts from the lead byte: with the length word at 12 and length 5, the lead byte
  // is at 16 and the next parameter starts at 21.
  return m_stream->bSetPosition(entry.offset + length);
}

bool CCallBuffer::IndexParameters(uint32_t count) {
  // Each parameter takes at least five bytes, so a count the bytes cannot
  // hold is refused before anything is reserved for it.
  if (count > m_stream->nRemaining() / 5) return false;
  m_index.reserve(count);
  for (uint32_t i = 0; i < count; ++i)
    if (!ReadParameterEntry()) return false;
  return true;
}

CBinaryStream* CCallBuffer::pSeekParameter(uint32_t n, bool onLeadByte) {
  if (n >= m_index.size()) return nullptr;
  m_stream->bSetPosition(m_index[n].offset + (onLeadByte ? 0 : 1));
  return m_stream;
}

// Writes the type word, then in most cases a u32 byte count and the content. Numerics have a fixed
// size and carry no count. A failure can leave part of the value in the stream, so a caller inside
// a parameter can cancel it to drop the remains.
bool CCallBuffer::WriteValue(CBinaryStream& stream, const CTypedValue& value, uint32_t options) {
  const uint16_t word = value.nType();
  const uint16_t flags = word & kTypeMarkerBits;
  const uint8_t low = value.nLowType();
  switch (low) {
    case kTypeEnumeration: case kTypeCombination: case 108: case 109:
      return false;  // objects and callbacks do not travel in messages
    case kTypeNumeric: {
      uint8_t stored[kNumericStoredSize] = {};
      value.nCopyContent(stored);
      return stream.WriteInt16(word) && stream.WriteBytes(stored, sizeof stored);
    }
    case kTypeAnsiDateText: case kTypeAnsiTimeText: {
      std::vector<uint8_t> bytes;
      // The type number changes but the marker bits are carried over into the new word.
      const uint16_t mapped = (low == kTypeAnsiDateText ? kWordDateText : kWordTimeText) | flags;
      return bStoredBytes(value, &bytes) && stream.WriteInt16(mapped) && bWriteCounted(stream, bytes);
    }
    case kTypeWideChar:
      // Without option bit 1 a wide character is narrowed to type 17 with a count of 1; with it,
      // the value falls through to the general form below.
      if (!(options & 2)) {
        uint8_t b = '?';
        bWideCharTo1252(char16_t(value.pData()[0] | value.pData()[1] << 8), &b);
        return stream.WriteInt16(kWordChar | flags) && stream.WriteInt32(1) && stream.WriteByte(b);
      }
      break;
    default:
      // A string with marker bits travels as 1252 text instead of its stored bytes. ReadValue
      // tests the same condition on the word to choose its decoding.
      if (bIsEightBitText(low) || ((low == kTypeString || low == kTypeOwnWideText) && flags))
        return stream.WriteInt16(word) && bWriteCounted(stream, AnsiTextOf(value));
      break;
  }
  std::vector<uint8_t> bytes;
  // An empty value has no stored bytes to fetch and goes out as its word and a zero count.
  if (low != kTypeEmpty && !bStoredBytes(value, &bytes)) return false;
  if (!stream.WriteInt16(word) || !bWriteCounted(stream, bytes)) return false;
  // The whole word is compared, so a string with marker bits gets no flag word. Reader and writer
  // must agree on option bit 0, or these four bytes are taken for the start of the next item.
  if ((options & 1) && (word == kTypeString || word == kTypeAnsiString)) {
    uint32_t flagWord = 0;
    CRefString text;
    if (value.nGetRefString(&text) == 0 && !text.bIsNull()) flagWord = text.nFlags();
    // Written even for a null string, as 0, because the reader expects it whenever the option and
    // type match.
    return stream.WriteInt32(flagWord);
  }
  return true;
}

bool CCallBuffer::ReadValue(CBinaryStream& stream, CTypedValue* value, uint32_t options) {
  value->SetType(kTypeEmpty);
  if (stream.nRemaining() < 2) return false;
  const uint16_t word = stream.ReadInt16();
  const uint16_t flags = word & kTypeMarkerBits;
  uint8_t low = LowType(word);
  if (low == kTypeEnumeration || low == kTypeCombination) return false;
  if (low == kTypeNumeric) {
    uint8_t stored[kNumericStoredSize];
    if (!stream.ReadBytes(stored, sizeof stored)) return false;
    value->nSetFromBytes(stored, sizeof stored, kTypeNumeric);
    return true;
  }
  if (stream.nRemaining() < 4) return false;
  const uint32_t n = stream.ReadInt32();
  if (n > stream.nRemaining()) return false;
  // Reads in place without moving the cursor; the step over n bytes at the end skips the whole
  // content even when the text stops at an earlier zero.
  const uint8_t* bytes = stream.pData() + stream.nPosition();
  if (low == kTypeAnsiDateText) low = kWordDateText;
  if (low == kTypeAnsiTimeText) low = kWordTimeText;
  if (low != kTypeEmpty) {
    if (bIsEightBitText(low) || low == kWordChar || ((low == kTypeString || low == kTypeOwnWideText) && flags)) {
      std::u16string text;
      for (uint32_t i = 0; i < n && bytes[i]; ++i) text.push_back(nAnsi1252ToWideChar(bytes[i]));
      value->SetType(low);
      value->nSetTextWCpZ(kCodePage1252, text.c_str());
    } else {
      value->nSetFromBytes(bytes, n, low);
    }
    // The marker bits are set after the content, so the value ends up with exactly those of the
    // word read.
    value->ClearMarkerBits();
    value->SetMarkerBits(flags);
  }
  stream.bSetPosition(stream.nPosition() + n);
  if ((options & 1) && (word == kTypeString || word == kTypeAnsiString)) {
    if (stream.nRemaining() < 4) return false;
    const uint32_t flagWord = stream.ReadInt32();
    CRefString text;
    if (value->nGetRefString(&text) == 0 && !text.bIsNull()) text.SetFlags(flagWord);
  }
  return true;
}

bool CCallBuffer::WriteValueArray(CBinaryStream& stream, uint32_t count, const CTypedValue* values,
                                  uint32_t options) {
  bool ok = stream.WriteByte(kArrayMark) && stream.WriteInt32(count);
  for (uint32_t i = 0; ok && i < count; ++i)
    ok = values ? stream.WriteByte(kArrayMark) && WriteValue(stream, values[i], options) : stream.WriteByte(0);
  return ok;
}

bool CCallBuffer::ReadValueArray(CBinaryStream& stream, std::vector<CTypedValue>* values, uint32_t options) {
  values->clear();
  if (stream.nRemaining() < 5) return false;
  stream.ReadByte();
  const uint32_t count = stream.ReadInt32();
  // Each element takes at least one byte.
  if (count > stream.nRemaining()) return false;
  values->resize(count);
  for (CTypedValue& element : *values) {
    if (stream.nRemaining() < 1) return false;
    // A lead byte other than 15 has no value behind it, so the next element starts right after it.
    if (stream.ReadByte() != kArrayMark) {
      element.SetType(kTypeEmpty);
      element.SetMarkerBits(kTypeNullBit);
      continue;
    }
    if (!ReadValue(stream, &element, options)) return false;
  }
  return true;
}
