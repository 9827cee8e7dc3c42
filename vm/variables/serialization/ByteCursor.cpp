#include "vm/variables/serialization/ByteCursor.h"

#include <cstring>

#include "common/binarystream/BinaryStream.h"
#include "common/bytebuffer/LittleEndian.h"
#include "common/text/CodePages.h"
#include "common/text/Utf8.h"

void CByteOutput::Put16(uint16_t v) {
  uint8_t b[2];
  StoreU16(b, v);
  PutBytes(b, 2);
}

void CByteOutput::Put32(uint32_t v) {
  uint8_t b[4];
  StoreU32(b, v);
  PutBytes(b, 4);
}

void CByteOutput::Put64(uint64_t v) {
  uint8_t b[8];
  StoreU64(b, v);
  PutBytes(b, 8);
}

void CByteOutput::PutBytes(const void* p, size_t n) {
  const auto* pBytes = static_cast<const uint8_t*>(p);
  m_bytes.insert(m_bytes.end(), pBytes, pBytes + n);
}

void CByteOutput::PutName(const std::u16string& name) {
  if (name.empty()) return Put8(0);
  const std::string utf8 = Utf16ToUtf8(name);
  Put32(kStringRecordTag);
  Put32(uint32_t(utf8.size() + kStringRecordOverhead));
  PutBytes(utf8.data(), utf8.size());
  Put8(0);
  Put32(kStringRecordEndTag);
}

size_t CByteOutput::nBeginLength() {
  const size_t nAt = m_bytes.size();
  Put32(0);
  return nAt;
}

void CByteOutput::EndLength(size_t nAt) { StoreU32(m_bytes.data() + nAt, uint32_t(m_bytes.size() - nAt - 4)); }

void CByteOutput::EndBlock(size_t nAt) { StoreU32(m_bytes.data() + nAt, uint32_t(m_bytes.size() - nAt)); }

const uint8_t* CByteInput::pTake(uint32_t n) {
  if (m_bFailed || n > nRemaining()) {
    m_bFailed = true;
    return nullptr;
  }
  const uint8_t* p = m_p + m_nPos;
  m_nPos += n;
  return p;
}

uint8_t CByteInput::Get8() {
  const uint8_t* p = pTake(1);
  return p ? *p : 0;
}

uint16_t CByteInput::Get16() {
  const uint8_t* p = pTake(2);
  return p ? LoadU16(p) : 0;
}

uint32_t CByteInput::Get32() {
  const uint8_t* p = pTake(4);
  return p ? LoadU32(p) : 0;
}

uint64_t CByteInput::Get64() {
  const uint8_t* p = pTake(8);
  return p ? LoadU64(p) : 0;
}

bool CByteInput::bPeekTag(const char* pszTag) const {
  return !m_bFailed && nRemaining() >= 4 && std::memcmp(m_p + m_nPos, pszTag, 4) == 0;
}

bool CByteInput::bTag(const char* pszTag) {
  if (!bPeekTag(pszTag)) return false;
  m_nPos += 4;
  return true;
}

bool CByteInput::bName(std::u16string* pOut) {
  pOut->clear();
  if (m_bFailed || nRemaining() == 0) return (m_bFailed = true, false);
  if (m_p[m_nPos] == 0) return (++m_nPos, true);
  if (Get32() != kStringRecordTag) return (m_bFailed = true, false);
  const uint32_t nLength = Get32();
  if (nLength < kStringRecordOverhead) return (m_bFailed = true, false);
  const uint8_t* pText = pTake(nLength - kStringRecordOverhead);
  if (!pText || Get8() != 0 || Get32() != kStringRecordEndTag) return (m_bFailed = true, false);
  *pOut = Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(pText), nLength - kStringRecordOverhead));
  return true;
}

bool CByteInput::bName1252(std::u16string* pOut) {
  pOut->clear();
  for (uint8_t byte = Get8(); !m_bFailed && byte != 0; byte = Get8()) *pOut += nAnsi1252ToWideChar(byte);
  return !m_bFailed;
}

bool CByteInput::bSeek(uint32_t nPos) {
  if (m_bFailed || nPos > m_nEnd) return (m_bFailed = true, false);
  m_nPos = nPos;
  return true;
}

CByteInput CByteInput::Sub(uint32_t n) {
  const uint8_t* p = pTake(n);
  CByteInput sub(p ? p : m_p, p ? n : 0);
  if (!p) sub.Fail();
  return sub;
}
