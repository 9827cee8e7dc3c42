// Reading a code directory into the store. The whole directory is read and
// checked before anything is added, so a refused directory leaves the store
// as it was (declarations its block registered stay in the class table).
#include <algorithm>
#include <cstring>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "vm/code/codestore/CodeDirectoryFormat.h"
#include "vm/code/codestore/CodeStore.h"
#include "vm/code/codestore/DeclarationsBlock.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

enum : uint32_t { kErrBadDirectory = 1004 };

bool bRefuse(CXError* pError, const char16_t* pszWhat) {
  if (pError) {
    SetVmError(pError, kErrBadDirectory);
    pError->AddText(pszWhat);
  }
  return false;
}

// The extra part behind the entries: read by the component project when
// there is one, then passed over whatever the reader consumed. An empty part
// declares nothing.
bool bReadExtraPart(CBinaryStream& stream, CCodeSource& source) {
  const uint32_t nExtra = stream.ReadInt32();
  if (stream.bReadPastEnd() || nExtra > stream.nRemaining()) return false;
  if (source.pComponentProject && nExtra) {
    CBinaryStream part(CBinaryStream::kSmallGrowthStep);
    if (!part.WriteBytes(stream.pData() + stream.nPosition(), nExtra)) return false;
    part.nRewind();
    if (!bReadDeclarationsBlock(part, source, *source.pComponentProject)) return false;
  }
  return stream.bSetPosition(stream.nPosition() + nExtra);
}

}  // namespace

bool CCodeStore::bReadDirectory(CBinaryStream& stream, std::shared_ptr<CCodeSource> source, bool bMerge,
                                CXError* pError) noexcept {
  return bReadDirectoryAs(stream, std::move(source), bMerge ? EJoin::kMerge : EJoin::kAdd, pError);
}

bool CCodeStore::bReadDirectoryAfterOwn(CBinaryStream& stream, std::shared_ptr<CCodeSource> source,
                                        CXError* pError) noexcept {
  return bReadDirectoryAs(stream, std::move(source), EJoin::kAfterOwn, pError);
}

bool CCodeStore::bReadDirectoryAs(CBinaryStream& stream, std::shared_ptr<CCodeSource> source, EJoin join,
                                  CXError* pError) noexcept {
  if (!source) return false;
  SDirectoryHeader header;
  if (!bReadDirectoryHeader(stream, header)) return false;
  source->nLibraryWord = header.nLibraryWord;
  std::vector<std::unique_ptr<CCodeEntry>> read;
  if (const char16_t* pszWhy = pszReadDirectoryEntries(stream, header, source, read)) return bRefuse(pError, pszWhy);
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
    if (join == EJoin::kAfterOwn && bHoldsAlready(nBefore, *entry)) continue;
    if (join != EJoin::kMerge || !bMergeInto(nBefore, *entry)) AddEntry(std::move(entry));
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
