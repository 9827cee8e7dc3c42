/*
 * Parses the block that lists the libraries a project uses, and supplies the comparison, copying
 * and identity conversion for its records. The block is a version, a count and that many records,
 * each led by its size; higher versions carry more fields per record. Sizes and counts are checked
 * against the bytes present before they are used. With a reference list, a matching record there
 * can replace the path just read.
 */
#include "vm/code/project/LibraryList.h"

#include <cstring>

#include "common/binarystream/BinaryStream.h"
#include "common/encoding/Guid.h"
#include "vm/code/codestore/CodeEntry.h"
#include "vm/code/containers/LibraryContainer.h"

namespace {

// Smallest record: its size word and three empty texts and the number.
constexpr uint32_t kSmallestRecord = 4 + 3 + 4;

// The size word counts itself: a record of size 40 that starts at position 8 ends at 48.
bool bReadRecord(CBinaryStream& stream, uint32_t version, LibraryRecord& record) {
  const uint32_t start = stream.nPosition();
  if (stream.nRemaining() < kSmallestRecord) return false;
  const uint32_t size = stream.ReadInt32();
  // Subtracting start, instead of adding it to size, keeps a huge size word from wrapping past the
  // check.
  if (size < kSmallestRecord || size > stream.nSize() - start) return false;
  const uint32_t end = start + size;
  if (!bReadStoredText(stream, record.name) || !bReadStoredText(stream, record.path) ||
      !bReadStoredText(stream, record.thirdText))
    return false;
  record.number = stream.ReadInt32();
  if (version >= 2) {
    record.flags = stream.ReadInt32();
    // These two words are read and dropped to reach the identity text behind them.
    stream.ReadInt32();
    stream.ReadInt32();
  }
  if (version >= 3) {
    std::u16string identity;
    if (!bReadStoredText(stream, identity)) return false;
    ParseIdentity(identity, record.identity);
  }
  if (stream.bReadPastEnd() || stream.nPosition() > end) return false;
  // Skips what a longer record holds after the known fields, so that the next one starts in the
  // right place.
  stream.bSetPosition(end);
  return true;
}

// The first match decides: if it is flagged as having no file, the path stays as read and no later
// match is tried.
void TakeReferencePath(LibraryRecord& record, const LibraryList& reference) {
  for (const auto& known : reference) {
    if (!bSameLibrary(*known, record)) continue;
    if (!(known->flags & kLibraryNotContainerFile)) record.path = known->path;
    return;
  }
}

}  // namespace

bool bReadLibraryList(LibraryList& list, CBinaryStream& stream, const LibraryList* reference) {
  stream.nRewind();
  if (stream.nSize() == 0) return true;
  if (stream.nRemaining() < 8) return false;
  const uint32_t version = stream.ReadInt32();
  const uint32_t count = stream.ReadInt32();
  // A record takes at least 11 bytes, so with 100 bytes left a count above 9 is refused before
  // anything is allocated.
  if (count > stream.nRemaining() / kSmallestRecord) return false;
  for (uint32_t i = 0; i < count; ++i) {
    auto record = std::make_unique<LibraryRecord>();
    if (!bReadRecord(stream, version, *record)) return false;
    if (reference) TakeReferencePath(*record, *reference);
    list.push_back(std::move(record));
  }
  return true;
}

bool bReadLibraryListOf(LibraryList& list, const CLibraryContainer& container, const LibraryList* reference) {
  const std::vector<uint8_t>& bytes = container.Info().libraryList;
  CBinaryStream stream;
  if (!bytes.empty() && !stream.WriteBytes(bytes.data(), static_cast<uint32_t>(bytes.size()))) return false;
  return bReadLibraryList(list, stream, reference);
}

bool bSameLibrary(const LibraryRecord& a, const LibraryRecord& b) noexcept {
  return std::memcmp(a.identity, b.identity, sizeof a.identity) == 0 && bSameText(a.name.c_str(), b.name.c_str());
}

void CopyLibraryList(LibraryList& to, const LibraryList& from) {
  for (const auto& record : from) to.push_back(std::make_unique<LibraryRecord>(*record));
}

std::u16string FormatIdentity(const uint8_t identity[16]) {
  KGuid guid;
  std::memcpy(&guid, identity, sizeof guid);
  // Room for the 32 digits and the terminating zero.
  char16_t text[33] = {};
  GuidToText(guid, text);
  return text;
}

std::u16string FormatIdentity(const CLibraryContainer& container) { return FormatIdentity(container.Info().identity); }

void ParseIdentity(const std::u16string& text, uint8_t identity[16]) noexcept {
  // Converted into a local value first, so a failed conversion cannot leave half an identity
  // behind.
  KGuid guid{};
  if (text.size() == 32 && TextToGuid(&guid, text.c_str())) {
    std::memcpy(identity, &guid, sizeof guid);
  } else {
    std::memset(identity, 0, 16);
  }
}
