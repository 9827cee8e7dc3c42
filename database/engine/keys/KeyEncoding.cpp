/*
 * Turns values into byte strings whose memcmp order is the order of the values. nEncodeKeyPart
 * picks the encoder by part type: numbers are reversed to big-endian with their sign bit adjusted,
 * texts are copied and zero-filled, byte strings become hex digits. An answer of 0 means that no
 * value was encoded; the buffer is then untouched, except that a byte string still gets its '0'
 * fill. No state is kept between calls.
 */
#include "database/engine/keys/KeyEncoding.h"

#include <algorithm>
#include <cstring>

#include "database/component/DatabaseModule.h"
#include "database/engine/errors/ErrorReporting.h"
#include "database/records/KeyValues.h"

namespace {

// Names this module in the internal-error text raised below.
constexpr uint32_t kModuleKeys = 10;

// The value's n bytes reversed (big-endian), the top bit of the first key
// byte inverted when the value is signed.
uint32_t nBigEndian(uint8_t* key, uint32_t keyLength, const uint8_t* value, uint32_t valueLength, uint32_t n,
                    bool invertTop) noexcept {
  // Both lengths are checked before the first write. Key bytes beyond n are left as they were.
  if (keyLength < n || valueLength < n) return 0;
  for (uint32_t i = 0; i < n; ++i) key[i] = value[n - 1 - i];
  // Inverting the sign bit puts negatives below positives: the 16-bit -2 (FE FF in memory) becomes
  // 7F FE, and 1 becomes 80 01.
  if (invertTop) key[0] ^= 0x80;
  return n;
}

// Floats: a negative value has every byte inverted, a positive one its
// sign bit set.
uint32_t nFloat(uint8_t* key, uint32_t keyLength, const uint8_t* value, uint32_t valueLength, uint32_t n) noexcept {
  if (!nBigEndian(key, keyLength, value, valueLength, n, false)) return 0;
  if (key[0] & 0x80) {
    // Inverting every byte also reverses the order of magnitudes: -2.0 gives 3F FF FF FF, -1.0
    // gives 40 7F FF FF and 1.0 gives BF 80 00 00. Negative zero (7F FF FF FF) sorts just below
    // zero (80 00 00 00).
    for (uint32_t i = 0; i < n; ++i) key[i] = uint8_t(~key[i]);
  } else {
    key[0] |= 0x80;
  }
  return n;
}

// The high nibble goes first, and '0' to '9' sort before 'a' to 'f', so the digits keep the order
// of the bytes. The byte 3A in a key of 5 gives "3a000" and the answer 2.
uint32_t nHexDigits(uint8_t* key, uint32_t keyLength, const uint8_t* value, uint32_t valueLength) noexcept {
  static constexpr char kDigits[] = "0123456789abcdef";
  const uint32_t bytes = std::min(valueLength, keyLength / 2);
  for (uint32_t i = 0; i < bytes; ++i) {
    key[2 * i] = uint8_t(kDigits[value[i] >> 4]);
    key[2 * i + 1] = uint8_t(kDigits[value[i] & 15]);
  }
  std::memset(key + 2 * bytes, '0', keyLength - 2 * bytes);
  return 2 * bytes;
}

}  // namespace

uint32_t nEncodeTextKey(uint8_t* key, uint32_t keyLength, const uint8_t* text, uint32_t textLength) noexcept {
  if (!text || textLength == 0 || keyLength == 0) return 0;
  const uint32_t copied = std::min(textLength, keyLength);
  std::memcpy(key, text, copied);
  std::memset(key + copied, 0, keyLength - copied);
  // The last byte is cleared even when the text fills the key: "ABCD" in a key of 4 is stored as
  // "ABC" and a zero, while the answer is still 4.
  key[keyLength - 1] = 0;
  return copied;
}

