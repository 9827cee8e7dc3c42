/*
 * Enciphers a buffer in place, with a new cipher object each call.
 */
#include "database/foundation/BlockScrambler.h"

#include "common/security/StreamCipher.h"

void ScrambleBlock16(uint8_t* buffer, uint32_t length, const uint8_t key[16]) noexcept {
  CStreamCipher cipher;
  cipher.Encipher(buffer, length, key);
}
