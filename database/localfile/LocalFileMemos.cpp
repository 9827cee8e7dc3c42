// The memos of a local file's records: stored anew with each write, their
// replaced chains freed once the record is written, read on demand.
#include <algorithm>
#include <cstring>
#include <new>

#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/descriptions/ItemTypes.h"
#include "common/binarystream/BinaryStream.h"
#include "database/localfile/BinaryMemo.h"
#include "database/localfile/BufferHolder.h"
#include "database/localfile/LocalFile.h"
#include "database/records/RecordBuffer.h"

namespace {

// The memo address of the item in the record; an address inside the memo
// file's header (a record never given a memo holds 0) names no chain.
int64_t llMemoAddress(const CItemDescription& item, const CRecordBuffer& record) noexcept {
  const int64_t address = llGetInt8(item, record);
  // Zero, negative and header addresses all become -1, so callers need only test the sign.
  return address < kMemoFirstBlock ? -1 : address;
}

// Reads the slot at each call rather than keeping the address, so one source object stays right
// after bRereadMemoAddress has changed the record.
class CRecordMemoAddress final : public IMemoAddressSource {
 public:
  CRecordMemoAddress(const CItemDescription& item, const CRecordBuffer& record) noexcept
      : m_item(item), m_record(record) {}
  int64_t llGetMemoAddress(int32_t) noexcept override { return llMemoAddress(m_item, m_record); }

 private:
  const CItemDescription& m_item;
  const CRecordBuffer& m_record;
};

// One use of a memo value, released at the end of the scope.
template <typename Memo>
struct SMemoUse {
  Memo* memo;
  // Runs on exceptions too, so a store that fails midway still gives up its memo.
  ~SMemoUse() { memo->Release(); }
};

}  // namespace

CRecordBuffer* CLocalFile::pCreateDefaultRecord() {
  CFileLock lock(*this);
  return m_description ? CRecordBuffer::pCreate(*m_description, this) : nullptr;
}

// Any kind other than the object memo gets a text memo; null when memory runs out.
IRecordMemo* pNewRecordMemo(uint32_t itemKind, CMemoFile* file) noexcept {
  if (itemKind == kKindObjectMemo) return new (std::nothrow) CBinaryMemo(file);
  return new (std::nothrow) CTextMemo(file);
}

IRecordMemo* pReadStreamMemo(CBinaryStream& stream, CMemoFile* file) noexcept {
  if (stream.nRemaining() == 0) return nullptr;
  // Only looks at the tag byte without moving the stream, so the chosen reader starts at the tag
  // itself.
  if (stream.pData()[stream.nPosition()] == CBinaryMemo::kStreamTag) return CBinaryMemo::pReadFromStream(stream, file);
  return CTextMemo::pReadFromStream(stream, file);
}

IRecordMemo* CLocalFile::pCreateMemo(uint32_t itemKind) noexcept { return pNewRecordMemo(itemKind, m_memoFile.get()); }

IRecordMemo* CLocalFile::pReadMemo(CBinaryStream& stream) noexcept { return pReadStreamMemo(stream, m_memoFile.get()); }

IRecordMemo* CLocalFile::LoadMemo(CRecordBuffer& record, const CItemDescription& item) {
  CFileLock lock(*this);
  RequireOpen();
  // For a memo item the key rank is its memo slot.
  const int32_t slot = m_description->nGetKeyRank(uint32_t(m_description->nIndexOf(&item)));
  if (!bHasMemos() || !item.bIsMemo() || slot < 0) return nullptr;
  // Called for its effect of opening the memo file, which a record without a chain does not need.
  if (llMemoAddress(item, record) >= 0) Memos();
  return LoadMemoChecked(record, item, slot);
}