uint32_t nEncodeUnicodeKey(uint8_t* key, uint32_t keyLength, const uint8_t* text, uint32_t textLength,
                           uint32_t flags) {
  // Tested before the flags, so an empty text gives 0 and raises nothing, whatever its flags.
  if (textLength == 0) return 0;
  if ((flags & (0x40 | 0x20)) || ((flags & 0x80) && (flags & (kKeyCollate | kKeyCodePoint))) ||
      (flags & kKeyCollate))
    ThrowInternalError(kModuleKeys, 6, kErrNoCollation);
  if (keyLength < 2) return 0;
  const uint32_t copied = std::min(textLength, keyLength);
  std::memcpy(key, text, copied);
  std::memset(key + copied, 0, keyLength - copied);
  // Offset of the last whole unit: 6 for a key of 8 bytes, 4 for a key of 7.
  const uint32_t last = (keyLength / 2 - 1) * 2;
  key[last] = key[last + 1] = 0;
  // The high byte must come first for a byte comparison to follow the unit values: 41 00 becomes
  // 00 41. The last unit is zero and needs no swap.
  if (flags & kKeyCodePoint)
    for (uint32_t unit = 0; unit < last; unit += 2) std::swap(key[unit], key[unit + 1]);
  return copied;
}

uint32_t nEncodeKeyPart(uint8_t* key, uint32_t keyLength, const uint8_t* value, uint32_t valueLength, uint32_t type,
                        uint32_t flags) {
  switch (type) {
    case kKeyText8:
    case kKeyText8b: {
      const uint32_t length = nEncodeTextKey(key, keyLength, value, valueLength);
      // A text ending in 0xFF keeps its maximal marker.
      if (length && keyLength >= 2) {
        int32_t at = int32_t(std::min(valueLength - 1, keyLength - 2));
        while (at >= 0 && (value[at] == 0 || value[at] == ' ')) --at;
        if (at >= 0 && value[at] == 0xFF) key[at] = 0xFF;
      }
      return length;
    }
    case kKeyInt8:
    case kKeyInt8b: return nBigEndian(key, keyLength, value, valueLength, 1, true);
    case kKeyInt16: return nBigEndian(key, keyLength, value, valueLength, 2, true);
    case kKeyInt32: return nBigEndian(key, keyLength, value, valueLength, 4, true);
    case kKeyInt64:
    case kKeyInt64b: return nBigEndian(key, keyLength, value, valueLength, 8, true);
    case kKeyFloat4: return nFloat(key, keyLength, value, valueLength, 4);
    case kKeyFloat8: return nFloat(key, keyLength, value, valueLength, 8);
    case kKeyUInt8:
    case kKeyUInt8b: return nBigEndian(key, keyLength, value, valueLength, 1, false);
    case kKeyUInt16: return nBigEndian(key, keyLength, value, valueLength, 2, false);
    case kKeyUInt32:
    case kKeyUInt32b: return nBigEndian(key, keyLength, value, valueLength, 4, false);
    case kKeyUInt64: return nBigEndian(key, keyLength, value, valueLength, 8, false);
    case kKeyTenBytes: return nBigEndian(key, keyLength, value, valueLength, 10, true);
    case kKeyTwoWords:
      // This check covers both halves, so their answers need no test. Each word is reversed on its
      // own to keep the first one most significant: 01 00 00 00 02 00 00 00 becomes 00 00 00 01 00
      // 00 00 02.
      if (keyLength < 8 || valueLength < 8) return 0;
      nBigEndian(key, 4, value, 4, 4, false);
      nBigEndian(key + 4, 4, value + 4, 4, 4, false);
      return 8;
    case kKeyByteString: return nHexDigits(key, keyLength, value, valueLength);
    case kKeyText16:
    case kKeyText16b: return nEncodeUnicodeKey(key, keyLength, value, valueLength, flags);
    case kKeyRaw:
      // A raw value must fill the whole key; a longer one is cut to the key length.
      if (valueLength < keyLength) return 0;
      std::memcpy(key, value, keyLength);
      return keyLength;
    default: return 0;
  }
}

// The carry runs from the last byte towards the first: 01 FF becomes 02 00, the next key of the
// same length.
bool bNextKey(uint8_t* key, uint32_t length) noexcept { return bIncrementKey(key, length); }
