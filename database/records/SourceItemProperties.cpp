// The properties of a data source's item by number: its null state and,
// for object memos that keep parts, the memo's size, content and text.
#include <new>

#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "database/descriptions/FileDescription.h"
#include "database/records/ItemNullProperties.h"
#include "database/records/RecordBuffer.h"
#include "database/records/RecordView.h"
#include "database/records/SourceItem.h"
#include "database/descriptions/ItemTypes.h"
#include "database/records/SourceMemoItem.h"

namespace {

// The source's description, which must be there while an item is in use.
const CFileDescription& DescriptionOf(const IItemSource& source) {
  const CFileDescription* description = source.pGetFileDescription();
  // Raised inside a bRunChecked body, so the caller gets a false answer and a filled error object,
  // not an exception.
  if (!description) throw _CXErrorModule7(kErrItemNotInUse);
  return *description;
}

}  // namespace

// Checks with bCheckPropertyElement in place of bGuarded, because a composite key accepts its
// component numbers here. The checked element is not used in the body: the null state belongs to
// the whole item.
bool CSourceItem::bGetProperty(int32_t property, CTypedValue& value, int32_t element, CXError* error) {
  if (!bCheckPropertyElement(property, element, error)) return false;
  return bRunChecked(uint32_t(element), error, [&](CRecordBuffer& record, uint32_t) {
    if (bIsMemoContentProperty(property)) return ReadMemoContentProperty(property, value, record);
    // Both the file and the item must allow nulls. An item marked nullable in a file that manages
    // none answers false.
    const bool mayBeNull = DescriptionOf(*m_source).bManagesNulls() && m_description->bIsNullable();
    ReadNullProperty(property, *m_description, mayBeNull, record.bHasValue(*m_description), &value);
  });
}

bool CSourceItem::bSetProperty(int32_t property, const CTypedValue& value, int32_t element, CXError* error) {
  if (!bCheckPropertyElement(property, element, error)) return false;
  return bRunChecked(uint32_t(element), error, [&](CRecordBuffer& record, uint32_t) {
    const bool null = bNullAskedBy(property, *m_description, value);
    const CFileDescription& description = DescriptionOf(*m_source);
    // Runs before the view touches the record, so a refusal leaves the null state as it was. It is
    // not told which state was asked for, so giving the item a value passes the same check as
    // making it null.
    CheckNullAccepted(description, *m_description, FileName());
    CRecordView view;
    view.Bind(description, record);
    // The record is told whether the item has a value, the opposite of the property: true for null
    // becomes false here.
    view.MarkHasValue(*m_description, !null);
  });
}

// Any number other than size and text is answered as content, so callers must test
// bIsMemoContentProperty first.
void CSourceItem::ReadMemoContentProperty(int32_t property, CTypedValue& value, CRecordBuffer&) {
  if (property == kItemPropertyMemoSize) return value.SetInt32(0);
  if (property == kItemPropertyMemoText) return value.SetString(u"");
  // bRunChecked catches this with its general handler and reports kErrInternalFailure.
  if (IsFailure(value.nSetFromBytes(nullptr, 0, kTypeBuffer))) throw std::bad_alloc();
}

bool CSourceMemoItem::bHasMemoContentProperties() const noexcept {
  // The description is null once the item is detached, hence the test before its use.
  const CItemDescription* description = pGetDescription();
  return description && description->nKind() == kKindObjectMemo &&
         (description->nAttributes() & kAttributeThumbnails) != 0;
}

void CSourceMemoItem::ReadMemoContentProperty(int32_t property, CTypedValue& value, CRecordBuffer& record) {
  // Object memos without the attribute, and other kinds of memo, get the plain item's empty
  // answers.
  if (!bHasMemoContentProperties()) return CSourceItem::ReadMemoContentProperty(property, value, record);
  if (property == kItemPropertyMemoSize) return value.SetInt32(int32_t(nGetMemoSize(record)));
  if (property == kItemPropertyMemoText) return value.SetString(pszGetMemoText(record).c_str());
  const uint8_t* data = nullptr;
  uint32_t length = 0;
  LoadedBytes(record, &data, &length);
  if (IsFailure(value.nSetFromBytes(data, length, kTypeBuffer))) throw std::bad_alloc();
}
