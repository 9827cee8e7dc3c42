#include "database/clientserver/frames/FrameHeader.h"

#include "database/foundation/Checksum.h"

uint32_t nHeaderCheckWord(const uint8_t* header) noexcept { return nChecksum32(header, 11) ^ kHeaderConstant; }

uint32_t nPayloadCheckWord(const uint8_t* payload, uint32_t n) noexcept {
  return nChecksum32(payload, n) ^ kPayloadConstant;
}

void WriteFrameHeader(uint8_t* frame, uint16_t code, uint32_t total, uint8_t slot, uint32_t target) noexcept {
  PutU16(frame, code);
  PutU32(frame + 2, total);
  frame[6] = slot;
  PutU32(frame + 7, target);
  PutU32(frame + 11, nHeaderCheckWord(frame));
}

void SetFrameTotal(uint8_t* frame, uint32_t total) noexcept {
  PutU32(frame + 2, total);
  PutU32(frame + 11, nHeaderCheckWord(frame));
}

void SetPayloadCheckWord(uint8_t* frame, uint32_t total) noexcept {
  PutU32(frame + 15, nPayloadCheckWord(frame + kFrameHeaderSize, total - kFrameHeaderSize));
}

SFrameHeader ReadFrameHeader(const uint8_t* header) noexcept {
  SFrameHeader h;
  h.code = GetU16(header);
  h.total = GetU32(header + 2);
  h.slot = header[6];
  h.target = GetU32(header + 7);
  h.headerCheck = GetU32(header + 11);
  h.payloadCheck = GetU32(header + 15);
  return h;
}

bool bHeaderCheckMatches(const uint8_t* header) noexcept { return GetU32(header + 11) == nHeaderCheckWord(header); }

bool bIsServerMessageCode(uint16_t code) noexcept { return code <= 14 || (code >= 1000 && code <= 1018); }
