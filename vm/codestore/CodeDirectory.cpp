// Reading a code directory into the store. The whole directory is read and
// checked before anything is added, so a refused directory leaves the store
// as it was (declarations its block registered stay in the class table).
#include <algorithm>
#include <cstring>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "vm/codestore/CodeStore.h"
#include "vm/codestore/DeclarationsBlock.h"
#include "vm/variables/VariableErrors.h"

namespace {

enum : uint16_t { kDirectoryMarker = 0xDEC0 };
enum : uint32_t {
  kErrBadDirectory = 1004,
  kLowestDirectoryVersion = 6,
  kHighestEntryVersion = 18,
  kSmallestEntry = 22,  // identifiers, two empty texts, offset and size
};

struct SDirectoryHeader {
  uint32_t nVersion = 0;
  uint32_t nEntryVersion = 0;
  uint32_t nLibraryWord = 0;
  uint32_t nCount = 0;
};

// False for a wrong marker, a version below 6 or entries above version 18.
bool bReadHeader(CBinaryStream& stream, SDirectoryHeader& header) {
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

bool bRefuse(CXError* pError, const char16_t* pszWhat) {
  if (pError) {
    SetVmError(pError, kErrBadDirectory);
    pError->AddText(pszWhat);
  }
  return false;
}

// The extra part behind the entries: read by the component project when
// there is one, then passed over whatever the reader consumed.
bool bReadExtraPart(CBinaryStream& stream, CCodeSource& source) {
  const uint32_t nExtra = stream.ReadInt32();
  if (stream.bReadPastEnd() || nExtra > stream.nRemaining()) return false;
  if (source.pComponentProject) {
    CBinaryStream part(CBinaryStream::kSmallGrowthStep);
    if (nExtra && !part.WriteBytes(stream.pData() + stream.nPosition(), nExtra)) return false;
    part.nRewind();
    if (!bReadDeclarationsBlock(part, source, *source.pComponentProject)) return false;
  }
  return stream.bSetPosition(stream.nPosition() + nExtra);
}

}  // namespace

bool CCodeStore::bReadDirectory(CBinaryStream& stream, std::shared_ptr<CCodeSource> source, bool bMerge,
                                CXError* pError) noexcept {
  if (!source) return false;
  SDirectoryHeader header;
  if (!bReadHeader(stream, header)) return false;
  source->nLibraryWord = header.nLibraryWord;
  if (header.nCount > stream.nRemaining() / kSmallestEntry)
    return bRefuse(pError, u"Nombre d'entrees de code invalide");

  std::vector<std::unique_ptr<CCodeEntry>> read;
  read.reserve(header.nCount);
  for (uint32_t i = 0; i < header.nCount; ++i) {
    uint32_t nEnd = 0;
    if (header.nVersion >= 8) {
      nEnd = stream.ReadInt32();
      if (stream.bReadPastEnd() || nEnd < stream.nPosition() || nEnd > stream.nSize())
        return bRefuse(pError, u"Fin d'entree de code invalide");
    }
    auto entry = std::make_unique<CCodeEntry>(source);
    if (!entry->bRead(stream, header.nEntryVersion, nEnd) || (nEnd && stream.nPosition() > nEnd))
      return bRefuse(pError, u"Entree de code invalide");
    if (nEnd) stream.bSetPosition(nEnd);
    read.push_back(std::move(entry));
  }
  if (header.nVersion >= 9 && !bReadExtraPart(stream, *source))
    return bRefuse(pError, u"Bloc de declarations invalide");

  const uint32_t nSlot = nAllocBuffer(stream.nRemaining(), source->pOwner);
  if (nSlot == ~0u) return bRefuse(pError, u"Memoire insuffisante");
  if (stream.nRemaining()) std::memcpy(m_buffers[nSlot].bytes.get(), stream.pData() + stream.nPosition(), stream.nRemaining());
  stream.bSetPosition(stream.nSize());
  source->nBufferSlot = nSlot;

  const size_t nBefore = m_entries.size();
  for (auto& entry : read) {
    entry->nCodeDelta = 0;
    if (!bMerge || !bMergeInto(nBefore, *entry)) AddEntry(std::move(entry));
  }
  Sort();
  return true;
}

bool CCodeStore::bMergeInto(size_t nOld, CCodeEntry& newer) noexcept {
  CCodeEntry* pOld = pFindEntryAmong(nOld, newer.nObjectLow, newer.nObjectHigh, newer.nCodeId);
  if (!pOld) return false;
  // Code still running elsewhere keeps its entry; the newer code is dropped.
  if (pOld->bModuleInUse()) return true;
  // The entry may change its name: it moves to the chain of the new one.
  UnlinkName(*pOld);
  pOld->TakeCodeOf(newer);
  LinkName(*pOld);
  return true;
}
