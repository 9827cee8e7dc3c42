/*
 * Bytes are turned into Base64 text and back by shifting them through a 24-bit word, while an
 * alphabet object maps 6-bit values to characters. Both directions run the same loop with or
 * without an output buffer, so a caller can make a first pass for the size and a second one for
 * the data.
 */
#include "controls/objectmodel/text/Base64Alphabet.h"

namespace {

constexpr char kStandard[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr uint8_t kOtherValue = 63;

class CStandardAlphabet final : public IBase64Alphabet {
 public:
  // The mask matters: the encoder passes a shifted word cut to 8 bits, whose upper two bits still
  // belong to the neighbouring value.
  char Character(uint8_t value) const noexcept override { return kStandard[value & 63]; }
  uint8_t Value(char c) const noexcept override {
    if (c >= 'A' && c <= 'Z') return uint8_t(c - 'A');
    if (c >= 'a' && c <= 'z') return uint8_t(c - 'a' + 26);
    if (c >= '0' && c <= '9') return uint8_t(c - '0' + 52);
    return c == '+' ? 62 : kOtherValue;
  }
};

const CStandardAlphabet kStandardAlphabet;

// Counts the character even when there is no buffer, which keeps the measuring pass and the
// writing pass equal.
void Put(char* output, size_t& at, char c) {
  if (output) output[at] = c;
  ++at;
}

}  // namespace

const IBase64Alphabet& StandardBase64Alphabet() noexcept { return kStandardAlphabet; }

// "Man" is 0x4D616E and splits into 19, 22, 5 and 46, giving "TWFu". The buffer needs one
// character more than the returned count, for the terminator.
size_t nEncodeBase64(const IBase64Alphabet& alphabet, const uint8_t* bytes, size_t count, size_t groupsPerLine,
                     char* output) noexcept {
  size_t at = 0, groups = 0, i = 0;
  for (; i + 3 <= count; i += 3) {
    uint32_t word = uint32_t(bytes[i]) << 16 | uint32_t(bytes[i + 1]) << 8 | bytes[i + 2];
    for (int shift = 18; shift >= 0; shift -= 6) Put(output, at, alphabet.Character(uint8_t(word >> shift)));
    // The break follows a full line at once, even when no more bytes come. Zero groups per line
    // means no breaks.
    if (groupsPerLine && ++groups % groupsPerLine == 0) {
      Put(output, at, '\r');
      Put(output, at, '\n');
    }
  }
  size_t rest = count - i;
  if (rest) {
    uint32_t word = uint32_t(bytes[i]) << 16 | (rest == 2 ? uint32_t(bytes[i + 1]) << 8 : 0);
    // One character more than there are bytes left: the single byte 0x4D gives 19 and 16, "TQ".
    for (size_t k = 0; k <= rest; ++k) Put(output, at, alphabet.Character(uint8_t(word >> (18 - 6 * k))));
  }
  if (output) output[at] = 0;
  return at;
}

size_t nDecodeBase64(const IBase64Alphabet& alphabet, const char* text, uint8_t* output) noexcept {
  size_t written = 0;
  uint32_t word = 0;
  int held = 0;
  for (const char* p = text; p && *p; ++p) {
    if (*p == '\r' || *p == '\n') continue;
    word = word << 6 | alphabet.Value(*p);
    // A group yields its 3 bytes once its fourth character is in.
    if (++held < 4) continue;
    for (int shift = 16; shift >= 0; shift -= 8) {
      if (output) output[written] = uint8_t(word >> shift);
      ++written;
    }
    word = 0;
    held = 0;
  }
  // A last group of 2 or 3 characters gives 1 or 2 bytes.
  for (int k = 0; k + 1 < held; ++k) {
    // Drops the unused low bits. "TQ" holds 12 bits, 1232, and shifting by 4 gives back 0x4D. A
    // single leftover character has too few bits for a byte and gives none.
    if (output) output[written] = uint8_t(word >> (6 * held - 8 * (k + 1)));
    ++written;
  }
  return written;
}
