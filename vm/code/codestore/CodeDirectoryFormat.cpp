#include "vm/code/codestore/CodeDirectoryFormat.h"

#include "common/binarystream/BinaryStream.h"

namespace {

enum : uint16_t { kDirectoryMarker = 0xDEC0 };
enum : uint32_t {
  kLowestDirectoryVersion = 6,
  kHighestEntryVersion = 18,
  kSmallestEntry = 22,  // identifiers, two empty texts, offset and size
};

}  // namespace

bool bReadDirectoryHeader(CBinaryStream& stream, SDirectoryHeader& header) noexcept {
  if (stream.ReadInt16() != kDirectoryMarker) return false;
  header.nVersion = stream.ReadInt16();
  if (header.nVersion < kLowestDirectoryVersion) return false;
  header.nEntryVersion = header.nVersion >= 11 ? stream.ReadInt16() : header.nVersion;
  if (header.nEntryVersion > kHighestEntryVersion) return false;
  if (header.nVersion >= 7) header.nLibraryWord = stream.ReadInt32();
  header.nCount = stream.ReadInt32();
  stream.ReadInt32();  // the entries' size: the entries themselves say where they end
  return !stream.bReadPastEnd();
}

const char16_t* pszReadDirectoryEntries(CBinaryStream& stream, const SDirectoryHeader& header,
                                        const std::shared_ptr<CCodeSource>& source,
                                        std::vector<std::unique_ptr<CCodeEntry>>& entries) noexcept {
  if (header.nCount > stream.nRemaining() / kSmallestEntry) return u"Nombre d'entrees de code invalide";
  try {
    entries.reserve(header.nCount);
    for (uint32_t i = 0; i < header.nCount; ++i) {
      uint32_t nEnd = 0;
      if (header.nVersion >= 8) {
        nEnd = stream.ReadInt32();
        if (stream.bReadPastEnd() || nEnd < stream.nPosition() || nEnd > stream.nSize())
          return u"Fin d'entree de code invalide";
      }
      auto entry = std::make_unique<CCodeEntry>(source);
      if (!entry->bRead(stream, header.nEntryVersion, nEnd) || (nEnd && stream.nPosition() > nEnd))
        return u"Entree de code invalide";
      if (nEnd) stream.bSetPosition(nEnd);
      entries.push_back(std::move(entry));
    }
  } catch (...) {
    return u"Memoire insuffisante";
  }
  return nullptr;
}
