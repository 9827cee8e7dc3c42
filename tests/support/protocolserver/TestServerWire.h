#pragma once
// The wire forms the protocol test server reads and writes, written here
// from the protocol's formats on their own (little-endian fields, the
// 19-byte frame header with its two check words, messages of counted
// parameters, texts, the serialised error), so that the server and the
// engine's client never share a mistake.
#include <cstdint>
#include <string>
#include <vector>

namespace protocoltest {

using Bytes = std::vector<uint8_t>;

// The protocol's fixed words of the check words.
inline constexpr uint32_t kHeaderWord = 0x5AC3E17Bu;
inline constexpr uint32_t kPayloadWord = 0x3D9F0C62u;
inline constexpr uint32_t kHeaderSize = 19;
inline constexpr uint16_t kAnswer = 0xFFFF;
inline constexpr uint16_t kEndOfFrames = 0xFFFE;

uint32_t Checksum(const uint8_t* bytes, size_t n);
uint16_t Get16(const uint8_t* p);
uint32_t Get32(const uint8_t* p);
void Put16(Bytes& out, uint16_t v);
void Put32(Bytes& out, uint32_t v);
void Put64(Bytes& out, uint64_t v);
void PutBlob(Bytes& out, const Bytes& blob);
// A text field: u32 count with the terminator, then the bytes.
void PutText(Bytes& out, const std::string& text);
// A zero-terminated text.
void PutZ(Bytes& out, const std::string& text);

struct SHeader {
  uint16_t code = 0;
  uint32_t total = 0;
  uint8_t slot = 0;
  uint32_t target = 0;
  uint32_t headerCheck = 0;
  uint32_t payloadCheck = 0;
};
SHeader ParseHeader(const uint8_t* header);
bool bHeaderValid(const uint8_t* header);
// A whole frame: header (both check words over the plain payload) and
// the payload as given.
Bytes MakeFrame(uint16_t code, uint8_t slot, uint32_t target, const Bytes& payload);
// The same with the payload check word computed over another (plain) form.
Bytes MakeFrameOver(uint16_t code, uint8_t slot, uint32_t target, const Bytes& plain, const Bytes& sent);

// A message: u32 count, then per parameter u32 length and its bytes.
class CMessage {
 public:
  CMessage& Add(const Bytes& parameter);
  Bytes Build() const;
  bool bParse(const uint8_t* bytes, size_t n);
  size_t nCount() const { return m_parameters.size(); }
  const Bytes& Parameter(size_t i) const { return m_parameters[i]; }

 private:
  std::vector<Bytes> m_parameters;
};

// Reads fields of a parameter or payload; a short read sets bad.
class CReader {
 public:
  CReader(const uint8_t* bytes, size_t n) : m_bytes(bytes), m_n(n) {}
  explicit CReader(const Bytes& bytes) : CReader(bytes.data(), bytes.size()) {}
  CReader(Bytes&&) = delete;  // a reader outliving its bytes
  uint8_t U8();
  uint32_t U32();
  Bytes Blob();
  std::string Z();
  std::string OptionalZ(bool* present = nullptr);
  std::string Text();
  Bytes Rest();
  bool bBad() const { return m_bad; }
  size_t nLeft() const { return m_n - m_at; }

 private:
  const uint8_t* m_bytes;
  size_t m_n;
  size_t m_at = 0;
  bool m_bad = false;
};

// The serialised error as the server writes it, with the capabilities it
// announced (24: the code position; 22: items 22 to 25).
struct SWireError {
  std::string module, title;
  uint32_t level = 3, code = 0, shownCode = 0, systemCode = 0;
  std::string systemMessage, message, details;
  uint32_t flags = 0;
  std::vector<std::pair<uint32_t, std::string>> textItems;
  std::vector<SWireError> inner;
};
void PutError(Bytes& out, const SWireError& error, bool withPosition);

}  // namespace protocoltest
