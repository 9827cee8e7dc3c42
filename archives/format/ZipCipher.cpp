/*
 * Encrypts and decrypts in place by XORing each byte with a stream byte taken from three keys. The
 * plain byte then steps the keys, so both directions agree only when they start from the same
 * password and handle the bytes in the same order. InitKeys comes first, then the 12-byte header,
 * then the data.
 */
#include "archives/format/ZipCipher.h"

#include <zlib.h>

#include <cstdlib>

#include "platform/Clock.h"

namespace zip {

namespace {

constexpr uint32_t kKey0 = 305419896;
constexpr uint32_t kKey1 = 591751049;
constexpr uint32_t kKey2 = 878082192;
constexpr uint32_t kKey1Multiplier = 134775813;

uint32_t nCrcStep(uint32_t crc, uint8_t byte) noexcept {
  static const z_crc_t* table = get_crc_table();
  return table[(crc ^ byte) & 0xFF] ^ (crc >> 8);
}

// Bits 6-13 of rand(), or its low bits when those are 0.
uint8_t nRandomByte() noexcept {
  const int value = std::rand();
  const uint8_t middle = uint8_t((value >> 6) & 0xFF);
  return middle ? middle : uint8_t(value & 0xFF);
}

}  // namespace

void CZipCipher::InitKeys(std::u16string_view password) noexcept {
  m_key0 = kKey0;
  m_key1 = kKey1;
  m_key2 = kKey2;
  for (char16_t c : password) UpdateKeys(uint8_t(c & 0xFF));
}

uint8_t CZipCipher::nStreamByte() const noexcept {
  const uint32_t t = (m_key2 & 0xFFFF) | 2;
  return uint8_t((t * (t ^ 1)) >> 8);
}

// The order is fixed: each key is stepped with the new value of the one before it.
void CZipCipher::UpdateKeys(uint8_t plain) noexcept {
  m_key0 = nCrcStep(m_key0, plain);
  m_key1 = (m_key1 + (m_key0 & 0xFF)) * kKey1Multiplier + 1;
  m_key2 = nCrcStep(m_key2, uint8_t(m_key1 >> 24));
}

uint8_t CZipCipher::EncryptByte(uint8_t plain) noexcept {
  const uint8_t stream = nStreamByte();
  UpdateKeys(plain);
  return plain ^ stream;
}

void CZipCipher::EncryptBuffer(uint8_t* bytes, uint32_t count) noexcept {
  for (uint32_t i = 0; i < count; ++i) bytes[i] = EncryptByte(bytes[i]);
}

void CZipCipher::DecryptBuffer(uint8_t* bytes, uint32_t count) noexcept {
  for (uint32_t i = 0; i < count; ++i) {
    bytes[i] ^= nStreamByte();
    // Only after the XOR does bytes[i] hold the plain byte the keys need.
    UpdateKeys(bytes[i]);
  }
}

// Leaves the keys at the first data byte, so another try needs InitKeys and the header's encrypted
// bytes again.
bool CZipCipher::bCheckEncryptionHeader(uint8_t* header, uint8_t check) noexcept {
  DecryptBuffer(header, 12);
  return header[11] == check;
}

void CZipCipher::MakeEncryptionHeader(uint8_t* header, uint16_t dosTime) noexcept {
  std::srand(platform::TickCount());
  for (int i = 0; i < 10; ++i) header[i] = nRandomByte();
  header[10] = uint8_t(dosTime & 0xFF);
  header[11] = uint8_t(dosTime >> 8);
  EncryptBuffer(header, 12);
}

}  // namespace zip
