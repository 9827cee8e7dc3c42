/*
 * Walks the library list block with a single cursor and collects the flags, name and component
 * number of each entry. The header is checked first, and its version decides how many bytes follow
 * each name. Entries gather in a local vector that replaces the caller's only once the end mark is
 * found.
 */
#include "launcher/resources/LibraryListBlock.h"

#include <cstring>

#include "common/bytebuffer/LittleEndian.h"
#include "common/text/CodePages.h"

namespace launcher {

namespace {

constexpr char kSignature[] = "***KSL list***";
// The signature without its terminating zero, which the array holds as a 15th byte.
constexpr size_t kSignatureSize = 14;
constexpr uint16_t kOldestVersion = 0x5800;
constexpr uint16_t kNewestVersion = 0x5901;
constexpr uint16_t kFirstExtraVersion = 0x5800;   // above it: 4 more bytes
constexpr uint16_t kSecondExtraVersion = 0x5900;  // above it: 4 more bytes again
// 14 signature bytes, 2 of version and 2 of flags; the flags are skipped unread.
constexpr size_t kFirstEntry = 18;
constexpr size_t kNumbersSize = 4;
constexpr size_t kExtraSize = 4;

}  // namespace

bool bReadLibraryListEntries(const uint8_t* bytes, size_t size, std::vector<LibraryListEntry>* entries) {
  if (!bytes || size < kFirstEntry || std::memcmp(bytes, kSignature, kSignatureSize) != 0) return false;
  const uint16_t version = LoadU16(bytes + kSignatureSize);
  if (version < kOldestVersion || version > kNewestVersion) return false;
  // Version 0x5800 gives 0 extra bytes, 0x5801 to 0x5900 give 4, and 0x5901 gives 8.
  const size_t trailing = (version > kFirstExtraVersion ? kExtraSize : 0) + (version > kSecondExtraVersion ? kExtraSize : 0);
  std::vector<LibraryListEntry> read;
  size_t at = kFirstEntry;
  while (at < size && !(bytes[at] & kLibraryListEnd)) {
    LibraryListEntry entry;
    entry.flags = bytes[at++];
    // When the flags byte was the last one, the search length is 0 and the block is refused here.
    const void* zero = std::memchr(bytes + at, 0, size - at);
    if (!zero) return false;
    const size_t end = static_cast<const uint8_t*>(zero) - bytes;
    for (size_t i = at; i < end; ++i) entry.name.push_back(nAnsi1252ToWideChar(bytes[i]));
    at = end + 1;
    // The zero lies inside the block, so `at` is at most `size` and the subtraction cannot wrap.
    if (size - at < kNumbersSize + trailing) return false;
    entry.component = LoadU16(bytes + at);
    // Skips the library index and the version's extra bytes along with the component number.
    at += kNumbersSize + trailing;
    read.push_back(std::move(entry));
  }
  if (at >= size) return false;  // no end mark
  *entries = std::move(read);
  return true;
}

}  // namespace launcher