// Reads the memo and checks that its stamp names this record and slot. Each failed or foreign read
// refreshes the address from the data file and tries again; if kMemoOwnerRetries were 3, there
// would be at most four reads. On the last one an error passes on, and a memo that was read is
// returned whatever its stamp says.
IRecordMemo* CLocalFile::LoadMemoChecked(CRecordBuffer& record, const CItemDescription& item, int32_t slot) {
  CRecordMemoAddress source(item, record);
  for (int32_t retries = kMemoOwnerRetries;; --retries) {
    m_memoFile->SetOwnerRecord(record.llGetRecordNumber());
    IRecordMemo* memo = nullptr;
    try {
      memo = record.pLoadMemo(source, slot, item.nKind(), true);
      // Inside the try block, so a failure the memo file has kept also leads to another read.
      m_memoFile->RethrowFailure();
    } catch (...) {
      // A chain another program was rewriting is read again from where
      // the record's slot says now.
      record.ReleaseMemo(slot, true);
      if (retries == 0) throw;
      // Null when the record's slot no longer lies in the data file, as there is no address left
      // to follow.
      if (!bRereadMemoAddress(record, item)) return nullptr;
      continue;
    }
    if (retries == 0 || bOwnsMemo(record, slot, memo)) return memo;
    // Another program rewrote the record since it was read: its memo lies
    // where its slot says now.
    record.ReleaseMemo(slot, true);
    if (!bRereadMemoAddress(record, item)) return nullptr;
  }
}

// Compares the stamp that the store methods put on a value. For record 12, slot 1, a memo stamped
// 12 and 1 is accepted, while 12 and 0 or 15 and 1 is not. A null memo, or one without a place in
// the file, leaves the owner at -1 and is accepted.
bool CLocalFile::bOwnsMemo(const CRecordBuffer& record, int32_t slot, const IRecordMemo* memo) const noexcept {
  // An owner never stamped (no record number) is taken.
  int64_t owner = -1;
  uint32_t itemNumber = 0;
  if (const auto* binary = dynamic_cast<const CBinaryMemo*>(memo); binary && binary->llGetAddress() >= 0) {
    owner = binary->llGetRecordNumber();
    itemNumber = binary->nGetItemNumber();
  } else if (const auto* text = dynamic_cast<const CTextMemo*>(memo); text && text->llGetPosition() >= 0) {
    owner = text->llGetReference();
    itemNumber = text->nGetWord();
  }
  return owner < 1 || (owner == record.llGetRecordNumber() && itemNumber == uint32_t(slot));
}

bool CLocalFile::bRereadMemoAddress(CRecordBuffer& record, const CItemDescription& item) {
  const int64_t number = record.llGetRecordNumber();
  // The length is taken afresh from the stream, as the file may have changed since the record was
  // read.
  if (!m_dataFile->bSlotInFile(number, m_dataFile->Stream().nGetLength())) return false;
  BufferHolder stored{m_dataFile->ReadRecord(m_context, number, nullptr)};
  // Only the address bytes are copied, and no more than the item holds; the caller's other values
  // stay as they are.
  const uint32_t length = std::min<uint32_t>(8, item.nElementSize());
  std::memcpy(record.pGetItemValue(item, 0), stored->pGetItemValue(item, 0), length);
  return true;
}

// Gives one entry per memo item, with -1 where there is no chain, so the lists of two records
// match position by position. FreeReplacedMemos relies on this.
std::vector<SMemoChain> CLocalFile::MemoChains(const CRecordBuffer& record) const {
  std::vector<SMemoChain> chains;
  for (uint32_t i = 0; i < m_description->nGetItemCount(); ++i) {
    const CItemDescription* item = m_description->pGetItem(i);
    if (item->bIsMemo()) chains.push_back({llMemoAddress(*item, record), item->nKind() == kKindObjectMemo});
  }
  return chains;
}

// Null for a number outside the file or a deleted record. The buffer returned is the caller's to
// release.
CRecordBuffer* CLocalFile::pStoredWithMemos(int64_t recordNumber) {
  if (!m_dataFile->bSlotInFile(recordNumber, m_dataFile->Stream().nGetLength())) return nullptr;
  if (m_dataFile->nRecordState(recordNumber) == kStateDeleted) return nullptr;
  return m_dataFile->ReadRecord(m_context, recordNumber, nullptr);
}

