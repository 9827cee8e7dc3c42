#pragma once
// Version values of a deliverable, read from its own file.
//
// Each deliverable carries its values in an ELF section ".kpversion" written at
// build time. Layout, little-endian:
//   u8[4] "KPVB"; u32 record count; then per record:
//   u32 translation (language << 16 | code page, e.g. 0x040904E4),
//   u16 name length, u16 value length (in UTF-16 units),
//   name then value as UTF-16 units without terminators.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Export.h"

namespace platform {

struct VersionValue {
  uint32_t translation;
  std::u16string name;
  std::u16string value;
};

// The version values of the ELF image held in memory, in stored order. False
// when the image is not a little-endian ELF file, has no version section, or
// any header, offset or count points past the bytes that are there.
KP_PLATFORM_API bool ParseVersionValues(const uint8_t* image, size_t size, std::vector<VersionValue>* values);

// The same, read from a host file (only the headers and the section are read).
// Errors: 2 file not found, 5 access denied, 13 not a file with a version block.
KP_PLATFORM_API bool ReadFileVersionValues(const std::string& hostPath, std::vector<VersionValue>* values);

}  // namespace platform
