#pragma once
// The library list block a launcher hands to the machine: which component
// libraries the application was built with, under which file names and
// flags, and in which slot of the library index each one goes.
//   "***KSL list***" (14 bytes), u16 version 0x5800-0x5901, u16 flags (bit 0:
//   names in UTF-8, else code page 1252), then entries
//   {u8 flags (bit 7 ends the list), name bytes, 0, u16 number, u16 library
//   index, 4 bytes above version 0x5800, 4 more above 0x5900}.
// The reader itself is CComponentManager::bReadLibraryList.
#include <cstddef>
#include <cstdint>

inline constexpr char kLibraryListSignature[] = "***KSL list***";
constexpr size_t kLibraryListSignatureSize = 14;
constexpr uint16_t kLibraryListOldestVersion = 0x5800;
constexpr uint16_t kLibraryListNewestVersion = 0x5901;
constexpr uint16_t kLibraryListSecondWordVersion = 0x5900;
constexpr uint16_t kLibraryListUtf8Names = 0x0001;
constexpr uint8_t kLibraryListEnd = 0x80;
// Names longer than this many characters are cut to it.
constexpr size_t kLibraryListNameLength = 259;
