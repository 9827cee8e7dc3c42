#pragma once
// The icon reader: the directory of an icon file and its entries, each a
// packed DIB (its colour part, then its 1-bit transparency mask; the
// header counts both in its height) or a PNG file. Every offset and size is
// checked against the bytes given; entries point into those bytes, so
// records that name the same bytes cost nothing more.
#include <cstddef>
#include <cstdint>
#include <vector>

class CDibData;

namespace images {

// One picture of the directory: where its bytes are in the file.
struct IconEntry {
  int32_t width = 0;   // of a DIB entry
  int32_t height = 0;  // of a DIB entry's picture, without its mask
  bool png = false;
  const uint8_t* data = nullptr;
  size_t size = 0;
};

// The content test: three 16-bit words, 0, then 1, then any count.
bool bLooksLikeIcon(const uint8_t* data, size_t size) noexcept;

// The directory's entry count; -1 when its reserved word is not 0, its type
// not 1, or it is cut.
int32_t nReadIconDirectory(const uint8_t* data, size_t size) noexcept;

// Every entry in file order, pointing into `data` (which must outlive
// them); false (the entries read so far kept) when the directory or an
// entry's bytes are cut, or an entry's header is not a picture.
bool bReadIconEntries(const uint8_t* data, size_t size, std::vector<IconEntry>& entries) noexcept;

// The entry's picture: the colour rows with the mask plane after them, or
// the PNG's pixels (*alpha then tells whether they carry alpha).
bool bReadIconEntry(const IconEntry& entry, CDibData& dib, bool* alpha) noexcept;

}  // namespace images
