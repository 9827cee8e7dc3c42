#pragma once
// A byte count written with a unit: bytes, kilobytes, megabytes, gigabytes
// or terabytes, the names taken from the library's size-unit message.
#include <cstdint>
#include <string>

enum SizeUnit : int32_t {
  kSizeAutomatic = 0,
  kSizeBytes = 1,
  kSizeKilobytes = 2,
  kSizeMegabytes = 3,
  kSizeGigabytes = 4,
  kSizeTerabytes = 5,
};

// The decimal text `bytes` in the unit (automatic: the largest unit that
// keeps the number at or above 1, terabytes at most): a whole number of
// bytes, else two decimals after `decimal`. Nothing for an unknown unit;
// a number too large for its form comes back as it was given. Non-empty
// `unitNames` ("bytes;KB;MB;GB;TB") replace the library's names.
std::u16string FormatSize(const std::u16string& bytes, int32_t unit, char16_t decimal,
                          const std::u16string& unitNames = {});
