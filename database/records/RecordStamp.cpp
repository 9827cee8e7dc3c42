/*
 * Sums the header and data of a record as one run of bytes, wrapping at 64 bits.
 */
#include "database/records/RecordStamp.h"

#include "database/records/RecordBuffer.h"

uint64_t wRecordImageStamp(const uint8_t* image, size_t size) noexcept {
  uint64_t sum = 0;
  // The last 1 to 8 bytes are left to the byte loop: 16 bytes give one word and 8 single bytes, 17
  // give two words and one. Size 0 is tested first because size - 1 would wrap.
  const size_t words = size == 0 ? 0 : (size - 1) / 8;
  for (size_t j = 0; j < words; ++j) {
    uint64_t word = 0;
    for (size_t k = 8; k-- > 0;) word = word << 8 | image[8 * j + k];
    const uint32_t r = uint32_t(j % 64);
    // Rank 0 is kept apart because a shift by 64 is undefined.
    sum += r == 0 ? word : (word << r) | (word << (64 - r));
  }
  for (size_t k = 8 * words; k < size; ++k) {
    const uint64_t byte = image[k];
    const uint32_t s = uint32_t(k % 8);
    if (byte == 0) continue;
    sum += s == 0 ? byte : (byte << (8 - s)) | (byte << s);
  }
  return sum;
}

uint64_t wRecordStamp(const CRecordBuffer& record) noexcept {
  return wRecordImageStamp(record.pGetHeader(nullptr), record.nGetImageSize());
}
