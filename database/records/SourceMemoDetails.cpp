// What a memo item's memo tells of itself and the file it was taken from.
#include <vector>

#include "database/descriptions/ItemDescription.h"
#include "database/descriptions/ItemTypes.h"
#include "database/records/MemoFileTransfer.h"
#include "database/records/RecordBuffer.h"
#include "database/records/SourceMemoItem.h"

// A record without a memo object gives default-built details, so the getters built on this answer
// without failing.
SMemoDetails CSourceMemoItem::LoadedDetails(CRecordBuffer& record) {
  SMemoDetails details;
  if (IRecordMemo* memo = pGetMemoObject(record, false)) memo->bGetDetails(&details);
  return details;
}

// Reads the whole details, lets the change edit them and stores them back, so fields the change
// does not touch keep their values. Without a memo or its details nothing happens and no error is
// reported. The slot is marked as changed only after the new details are stored.
template <class Change>
void CSourceMemoItem::ChangeDetails(CRecordBuffer& record, Change&& change) {
  IRecordMemo* memo = pGetMemoObject(record, true);
  SMemoDetails details;
  if (!memo || !memo->bGetDetails(&details)) return;
  change(details);
  memo->SetDetails(details);
  record.MarkMemoChanged(m_memoSlot);
}

void CSourceMemoItem::SetMemoFile(CRecordBuffer& record, const std::u16string& path, uint8_t typeCode,
                                  uint32_t attributeWord) {
  TakeMemoFile(record, *pGetDescription(), m_memoSlot, path, typeCode, attributeWord);
}

void CSourceMemoItem::SetMemoDetails(CRecordBuffer& record, const std::u16string& comment) {
  ChangeDetails(record, [&](SMemoDetails& details) { details.comment = comment; });
}

void CSourceMemoItem::SetMemoName(CRecordBuffer& record, const std::u16string& name) {
  ChangeDetails(record, [&](SMemoDetails& details) { details.name = name; });
}

// Takes over the type code and name; the target keeps its own comment. The source is read first,
// and if it has no memo or no details the target record is not touched.
void CSourceMemoItem::CopyDetailsFrom(CRecordBuffer& record, const CSourceMemoItem& source,
                                      CRecordBuffer& sourceRecord) {
  const uint8_t* data = nullptr;
  uint32_t length = 0;
  const IRecordMemo* memo = source.pRefreshMemo(sourceRecord, &data, &length);
  SMemoDetails given;
  if (!memo || !memo->bGetDetails(&given)) return;
  // Asked of the target's description, not the source's: a target without this attribute keeps its
  // own attribute word.
  const bool attributes = (pGetDescription()->nAttributes() & kAttributeAttachedFile) != 0;
  ChangeDetails(record, [&](SMemoDetails& details) {
    details.typeCode = given.typeCode;
    details.name = given.name;
    if (attributes) details.attributeWord = given.attributeWord;
  });
}

// Loads the memo to find out, and a memo of zero bytes counts as absent.
bool CSourceMemoItem::bIsMemoPresent(CRecordBuffer& record) { return nGetMemoSize(record) != 0; }

uint32_t CSourceMemoItem::nGetMemoSize(CRecordBuffer& record) {
  const uint8_t* data = nullptr;
  uint32_t length = 0;
  // The content is loaded before its bytes are asked for. The length starts at 0, which is the
  // answer when there are no bytes.
  pLoadMemoContent(record);
  GetMemoBytes(record, &data, &length);
  return length;
}

std::u16string CSourceMemoItem::pGetMemoFileName(CRecordBuffer& record) { return LoadedDetails(record).name; }
uint32_t CSourceMemoItem::nGetMemoType(CRecordBuffer& record) { return LoadedDetails(record).typeCode; }
uint32_t CSourceMemoItem::nGetMemoAttribute(CRecordBuffer& record) { return LoadedDetails(record).attributeWord; }
uint32_t CSourceMemoItem::nGetMemoInfo(CRecordBuffer& record) { return LoadedDetails(record).fileTime; }

// The size counts only for a memo with a file name: 500 bytes give 500 with a name and 0 without.
uint32_t CSourceMemoItem::nGetMemoLength(CRecordBuffer& record) {
  return LoadedDetails(record).name.empty() ? 0 : nGetMemoSize(record);
}

// Looks only at the record's own marks and loads nothing, unlike the getters above. Both flags can
// be set at once.
uint32_t CSourceMemoItem::nGetMemoFlags(const CRecordBuffer& record) const noexcept {
  return (record.bIsMemoLoaded(m_memoSlot) ? kMemoLoaded : 0) | (record.bIsMemoSlotMarked(m_memoSlot) ? kMemoChanged : 0);
}

// The comment goes before the name, and with both empty the text is empty.
std::u16string CSourceMemoItem::pszGetMemoText(CRecordBuffer& record) {
  SMemoDetails details = LoadedDetails(record);
  return details.comment.empty() ? details.name : details.comment;
}

uint32_t CSourceMemoItem::nGetMemoMode() const noexcept {
  IItemSource* source = pGetDataSource();
  const CItemDescription* description = pGetDescription();
  // A detached item has neither pointer and answers the on-demand mode.
  return source && description ? source->nGetMemoModeOf(*description) : kMemoModeOnDemand;
}

uint32_t CSourceMemoItem::nSetMemoMode(CRecordBuffer& record, uint32_t mode) {
  const uint32_t previous = pGetDataSource()->nStoreMemoMode(*pGetDescription(), mode);
  const bool loadedWhenRead = previous == kMemoModeIgnored || previous == kMemoModeOnDemand;
  // An object memo comes with the record only under kMemoModeAlways, other memos under
  // kMemoModeWithRecord as well.
  const bool withRecord =
      mode == kMemoModeAlways || (mode == kMemoModeWithRecord && pGetDescription()->nKind() != kKindObjectMemo);
  // The current record was read under the previous mode, so a memo that the new mode expects with
  // its record is fetched now unless it is already loaded.
  if (loadedWhenRead && withRecord && !record.bIsMemoLoaded(m_memoSlot)) pGetMemoObject(record, false);
  const bool previousWithRecord = previous == kMemoModeWithRecord || previous == kMemoModeAlways;
  // The answer is not always the stored previous mode. Going from kMemoModeAlways to
  // kMemoModeOnDemand answers kMemoModeWithRecord, while going from kMemoModeAlways to
  // kMemoModeIgnored answers kMemoModeAlways.
  return previousWithRecord && mode != kMemoModeIgnored ? kMemoModeWithRecord : previous;
}
