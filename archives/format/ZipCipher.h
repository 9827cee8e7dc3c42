#pragma once
// The traditional password cipher of zip archives: three keys stepped by
// the CRC-32 table, a key-stream byte per data byte, and the 12-byte header
// whose last byte checks the password.
#include <cstdint>
#include <string_view>

namespace zip {

class CZipCipher {
 public:
  // Initial keys, then one step per password character (its low byte).
  void InitKeys(std::u16string_view password) noexcept;
  // Encrypts one byte and steps the keys with the plain byte.
  uint8_t EncryptByte(uint8_t plain) noexcept;
  void EncryptBuffer(uint8_t* bytes, uint32_t count) noexcept;
  void DecryptBuffer(uint8_t* bytes, uint32_t count) noexcept;
  // Decrypts the 12 header bytes (in place) and compares the last with
  // `check` (the high byte of the DOS time or of the CRC).
  bool bCheckEncryptionHeader(uint8_t* header, uint8_t check) noexcept;
  // A new header: 10 random bytes and the two bytes of the DOS time word,
  // encrypted.
  void MakeEncryptionHeader(uint8_t* header, uint16_t dosTime) noexcept;

 private:
  uint8_t nStreamByte() const noexcept;
  void UpdateKeys(uint8_t plain) noexcept;

  uint32_t m_key0 = 0, m_key1 = 0, m_key2 = 0;
};

}  // namespace zip