// A new record copies a value it names in the memo file rather than take
// its slot's memo, so that no two records share a chain.
int64_t CLocalFile::llStoreTextMemo(CRecordBuffer& buffer, const CItemDescription& item, int32_t slot) {
  SMemoUse<CTextMemo> value{new CTextMemo(m_memoFile.get())};
  if (IRecordMemo* memo = buffer.pGetMemo(slot, item.nKind(), false)) {
    uint32_t length = 0;
    const uint8_t* bytes = memo->pGetData(&length);
    // Copied into a memo of its own, so the stamps below do not touch the memo the caller's record
    // holds.
    value.memo->SetText(bytes, length);
  } else if (!buffer.bIsMemoSlotMarked(slot) && llMemoAddress(item, buffer) >= 0) {
    Memos().SetOwnerRecord(buffer.llGetRecordNumber());
    value.memo->Read(llMemoAddress(item, buffer));
    m_memoFile->RethrowFailure();
  }
  // Empty text gets no chain; on -1 StoreMemos clears the address in the record.
  if (value.memo->Text().empty()) return -1;
  // The record number and slot written here are what bOwnsMemo compares when the memo is read
  // back.
  value.memo->SetReference(buffer.llGetRecordNumber());
  value.memo->SetWord(uint16_t(slot));
  return Memos().StoreMemoValue(m_context, *value.memo);
}

// Null when the item is not an object memo, the record has no chain or nothing was loaded. A memo
// returned is the caller's to release; the other ways out release it here.
CBinaryMemo* CLocalFile::LoadMemoPart(const CRecordBuffer& record, const CItemDescription& item) {
  CFileLock lock(*this);
  RequireOpen();
  const int64_t address = llMemoAddress(item, record);
  if (!bHasMemos() || item.nKind() != kKindObjectMemo || address < 0) return nullptr;
  Memos();
  auto* memo = new CBinaryMemo(m_memoFile.get());
  try {
    m_memoFile->SetOwnerRecord(record.llGetRecordNumber());
    const bool loaded = memo->bLoadPartAt(address, (item.nAttributes() & kAttributeThumbnails) != 0);
    m_memoFile->RethrowFailure();
    if (loaded) return memo;
  } catch (...) {
    memo->Release();
    throw;
  }
  memo->Release();
  return nullptr;
}

void CLocalFile::AttachMemoFile(CBinaryMemo& memo) noexcept { memo.AttachFile(m_memoFile.get()); }

int64_t CLocalFile::llStoreBinaryMemo(CRecordBuffer& buffer, const CItemDescription& item, int32_t slot) {
  SMemoUse<CBinaryMemo> value{new CBinaryMemo(m_memoFile.get())};
  if (IRecordMemo* memo = buffer.pGetMemo(slot, item.nKind(), false)) {
    if (const auto* binary = dynamic_cast<const CBinaryMemo*>(memo)) {
      value.memo->bAssign(*binary, true);
      // The value may come from a memo of another file, so the copy is attached to this one before
      // it is written.
      AttachMemoFile(*value.memo);
    } else {
      // A memo of another class is taken over as plain bytes.
      uint32_t length = 0;
      const uint8_t* bytes = memo->pGetData(&length);
      value.memo->SetData(bytes, length);
    }
  } else if (!buffer.bIsMemoSlotMarked(slot) && llMemoAddress(item, buffer) >= 0) {
    Memos().SetOwnerRecord(buffer.llGetRecordNumber());
    value.memo->bLoadAt(llMemoAddress(item, buffer));
  }
  value.memo->SetRecordNumber(buffer.llGetRecordNumber());
  value.memo->SetItemNumber(uint16_t(slot));
  return Memos().StoreMemoValue(m_context, [&] { return value.memo->WriteBinaryMemo(); });
}

