// The 19-byte frame header and its check words, against bytes the test
// computes itself from the header's layout.
#include <gtest/gtest.h>

#include <vector>

#include "database/clientserver/frames/FrameHeader.h"

namespace {

// The protocol's check: the wrapping sum of little-endian words, then of
// the remaining bytes one by one.
uint32_t Sum(const std::vector<uint8_t>& bytes, size_t from, size_t n) {
  // Unsigned, so overflow wraps as the check requires. Over the 11 header bytes it adds two words
  // and then bytes 8, 9 and 10; for the payload 1, 2, 3 there is no whole word and the sum is 6.
  // No bytes give 0.
  uint32_t sum = 0;
  size_t i = 0;
  for (; i + 4 <= n; i += 4)
    sum += uint32_t(bytes[from + i]) | uint32_t(bytes[from + i + 1]) << 8 | uint32_t(bytes[from + i + 2]) << 16 |
           uint32_t(bytes[from + i + 3]) << 24;
  for (; i < n; ++i) sum += bytes[from + i];
  return sum;
}

// Puts the number together byte by byte, because the fields at 7, 11 and 15 do not lie on word
// boundaries.
uint32_t Word(const std::vector<uint8_t>& bytes, size_t at) {
  return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
         uint32_t(bytes[at + 3]) << 24;
}

TEST(FrameHeader, FramesCarryTheirFieldsAndCheckWords) {
  struct SCase {
    uint16_t code;
    uint8_t slot;
    uint32_t target;
    std::vector<uint8_t> payload;
    const char* why;
  } const cases[] = {
      {17, 1, 0, {0, 0, 0, 0, 50, 0, 0, 0}, "lock retries, no target"},
      {1164, 255, 0x01020304, {1, 2, 3}, "a payload that ends between words"},
      {0xFFFF, 9, 0, {}, "an empty answer"},
      {1156, 0, 77, {5, 0, 0, 0}, "a one-way notice: slot 0"},
  };
  for (const SCase& c : cases) {
    std::vector<uint8_t> frame(kFrameHeaderSize + c.payload.size());
    std::copy(c.payload.begin(), c.payload.end(), frame.begin() + kFrameHeaderSize);
    WriteFrameHeader(frame.data(), c.code, uint32_t(frame.size()), c.slot, c.target);
    // Comes after the payload has been copied in, since the check is computed from the bytes that
    // are there.
    SetPayloadCheckWord(frame.data(), uint32_t(frame.size()));
    EXPECT_EQ(frame[0] | frame[1] << 8, c.code) << c.why;
    // The length covers header and payload: 8 payload bytes make a frame of 27.
    EXPECT_EQ(Word(frame, 2), frame.size()) << c.why;
    EXPECT_EQ(frame[6], c.slot) << c.why;
    EXPECT_EQ(Word(frame, 7), c.target) << c.why;
    // The header check covers bytes 0 to 10, that is code, length, slot and target, and neither of
    // the check words.
    EXPECT_EQ(Word(frame, 11), Sum(frame, 0, 11) ^ 0x5AC3E17Bu) << c.why;
    // For the payload 1, 2, 3 the sum is 6, and 6 combined with the constant gives 0x3D9F0C64.
    EXPECT_EQ(Word(frame, 15), Sum(frame, kFrameHeaderSize, c.payload.size()) ^ 0x3D9F0C62u) << c.why;
    EXPECT_TRUE(bHeaderCheckMatches(frame.data())) << c.why;
    // Byte 7 is the top byte of the second word summed, so flipping its lowest bit moves the sum
    // by 2 to the 24th and the check cannot still agree.
    frame[7] ^= 1;
    EXPECT_FALSE(bHeaderCheckMatches(frame.data())) << c.why << ": a header byte changed";
  }
}

TEST(FrameHeader, AnEmptyPayloadChecksAsTheConstant) {
  std::vector<uint8_t> frame(kFrameHeaderSize);
  WriteFrameHeader(frame.data(), 6, kFrameHeaderSize, 3, 0);
  SetPayloadCheckWord(frame.data(), kFrameHeaderSize);
  // The sum over no bytes is 0, and XOR with 0 leaves the constant as it is.
  EXPECT_EQ(Word(frame, 15), 0x3D9F0C62u);
}

TEST(FrameHeader, TheServerSendsAnswersMessagesAndTheEndMark) {
  // Tests both ends of the two accepted ranges, 0 to 14 and 1000 to 1018; the next line takes
  // their outer neighbours.
  for (uint16_t code : {0, 14, 1000, 1018}) EXPECT_TRUE(bIsServerMessageCode(code)) << code;
  // 0xFFFF, the code of the empty answer in the frames above, does not count as a message code.
  for (uint16_t code : {15, 999, 1019, 0xFFFE, 0xFFFF}) EXPECT_FALSE(bIsServerMessageCode(code)) << code;
}

}  // namespace
