#pragma once
// The entries of the library list block the launcher carries: signature
// "***KSL list***", a 16-bit version from 0x5800 to 0x5901, 16-bit flags,
// then entries (flags byte, zero-terminated 8-bit name, component number,
// library index, and 4 more bytes from each of versions 0x5801 and 0x5901)
// up to a flags byte with bit 7 set.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace launcher {

inline constexpr uint8_t kLibraryEntryUsed = 0x04;
inline constexpr uint8_t kLibraryListEnd = 0x80;

struct LibraryListEntry {
  uint8_t flags = 0;
  std::u16string name;  // converted from code page 1252
  uint16_t component = 0;
};

// False for a block that is not a library list or ends before its end mark.
bool bReadLibraryListEntries(const uint8_t* bytes, size_t size, std::vector<LibraryListEntry>* entries);

}  // namespace launcher