// Writes new chains and puts their addresses into the buffer, but frees none of the old ones, so
// the stored record stays readable until it has been replaced. The chains returned let the caller
// free them again should the record write fail.
std::vector<SMemoChain> CLocalFile::StoreMemos(CRecordBuffer& buffer, const CRecordBuffer* stored) {
  std::vector<SMemoChain> written;
  try {
    for (uint32_t i = 0; i < m_description->nGetItemCount(); ++i) {
      const CItemDescription* item = m_description->pGetItem(i);
      if (!item->bIsMemo()) continue;
      const int32_t slot = m_description->nGetKeyRank(i);
      // A slot counts as given when it was marked or its memo is loaded; only then does an
      // existing record get a new chain.
      const bool given = buffer.bIsMemoSlotMarked(slot) || buffer.bIsMemoLoaded(slot);
      // With carried memos the address already in the buffer stands.
      if (!given && m_memosCarried) continue;
      if (stored && !given) {
        // Taken from the stored record, since the buffer's address may be older than the last
        // write. A new record has no stored image and goes on to copy the value.
        SetInt8(*item, buffer, llMemoAddress(*item, *stored));
        continue;
      }
      const bool binary = item->nKind() == kKindObjectMemo;
      const int64_t address = binary ? llStoreBinaryMemo(buffer, *item, slot) : llStoreTextMemo(buffer, *item, slot);
      if (address < 0) {
        buffer.ClearMemoAddress(*item);
        continue;
      }
      // Noted before the next item is tried, so that a failure there frees this chain too.
      written.push_back({address, binary});
      SetInt8(*item, buffer, address);
    }
  } catch (...) {
    // Frees only the chains of this call; those kept from the stored record are not in the list.
    FreeMemoChains(written);
    throw;
  }
  return written;
}

void CLocalFile::FreeMemoChain(const SMemoChain& chain) noexcept {
  // Lists from MemoChains hold -1 for items without a chain; these are passed over here.
  if (chain.address < 0) return;
  try {
    if (chain.binary) {
      // Object memos are freed through their own class, which is why each chain carries the binary
      // flag.
      CBinaryMemo::FreeValue(Memos(), m_context, chain.address);
    } else {
      Memos().FreeChain(m_context, chain.address);
    }
  } catch (...) {
  }
}

// Opens the memo file ahead of the freeing, because FreeMemoChain swallows errors and a failure to
// open would go unnoticed there. With no replacing record, every memo of the stored one counts as
// going.
void CLocalFile::OpenMemosToFree(const CRecordBuffer* stored, const CRecordBuffer* replacing) {
  if (!stored) return;
  for (uint32_t i = 0; i < m_description->nGetItemCount(); ++i) {
    const CItemDescription* item = m_description->pGetItem(i);
    if (!item->bIsMemo() || llMemoAddress(*item, *stored) < 0) continue;
    const int32_t slot = m_description->nGetKeyRank(i);
    if (!replacing || replacing->bIsMemoSlotMarked(slot) || replacing->bIsMemoLoaded(slot)) {
      Memos();
      // One chain to free is reason enough, so the remaining items need no look.
      return;
    }
  }
}

void CLocalFile::FreeMemoChains(const std::vector<SMemoChain>& chains) noexcept {
  for (const SMemoChain& chain : chains) FreeMemoChain(chain);
}

// Call it only when the record is written, as the stored image needs its chains until then. With
// stored addresses A, B and none against A, C and D, only B is freed: A is still in use, and the
// missing one is skipped.
void CLocalFile::FreeReplacedMemos(const CRecordBuffer& record, const CRecordBuffer& stored) {
  const std::vector<SMemoChain> now = MemoChains(record);
  const std::vector<SMemoChain> before = MemoChains(stored);
  std::vector<SMemoChain> replaced;
  for (size_t i = 0; i < before.size(); ++i)
    if (before[i].address != now[i].address) replaced.push_back(before[i]);
  FreeMemoChains(replaced);
}

// Puts the record's present number into its chains, which were stamped with the number the buffer
// had when they were stored. With a wrong number bOwnsMemo would take the memo for another
// record's.
void CLocalFile::RestampMemoOwners(const CRecordBuffer& record) noexcept {
  // A memo file still closed means no chain was written: those kept carry
  // the record's number already.
  if (!m_memoFile->bIsOpen()) return;
  for (const SMemoChain& chain : MemoChains(record)) {
    if (chain.address < 0) continue;
    uint8_t owner[8];
    const int64_t number = record.llGetRecordNumber();
    // Lowest byte first, whatever the machine's own order: 300 gives 44, 1 and six zeros.
    for (int i = 0; i < 8; ++i) owner[i] = uint8_t(uint64_t(number) >> (8 * i));
    m_memoFile->bWriteAt(chain.address + kMemoBlockHeader + 5, owner, sizeof owner);
  }
}
