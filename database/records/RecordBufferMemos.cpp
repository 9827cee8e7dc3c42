// The memo slots of a record buffer: each holds one use of a memo value
// and a flags byte (loaded, changed).
#include <cstring>

#include "database/records/RecordBuffer.h"
#include "database/records/RecordMemo.h"

// The pointer is copied out with memcpy because slots are packed: on the 32-bit target slot 1
// starts at byte 5, where a direct pointer read would be misaligned.
IRecordMemo* CRecordBuffer::pMemoAt(uint32_t slot) const noexcept {
  const uint8_t* entry = m_memos.pAt(slot);
  if (!entry) return nullptr;
  IRecordMemo* memo = nullptr;
  std::memcpy(&memo, entry, sizeof memo);
  return memo;
}

// Takes over the caller's use and overwrites the old pointer without releasing it, so the slot
// must hold no memo at this point.
void CRecordBuffer::SetMemoAt(uint32_t slot, IRecordMemo* memo) {
  uint8_t* entry = m_memos.ElementAtGrow(slot);
  std::memcpy(entry, &memo, sizeof memo);
}

uint8_t* CRecordBuffer::pSlotFlags(uint32_t slot) const noexcept {
  uint8_t* entry = m_memos.pAt(slot);
  return entry ? entry + sizeof(IRecordMemo*) : nullptr;
}

// The slot keeps its use, and the caller gets a borrowed pointer. Creating a memo needs an
// attached file and does not mark the slot loaded.
IRecordMemo* CRecordBuffer::pGetMemo(int32_t slot, uint32_t itemKind, bool create) {
  if (slot < 0) return nullptr;
  if (uint32_t(slot) >= m_memos.nCount() && !create) return nullptr;
  IRecordMemo* memo = pMemoAt(uint32_t(slot));
  if (!memo && create && m_file) {
    memo = m_file->pCreateMemo(itemKind);
    if (memo) SetMemoAt(uint32_t(slot), memo);  // the factory's use is the slot's
  }
  return memo;
}

IRecordMemo* CRecordBuffer::pLoadMemo(IMemoAddressSource& source, int32_t slot, uint32_t itemKind, bool create) {
  // A changed memo is newer than the stored one, and a loaded slot may be empty on purpose;
  // neither is read again.
  if (bIsMemoLoaded(slot) || bIsMemoSlotMarked(slot)) return pGetMemo(slot, itemKind, false);
  const int64_t address = source.llGetMemoAddress(slot);
  IRecordMemo* memo = pGetMemo(slot, itemKind, create);
  // A negative address means nothing is stored, so the empty memo counts as loaded. After a failed
  // read the slot stays unmarked, and the next call tries again.
  if (memo && address >= 0 && !memo->bLoadAt(address)) return nullptr;
  if (memo) MarkMemoLoaded(slot);
  return memo;
}

void CRecordBuffer::ReleaseMemo(int32_t slot, bool clearLoaded) noexcept {
  if (slot < 0 || uint32_t(slot) >= m_memos.nCount()) return;
  if (clearLoaded) *pSlotFlags(uint32_t(slot)) &= uint8_t(~kMemoLoaded);
  if (IRecordMemo* memo = pMemoAt(uint32_t(slot))) {
    IRecordMemo* none = nullptr;
    // The slot is emptied before the release, so it never points to a memo that the release may
    // have destroyed.
    std::memcpy(m_memos.pAt(uint32_t(slot)), &none, sizeof none);
    memo->Release();
  }
}

void CRecordBuffer::ReleaseAllMemos() noexcept {
  for (uint32_t slot = m_memos.nCount(); slot-- > 0;) ReleaseMemo(int32_t(slot), false);
}

void CRecordBuffer::ForgetMemos() noexcept {
  ReleaseAllMemos();
  // Flags left over from the old record would make pLoadMemo answer the empty slot instead of
  // reading the new record's memo.
  for (uint32_t slot = 0; slot < m_memos.nCount(); ++slot) *pSlotFlags(slot) = 0;
}

void CRecordBuffer::MarkMemoLoaded(int32_t slot) {
  // Grows the array if needed, so a slot can be marked before it has a memo.
  if (slot >= 0) *(m_memos.ElementAtGrow(uint32_t(slot)) + sizeof(IRecordMemo*)) |= kMemoLoaded;
}

void CRecordBuffer::ClearMemoLoaded(int32_t slot) noexcept {
  if (uint8_t* flags = slot >= 0 ? pSlotFlags(uint32_t(slot)) : nullptr) *flags &= uint8_t(~kMemoLoaded);
}

void CRecordBuffer::MarkMemoChanged(int32_t slot) {
  // The mark is also valid on an empty slot: SetItemNull uses it for a removed memo.
  if (slot >= 0) *(m_memos.ElementAtGrow(uint32_t(slot)) + sizeof(IRecordMemo*)) |= kMemoChanged;
}

// A slot beyond the array counts as not loaded.
bool CRecordBuffer::bIsMemoLoaded(int32_t slot) const noexcept {
  const uint8_t* flags = slot >= 0 ? pSlotFlags(uint32_t(slot)) : nullptr;
  return flags && (*flags & kMemoLoaded);
}

bool CRecordBuffer::bIsMemoSlotMarked(int32_t slot) const noexcept {
  const uint8_t* flags = slot >= 0 ? pSlotFlags(uint32_t(slot)) : nullptr;
  return flags && (*flags & kMemoChanged);
}

void CRecordBuffer::CopyMemosFrom(const CRecordBuffer& other, uint32_t flags) {
  const bool deep = (flags & kCloneMemosShallow) == 0;
  const uint32_t count = other.m_memos.nCount();
  for (uint32_t slot = 0; slot < count; ++slot) {
    const IRecordMemo* source = other.pMemoAt(slot);
    IRecordMemo* target = pMemoAt(slot);
    if (source && target) {
      // The existing memo object is kept and given the new content, so pointers to it stay valid.
      target->bAssign(*source, deep);
    } else if (source) {
      SetMemoAt(slot, source->pClone(deep));
    } else if (target) {
      ReleaseMemo(int32_t(slot), false);
    }
    // Makes sure the slot exists even when neither side has a memo, since its flags are written
    // next.
    m_memos.ElementAtGrow(slot);
    *pSlotFlags(slot) = *other.pSlotFlags(slot);
  }
  // Releases the surplus slots before the array is cut: with 5 slots here and 3 in the other
  // record, slots 4 and 3 are released.
  for (uint32_t slot = m_memos.nCount(); slot-- > count;) ReleaseMemo(int32_t(slot), false);
  m_memos.SetSize(count);
}
