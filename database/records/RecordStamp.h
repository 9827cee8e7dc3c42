#pragma once
// The stamp of a record image: a 64-bit sum of its bytes that tells two
// versions of a record apart. Whole 8-byte words (little endian) count
// while a byte remains after them, shifted by their rank; the bytes left
// count one by one, shifted by their place in the word.
#include <cstddef>
#include <cstdint>

class CRecordBuffer;

uint64_t wRecordImageStamp(const uint8_t* image, size_t size) noexcept;
uint64_t wRecordStamp(const CRecordBuffer& record) noexcept;
