// Reading a directory entry and keeping entries in their name chains.
#include "vm/code/codestore/CodeEntry.h"

#include "common/binarystream/BinaryStream.h"
#include "common/heapstrings/HeapString.h"
#include "common/text/CodePages.h"
#include "vm/types/classes/AttributeList.h"
#include "vm/code/codemodules/CodeModule.h"

CCodeSource::~CCodeSource() { delete pAttributes; }

bool bReadStoredText(CBinaryStream& stream, std::u16string& text) noexcept {
  char16_t* pHeap = nullptr;
  if (!stream.bReadHStr(&pHeap, kStringRecordOrAnsi, kCodePage1252)) return false;
  text.assign(pHeap ? pHeap : u"");
  HStrFree(&pHeap);
  return true;
}

CCodeEntry::CCodeEntry(std::shared_ptr<CCodeSource> codeSource) noexcept : source(std::move(codeSource)) {}

CCodeEntry::~CCodeEntry() {
  SetModule(nullptr);
  delete pAttributes;
  codestore::gnEntriesGone.fetch_add(1, std::memory_order_release);
}

void CCodeEntry::SetModule(CCodeModule* pNew) noexcept {
  // The new module is published before the old one goes: a reader without
  // the lock finds one or the other. Readers take their reference after the
  // lookup, so replacing the module of code another thread is about to run
  // stays unsafe, with the lock or without it.
  CCodeModule* pOld = pModule;
  if (pNew) pNew->SetOwnerEntry(this);
  std::atomic_ref<CCodeModule*>(pModule).store(pNew, std::memory_order_release);
  if (pOld) {
    if (pOld != pNew) pOld->SetOwnerEntry(nullptr);
    pOld->Release();
  }
}

bool CCodeEntry::bModuleInUse() const noexcept { return pModule && pModule->bHeldBeyondOwner(); }

bool CCodeEntry::bRead(CBinaryStream& stream, uint32_t nVersion, uint32_t nEnd) noexcept {
  nObjectLow = stream.ReadInt32();
  nObjectHigh = stream.ReadInt32();
  nCodeId = stream.ReadInt32();
  if (!bReadStoredText(stream, name) || !bReadStoredText(stream, secondName)) return false;
  nCodeOffset = stream.ReadInt32();
  nCodeSize = stream.ReadInt32();
  if (nVersion < 8) return !stream.bReadPastEnd();

  const uint32_t nRestAt = nVersion >= 18 ? stream.ReadInt32() : 0;
  for (int i = 1; i <= 5; ++i) anSettings[i] = stream.ReadInt32();
  anSettings[6] = nVersion == 16 ? stream.ReadInt32() : anSettings[2];
  if (nVersion >= 18) stream.bSetPosition(nRestAt);  // stops at the stream's end
  if (nEnd >= stream.nPosition() + 4) nFlags = stream.ReadInt32();
  if (nVersion >= 11) {
    const uint32_t nBlobSize = stream.ReadInt32();
    stream.ReadInt32();
    if (nBlobSize > stream.nRemaining()) return false;
    blob.resize(nBlobSize);
    if (nBlobSize && !stream.ReadBytes(blob.data(), nBlobSize)) return false;
  }
  if (nVersion >= 12) nEntryWord = stream.ReadInt16();
  if (nVersion >= 13) stream.ReadInt32();
  if (nVersion >= 14) {
    nBaseObjectId = stream.ReadInt64();
    nEntryWord2 = stream.ReadInt32();
  }
  if (nVersion >= 15 && !CAttributeList::bRead(&pAttributes, stream)) return false;
  return !stream.bReadPastEnd();
}

int CCodeEntry::nCompare(const CCodeEntry& other) const noexcept {
  if (nObjectId() != other.nObjectId()) return nObjectId() < other.nObjectId() ? -1 : 1;
  if (nCodeId != other.nCodeId) return nCodeId < other.nCodeId ? -1 : 1;
  return 0;
}

const std::u16string& CCodeEntry::OwnerText() const noexcept {
  static const std::u16string kNone;
  return (nFlags & kEntryNoOwnerMatch) ? kNone : secondName;
}

bool CCodeEntry::bProjectWide() const noexcept {
  // Source kinds: 0 a plain source, 7 a collection of procedures.
  const uint32_t nKind = source ? source->nKind : 0;
  return (nFlags & kEntryNoOwnerMatch) || nKind == 7 || (nKind == 0 && secondName.empty());
}

CCodeEntry* CCodeEntry::pInsertInNameChain(CCodeEntry* pHead) noexcept {
  CCodeEntry** ppLink = &pHead;
  for (CCodeEntry* pAt = pHead; pAt; ppLink = &pAt->pNextSameName, pAt = pAt->pNextSameName) {
    if (nBaseObjectId && pAt->nObjectId() == nBaseObjectId) {
      // This entry's element takes the place of pAt's element.
      pAt->nFlags |= kEntryReplaced;
      pNextSameName = pAt->pNextSameName;
      pAt->pNextSameName = nullptr;
      *ppLink = this;
      return pHead;
    }
    if (pAt->nBaseObjectId && pAt->nBaseObjectId == nObjectId()) {
      nFlags |= kEntryReplaced;
      pNextSameName = pAt->pNextSameName;
      pAt->pNextSameName = this;
      return pHead;
    }
  }
  *ppLink = this;
  return pHead;
}

void CCodeEntry::TakeCodeOf(CCodeEntry& newer) noexcept {
  SetModule(nullptr);
  name = std::move(newer.name);
  secondName = std::move(newer.secondName);
  nCodeOffset = newer.nCodeOffset;
  nCodeSize = newer.nCodeSize;
  nFlags = newer.nFlags;
  nEntryWord = newer.nEntryWord;
  blob = std::move(newer.blob);
  source = newer.source;
  nCodeDelta = 0;
}
