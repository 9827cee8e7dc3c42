#pragma once
// Little-endian output and bounded input of the binary form: every read is
// checked against the bytes that are really there, and a read past the end
// marks the cursor failed instead of reading on.
#include <cstdint>
#include <string>
#include <vector>

class CByteOutput {
 public:
  void Put8(uint8_t v) { m_bytes.push_back(v); }
  void Put16(uint16_t v);
  void Put32(uint32_t v);
  void Put64(uint64_t v);
  void PutBytes(const void* p, size_t n);
  void PutTag(const char* pszTag) { PutBytes(pszTag, 4); }
  // A name: the UTF-8 string record, or one zero byte for an empty name.
  void PutName(const std::u16string& name);
  // A 32-bit placeholder, later set to the bytes written after it.
  size_t nBeginLength();
  void EndLength(size_t nAt);
  // A 32-bit placeholder, later set to the bytes from it on (itself counted).
  size_t nBeginBlock() { return nBeginLength(); }
  void EndBlock(size_t nAt);
  std::vector<uint8_t>& Bytes() { return m_bytes; }

 private:
  std::vector<uint8_t> m_bytes;
};

class CByteInput {
 public:
  CByteInput(const uint8_t* p, uint32_t n) : m_p(p), m_nEnd(n) {}
  uint8_t Get8();
  uint16_t Get16();
  uint32_t Get32();
  uint64_t Get64();
  // The next n bytes (null and failed when fewer remain).
  const uint8_t* pTake(uint32_t n);
  bool bTag(const char* pszTag);       // consumes the tag when it is there
  bool bPeekTag(const char* pszTag) const;
  bool bName(std::u16string* pOut);    // string record or single zero byte
  bool bName1252(std::u16string* pOut);  // code page 1252 text and its zero byte (older form)
  bool bFailed() const { return m_bFailed; }
  void Fail() { m_bFailed = true; }
  uint32_t nPosition() const { return m_nPos; }
  uint32_t nRemaining() const { return m_nEnd - m_nPos; }
  bool bSeek(uint32_t nPos);
  // A sub-range of n bytes from the cursor, the cursor moved past it.
  CByteInput Sub(uint32_t n);

 private:
  const uint8_t* m_p;
  uint32_t m_nEnd;
  uint32_t m_nPos = 0;
  bool m_bFailed = false;
};
