#pragma once
// The frame of a message between the machine and the development
// environment's debugger: a 9-byte header (marker 0, the message number and
// the body length, both masked) and a body that is the enciphered stored
// form of a byte-buffer stream under the link key.
#include <cstdint>

class CBinaryStream;

namespace debuglink {

inline constexpr uint32_t kHeaderSize = 9;
inline constexpr uint32_t kBufferSize = 40960;
inline constexpr uint32_t kMaxBodySize = kBufferSize - kHeaderSize;  // 40951
// What a channel answers for its capacity.
inline constexpr uint32_t kChannelCapacity = 39951;
// The mask both sides apply to the number and the length.
inline constexpr uint32_t kHeaderMask = 0x4B56D3A7u;
// The highest message number of the dialogue: anything above is not a
// message.
inline constexpr uint32_t kHighestMessage = 64;

// Answers of nCheckFrameHeader.
enum : int32_t {
  kFrameAccepted = 0,
  kFrameEmptyBody = 1,    // the length's top bit is set: delivered without a body
  kFrameBadMarker = -1,   // the first byte is not 0
  kFrameBadNumber = -2,   // a number above the dialogue's
  kFrameTooLong = -3,     // a body longer than the receive buffer takes
};

struct SFrameHeader {
  uint32_t number = 0;
  uint32_t length = 0;  // 0 for kFrameEmptyBody
};

// Checks the header's 9 bytes before anything of it is used.
int32_t nCheckFrameHeader(const uint8_t* bytes, SFrameHeader* header) noexcept;
void WriteFrameHeader(uint8_t* bytes, uint32_t number, uint32_t length) noexcept;

// The 16-byte link key, the same in both directions.
void LinkKey(uint8_t key[16]) noexcept;
// Empties the body, switches it to the link's enciphering and takes the
// received bytes as its stored form, decoded at the start. False when they
// do not decode.
bool bTakeReceivedBody(const uint8_t* bytes, uint32_t n, CBinaryStream& body) noexcept;
// Switches the body to the link's enciphering and gives its stored form.
bool bEncodeBody(CBinaryStream& body, const uint8_t** bytes, uint32_t* n) noexcept;

}  // namespace debuglink
