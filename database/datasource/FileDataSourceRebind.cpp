// The record buffers of a data file rebound to a changed description: each
// is made again for the new layout and takes the values of the items of
// the same name, converted to their new types.
#include <algorithm>

#include "database/datasource/FileDataSource.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/localfile/BufferHolder.h"
#include "database/records/RecordView.h"

namespace {

// An item without a value, a composite key (made of its parts) and a memo
// not loaded whose address does not move (its bytes are not at hand) keep
// the new record's default.
bool bCarries(const CItemDescription& item, CRecordBuffer& old, const CItemDescription& previous) {
  if (item.bIsComposite() || !old.bHasValue(previous)) return false;
  if (!previous.bIsMemo()) return true;
  return old.pGetMemo(int32_t(previous.nRank()), previous.nKind(), false) != nullptr;
}

// A memo neither loaded nor changed yet whose item keeps its kind: its
// address in the memo file moves into the new record, which reads the memo
// from there when asked (and writes the address back with the record).
bool bMovesMemoAddress(const CItemDescription& item, CRecordBuffer& old, const CItemDescription& previous) {
  if (!item.bIsMemo() || !previous.bIsMemo() || item.nKind() != previous.nKind() ||
      item.nElementSize() != previous.nElementSize() || !old.bHasValue(previous))
    return false;
  const int32_t slot = int32_t(previous.nRank());
  return !old.bIsMemoLoaded(slot) && !old.bIsMemoSlotMarked(slot) && !old.pGetMemo(slot, previous.nKind(), false);
}

void CarryValues(CRecordBuffer& old, const CFileDescription& before, CRecordBuffer& fresh,
                 const CFileDescription& after) {
  fresh.SetRecordNumber(old.llGetRecordNumber());
  CRecordView from, to;
  from.Bind(before, old);
  to.Bind(after, fresh);
  for (uint32_t i = 0; i < after.nGetItemCount(); ++i) {
    const CItemDescription& item = *after.pGetItem(i);
    const CItemDescription* previous = before.pFindItem(item.Name());
    if (previous && bMovesMemoAddress(item, old, *previous)) {
      fresh.WriteRawValue(item, old.pGetItemValue(*previous, 0), previous->nElementSize(), 0);
      continue;
    }
    if (!previous || !bCarries(item, old, *previous)) continue;
    // A value that does not convert to the new type is left out.
    const uint32_t elements = std::min(item.nDimension(), previous->nDimension());
    for (uint32_t element = 0; element < elements; ++element) to.CopyItemFrom(item, element, from, *previous, element);
  }
}

}  // namespace

void CFileDataSource::RebindRecordBuffers(const CFileDescription* before, const CFileDescription* after) {
  if (!before || !after || !m_pRecordBuffer || !m_pReadImage) return;
  m_pRecordBuffer->AddRef();
  m_pReadImage->AddRef();
  BufferHolder record{m_pRecordBuffer}, image{m_pReadImage};
  CreateRecordBuffers(*after, pRecordFile());
  try {
    CarryValues(*record, *before, *m_pRecordBuffer, *after);
    CarryValues(*image, *before, *m_pReadImage, *after);
  } catch (...) {
    // The buffers before the change come back.
    m_pRecordBuffer->Release();
    m_pRecordBuffer = record.release();
    m_pReadImage->Release();
    m_pReadImage = image.release();
    throw;
  }
}
