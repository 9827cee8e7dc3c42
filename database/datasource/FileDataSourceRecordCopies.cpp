// The copies of record buffers a data file's data source makes: between
// two buffers of its layout, a clone, the working record of another
// source of the same alias taken over, and one item's value taken from
// another source's item.
#include <string_view>

#include "database/component/DatabaseModule.h"
#include "database/context/RecordObject.h"
#include "database/datasource/FileDataSource.h"
#include "database/descriptions/ItemDescription.h"
#include "database/foundation/EngineError.h"
#include "database/records/RecordBuffer.h"
#include "database/records/RecordView.h"
#include "database/records/SourceMemoItem.h"

// Copies records and item values between buffers, where a null buffer argument stands for the
// working record of the source concerned. Whole records go through the buffers' own CopyFrom and
// pClone, with the flags choosing the parts. Single values take one of two ways: memo to memo
// through the source items, anything else element by element through views bound to the two
// layouts. The whole-record methods answer missing buffers by doing nothing or returning null,
// while the item copy throws.
void CFileDataSource::CopyRecordBuffer(CRecordBuffer* destination, const CRecordBuffer* source, uint32_t flags) {
  CRecordBuffer* to = destination ? destination : m_pRecordBuffer;
  const CRecordBuffer* from = source ? source : m_pRecordBuffer;
  if (to && from && to != from) to->CopyFrom(*from, flags);
}

CRecordBuffer* CFileDataSource::pCloneRecordBuffer(const CRecordBuffer* record, uint32_t flags) const {
  const CRecordBuffer* from = record ? record : m_pRecordBuffer;
  // The clone comes with a reference that the caller has to release.
  return from ? from->pClone(flags) : nullptr;
}

CRecordBuffer* CFileDataSource::pCopyCurrentRecordFrom(const CFileDataSource& other) {
  CRecordBuffer* from = other.m_pRecordBuffer;
  if (!from || !m_pRecordBuffer) return nullptr;
  // Wrapping one side in a view compares the characters; two plain pointers would compare as
  // addresses.
  if (std::u16string_view(other.pszGetAliasFolded()) != pszGetAliasFolded()) return nullptr;
  // A source asked to copy from itself has the record already, so the copy is skipped and the call
  // still succeeds.
  if (&other != this) m_pRecordBuffer->CopyFrom(*from, kCloneData | kCloneMemos | kCloneNumbers);
  // This is the other source's own buffer, returned as a sign of success without a reference
  // added.
  return from;
}

void CFileDataSource::nCopyItemValue(CFileDataSource& other, const CItemDescription& item, CRecordBuffer* record,
                                     const CItemDescription& otherItem, CRecordBuffer* otherRecord) {
  CRecordBuffer* to = record ? record : m_pRecordBuffer;
  CRecordBuffer* from = otherRecord ? otherRecord : other.m_pRecordBuffer;
  const CFileDescription* description = pGetFileDescription();
  const CFileDescription* otherDescription = other.pGetFileDescription();
  if (!to || !from || !description || !otherDescription) throw _CXErrorModule7(kErrConverter, item.Name().c_str());
  if (item.bIsMemo() && otherItem.bIsMemo()) {
    auto* into = dynamic_cast<CSourceMemoItem*>(pGetSourceItem(item));
    auto* out = dynamic_cast<CSourceMemoItem*>(other.pGetSourceItem(otherItem));
    if (!into || !out) throw _CXErrorModule7(kErrConverter, item.Name().c_str());
    // Called for its effect on the other record, before CopyFromItem takes the memo from there;
    // the object returned is not used.
    out->pGetMemoObject(*from, false);
    if (!into->CopyFromItem(*to, *out, *from, 0)) throw _CXErrorModule7(kErrConverter, item.Name().c_str());
    return;
  }
  // Also the way for a pair with just one memo. Each view needs the description of its own source,
  // as the two layouts may place the items differently.
  CRecordView into, out;
  into.Bind(*description, *to);
  out.Bind(*otherDescription, *from);
  CopyItemElements(into, item, out, otherItem);
}
