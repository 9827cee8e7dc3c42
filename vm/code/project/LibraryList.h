#pragma once
// The library list block of a library container: the other containers and
// components a project uses. Read into library records, compared and
// copied; the container identity formatted as text.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CBinaryStream;
class CLibraryContainer;

// Record flags.
inline constexpr uint32_t kLibraryNotContainerFile = 0x1;  // embedded: no file of its own

struct LibraryRecord {
  std::u16string name;
  uint8_t identity[16] = {};
  std::u16string path;
  std::u16string secondText;  // the alternate path
  uint32_t number = 0;        // the on-demand marker
  std::u16string thirdText;   // the declared version
  uint32_t value = 0;         // the resolved marker
  uint32_t flags = 0;
};

using LibraryList = std::vector<std::unique_ptr<LibraryRecord>>;

// Reads the block at the stream's start, appending its records to list. A
// record of the reference list with the same name and identity and without
// flag bit 0 gives the new record its path. An empty stream reads nothing.
// False when a record or the count does not fit the bytes there (the
// records read before stay).
bool bReadLibraryList(LibraryList& list, CBinaryStream& stream, const LibraryList* reference);
// The same over a container's information block.
bool bReadLibraryListOf(LibraryList& list, const CLibraryContainer& container, const LibraryList* reference);
// Same name (case and accents ignored) and same identity.
bool bSameLibrary(const LibraryRecord& a, const LibraryRecord& b) noexcept;
// Appends a deep copy of every record of from.
void CopyLibraryList(LibraryList& to, const LibraryList& from);
// The 32 hexadecimal digits of a 16-byte identity.
std::u16string FormatIdentity(const uint8_t identity[16]);
std::u16string FormatIdentity(const CLibraryContainer& container);
// The identity of 32 hexadecimal digits; all zero for any other text.
void ParseIdentity(const std::u16string& text, uint8_t identity[16]) noexcept;
