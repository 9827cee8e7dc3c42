#pragma once
// The 19-byte header of every frame on a server connection (little-endian):
//   0  u16 frame code: the request code; 0xFFFF an answer; 0..14 and
//          1000..1018 a message of the server; 0xFFFE the end of its frames
//   2  u32 total length, header included
//   6  u8  pending-request slot (1..255; 0 for a one-way notice)
//   7  u32 target id
//  11  u32 header check word: checksum of bytes 0..10 XOR kHeaderConstant
//  15  u32 payload check word: checksum of the plain payload XOR kPayloadConstant
#include <cstdint>

inline constexpr uint32_t kFrameHeaderSize = 19;
inline constexpr uint16_t kAnswerCode = 0xFFFF;
inline constexpr uint16_t kEndOfFramesCode = 0xFFFE;
// The fixed words the check words are combined with; the server uses the
// same ones.
inline constexpr uint32_t kHeaderConstant = 0x5AC3E17Bu;
inline constexpr uint32_t kPayloadConstant = 0x3D9F0C62u;

struct SFrameHeader {
  uint16_t code = 0;
  uint32_t total = 0;
  uint8_t slot = 0;
  uint32_t target = 0;
  uint32_t headerCheck = 0;
  uint32_t payloadCheck = 0;
};

uint32_t nHeaderCheckWord(const uint8_t* header) noexcept;
uint32_t nPayloadCheckWord(const uint8_t* payload, uint32_t n) noexcept;
// Writes bytes 0..14 (the header check word included).
void WriteFrameHeader(uint8_t* frame, uint16_t code, uint32_t total, uint8_t slot, uint32_t target) noexcept;
// Rewrites the total and the header check word of a written header.
void SetFrameTotal(uint8_t* frame, uint32_t total) noexcept;
void SetPayloadCheckWord(uint8_t* frame, uint32_t total) noexcept;
SFrameHeader ReadFrameHeader(const uint8_t* header) noexcept;
bool bHeaderCheckMatches(const uint8_t* header) noexcept;
// The codes a server may send: answers, its messages and the end mark.
bool bIsServerMessageCode(uint16_t code) noexcept;

// Little-endian fields at an address.
inline void PutU16(uint8_t* p, uint16_t v) noexcept {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
inline void PutU32(uint8_t* p, uint32_t v) noexcept {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
inline uint16_t GetU16(const uint8_t* p) noexcept { return uint16_t(p[0] | p[1] << 8); }
inline uint32_t GetU32(const uint8_t* p) noexcept {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
