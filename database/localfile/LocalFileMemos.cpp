// The memos of a local file's records: stored anew with each write, their
// replaced chains freed once the record is written, read on demand.
#include <cstring>
#include <new>

#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/descriptions/ItemTypes.h"
#include "database/localfile/LocalFile.h"
#include "database/records/RecordBuffer.h"

namespace {

class CRecordMemoAddress final : public IMemoAddressSource {
 public:
  CRecordMemoAddress(const CItemDescription& item, const CRecordBuffer& record) noexcept
      : m_item(item), m_record(record) {}
  int64_t llGetMemoAddress(int32_t) noexcept override { return llGetInt8(m_item, m_record); }

 private:
  const CItemDescription& m_item;
  const CRecordBuffer& m_record;
};

// One use of a memo value, released at the end of the scope.
struct SMemoUse {
  CTextMemo* memo;
  ~SMemoUse() { memo->Release(); }
};

}  // namespace

CRecordBuffer* CLocalFile::pCreateDefaultRecord() {
  CFileLock lock(*this);
  return m_description ? CRecordBuffer::pCreate(*m_description, this) : nullptr;
}

IRecordMemo* CLocalFile::pCreateMemo(uint32_t itemKind) noexcept {
  if (itemKind == kKindObjectMemo) return nullptr;
  return new (std::nothrow) CTextMemo(m_memoFile.get());
}

IRecordMemo* CLocalFile::pReadMemo(CBinaryStream& stream) noexcept {
  return CTextMemo::pReadFromStream(stream, m_memoFile.get());
}

IRecordMemo* CLocalFile::pLoadMemo(CRecordBuffer& record, const CItemDescription& item) {
  CFileLock lock(*this);
  RequireOpen();
  const int32_t slot = m_description->nGetKeyRank(uint32_t(m_description->nIndexOf(&item)));
  if (!bHasMemos() || !item.bIsMemo() || slot < 0) return nullptr;
  CRecordMemoAddress source(item, record);
  m_memoFile->SetOwnerRecord(record.llGetRecordNumber());
  IRecordMemo* memo = record.pLoadMemo(source, slot, item.nKind(), true);
  try {
    m_memoFile->RethrowFailure();
  } catch (...) {
    record.ReleaseMemo(slot, true);
    throw;
  }
  return memo;
}

std::vector<int64_t> CLocalFile::MemoAddresses(const CRecordBuffer& record) const {
  std::vector<int64_t> addresses;
  for (uint32_t i = 0; i < m_description->nGetItemCount(); ++i) {
    const CItemDescription* item = m_description->pGetItem(i);
    if (item->bIsMemo()) addresses.push_back(llGetInt8(*item, record));
  }
  return addresses;
}

CRecordBuffer* CLocalFile::pStoredWithMemos(int64_t recordNumber) {
  if (!m_dataFile->bSlotInFile(recordNumber, m_dataFile->Stream().nGetLength())) return nullptr;
  if (m_dataFile->nRecordState(recordNumber) == kStateDeleted) return nullptr;
  return m_dataFile->ReadRecord(m_context, recordNumber, nullptr);
}

std::vector<uint8_t> CLocalFile::MemoBytes(CRecordBuffer& buffer, const CItemDescription& item, int32_t slot) {
  if (IRecordMemo* memo = buffer.pGetMemo(slot, item.nKind(), false)) {
    uint32_t length = 0;
    const uint8_t* bytes = memo->pGetData(&length);
    return std::vector<uint8_t>(bytes, bytes + length);
  }
  // A new record copies a value it names in the memo file, so that no two
  // records share a chain.
  if (buffer.bIsMemoChanged(slot) || llGetInt8(item, buffer) < 0) return {};
  SMemoUse stored{new CTextMemo(m_memoFile.get())};
  m_memoFile->SetOwnerRecord(buffer.llGetRecordNumber());
  stored.memo->Read(llGetInt8(item, buffer));
  m_memoFile->RethrowFailure();
  return stored.memo->Text();
}

std::vector<int64_t> CLocalFile::StoreMemos(CRecordBuffer& buffer, const CRecordBuffer* stored) {
  std::vector<int64_t> written;
  try {
    for (uint32_t i = 0; i < m_description->nGetItemCount(); ++i) {
      const CItemDescription* item = m_description->pGetItem(i);
      if (!item->bIsMemo()) continue;
      const int32_t slot = m_description->nGetKeyRank(i);
      const bool given = buffer.bIsMemoChanged(slot) || buffer.bIsMemoLoaded(slot);
      if (stored && !given) {
        SetInt8(*item, buffer, llGetInt8(*item, *stored));
        continue;
      }
      const std::vector<uint8_t> bytes = given || !stored ? MemoBytes(buffer, *item, slot) : std::vector<uint8_t>();
      if (bytes.empty()) {
        buffer.ClearMemoAddress(*item);
        continue;
      }
      SMemoUse value{new CTextMemo(m_memoFile.get())};
      value.memo->SetText(bytes.data(), uint32_t(bytes.size()));
      value.memo->SetReference(buffer.llGetRecordNumber());
      value.memo->SetWord(uint16_t(slot));
      const int64_t address = m_memoFile->llStoreMemoValue(m_context, *value.memo);
      written.push_back(address);
      SetInt8(*item, buffer, address);
    }
  } catch (...) {
    FreeMemoChains(written);
    throw;
  }
  return written;
}

void CLocalFile::FreeMemoChains(const std::vector<int64_t>& chains) noexcept {
  for (int64_t address : chains) {
    try {
      m_memoFile->FreeChain(m_context, address);
    } catch (...) {
    }
  }
}

void CLocalFile::StampMemoOwners(const CRecordBuffer& record) noexcept {
  for (int64_t address : MemoAddresses(record)) {
    if (address < 0) continue;
    uint8_t owner[8];
    const int64_t number = record.llGetRecordNumber();
    for (int i = 0; i < 8; ++i) owner[i] = uint8_t(uint64_t(number) >> (8 * i));
    m_memoFile->bWriteAt(address + kMemoBlockHeader + 5, owner, sizeof owner);
  }
}
