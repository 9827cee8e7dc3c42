/*
 * Builds and checks the 9-byte header of a link message and passes its body through the stream's
 * cipher. To send, bEncodeBody yields the bytes and their count, and WriteFrameHeader writes the
 * header; on receipt, nCheckFrameHeader gives the length and bTakeReceivedBody fills the stream.
 * Both directions take their key from LinkKey, so the two peers need the same stored half and
 * mask.
 */
#include "vm/native/debugger/MessageFrame.h"

#include "common/binarystream/BinaryStream.h"

namespace debuglink {

namespace {

constexpr uint32_t kTopBit = 0x80000000u;
// Stored half of the link key; the other half is the header mask.
constexpr uint8_t kStoredKey[16] = {0x6B, 0x21, 0xE4, 0x90, 0x3F, 0xC8, 0x57, 0x0D,
                                    0xA2, 0x7E, 0x19, 0xB5, 0x44, 0xDA, 0x63, 0xF1};

uint32_t Get32(const uint8_t* bytes) noexcept {
  return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

void Put32(uint8_t* bytes, uint32_t value) noexcept {
  for (int i = 0; i < 4; ++i) bytes[i] = uint8_t(value >> (8 * i));
}

bool bUseLinkCipher(CBinaryStream& body) noexcept {
  uint8_t key[16];
  LinkKey(key);
  return body.EnableCipher() && body.SetCipherKey(key);
}

}  // namespace

int32_t nCheckFrameHeader(const uint8_t* bytes, SFrameHeader* header) noexcept {
  *header = SFrameHeader();
  if (bytes[0] != 0) return kFrameBadMarker;
  const uint32_t number = Get32(bytes + 1) ^ kHeaderMask;
  const uint32_t length = Get32(bytes + 5) ^ kHeaderMask;
  if (number > kHighestMessage) return kFrameBadNumber;
  // Set before the length is judged, so a frame with an empty or too long body still tells its
  // number; its length stays 0.
  header->number = number;
  if (length & kTopBit) return kFrameEmptyBody;
  if (length > kMaxBodySize) return kFrameTooLong;
  header->length = length;
  return kFrameAccepted;
}

void WriteFrameHeader(uint8_t* bytes, uint32_t number, uint32_t length) noexcept {
  bytes[0] = 0;
  Put32(bytes + 1, number ^ kHeaderMask);
  Put32(bytes + 5, length ^ kHeaderMask);
}

void LinkKey(uint8_t key[16]) noexcept {
  // The four mask bytes repeat: key[5] uses bits 8 to 15.
  for (int i = 0; i < 16; ++i) key[i] = kStoredKey[i] ^ uint8_t(kHeaderMask >> (8 * (i % 4)));
}

bool bTakeReceivedBody(const uint8_t* bytes, uint32_t n, CBinaryStream& body) noexcept {
  body.Clear();
  if (!bUseLinkCipher(body)) return false;
  if (n == 0) return true;
  if (!body.WriteEncodedBytes(bytes, n)) return false;
  // A rewind answer of 0 is a failure only when the stream holds something.
  return body.nRewind() != 0 || body.nSize() == 0;
}

bool bEncodeBody(CBinaryStream& body, const uint8_t** bytes, uint32_t* n) noexcept {
  if (!bUseLinkCipher(body)) return false;
  *n = body.nSize() ? body.nGetEncoded() : 0;
  // An empty body is sent with a count of 0; a count of 0 for any other body means the encoding
  // failed.
  if (body.nSize() && !*n) return false;
  *bytes = body.pData();
  return true;
}

}  // namespace debuglink
