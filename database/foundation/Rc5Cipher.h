#pragma once
// CRC5Cipher: the engine's block cipher, RC5 with 32-bit words, 16 rounds
// and 16-byte keys (RC5-32/16/16), chained in CBC mode over 8-byte blocks
// from a zero starting block. A last block shorter than 8 bytes is
// combined with the enciphered previous block (or the starting block), so
// the length never changes. It deciphers enciphered server addresses and
// channel keys and enciphers the frames of channel kind 3.
#include <cstdint>
#include <string_view>

class CRC5Cipher {
 public:
  static constexpr uint32_t kKeySize = 16;
  static constexpr uint32_t kBlockSize = 8;
  static constexpr uint32_t kEngineRounds = 16;
  static constexpr uint32_t kMaxRounds = 32;

  explicit CRC5Cipher(uint32_t rounds = kEngineRounds) noexcept;

  // Runs the key schedule over n key bytes (at most 255).
  void SetKey(const uint8_t* key, uint32_t n) noexcept;
  // The key of a pass text: the text in code page 1252, or its UTF-16
  // bytes when it does not survive that conversion, digested to 16 bytes.
  void SetKeyFromText(std::u16string_view text) noexcept;
  bool bHasKey() const noexcept { return m_hasKey; }

  // In place; a key given here replaces the one set before. False without
  // any key.
  bool Encrypt(uint8_t* bytes, uint32_t n, const uint8_t* key = nullptr) noexcept;
  bool Decrypt(uint8_t* bytes, uint32_t n, const uint8_t* key = nullptr) noexcept;
  bool Encipher(uint8_t* bytes, uint32_t n, const uint8_t* key = nullptr) noexcept { return Encrypt(bytes, n, key); }
  bool Decipher(uint8_t* bytes, uint32_t n, const uint8_t* key = nullptr) noexcept { return Decrypt(bytes, n, key); }

  // One block, without chaining.
  void EncryptBlock(uint8_t block[kBlockSize]) const noexcept;
  void DecryptBlock(uint8_t block[kBlockSize]) const noexcept;

 private:
  uint32_t m_rounds;
  uint32_t m_schedule[2 * (kMaxRounds + 1)] = {};
  bool m_hasKey = false;
};

using CRc5Cipher = CRC5Cipher;
