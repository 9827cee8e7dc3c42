/*
 * Implements a record variable's item and its array elements: finding the item in the record's
 * current description, then reading, writing, nulling, copying or resetting it in the record's
 * buffer. An item points to its record, while an element points to its base item and reaches the
 * record through it. Operations resolve the item before touching its value, because the stored
 * index is only a hint that a change of description can make stale. Two counts control lifetime:
 * external references from the program's holders, and internal ones, of which all the external
 * ones together hold one.
 */
#include "database/context/RecordItemObject.h"

#include <string>

#include "common/values/CTypedValue.h"
#include "database/context/RecordObject.h"
#include "database/component/DatabaseModule.h"
#include "database/context/RecordObjectErrors.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/engine/errors/ErrorReporting.h"
#include "database/records/RecordBuffer.h"
#include "database/records/RecordView.h"

namespace {

// Digits and the minus sign are ASCII, so widening char by char gives correct UTF-16.
std::u16string NumberText(int32_t n) {
  const std::string digits = std::to_string(n);
  return std::u16string(digits.begin(), digits.end());
}

}  // namespace

// The record isn't counted here; only the first external reference does that, so an item that is
// merely cached doesn't keep its record alive.
CRecordItemObject::CRecordItemObject(CRecordObject* record, int32_t item, std::u16string itemName,
                                     std::u16string lookupName)
    : m_record(record), m_itemIndex(item), m_itemName(std::move(itemName)), m_lookupName(std::move(lookupName)) {}

// m_record stays null in an element, so its own AddRef and ReleaseExternal never count the record;
// the base's external reference does.
CRecordItemObject::CRecordItemObject(CRecordItemObject* base, int32_t element)
    : m_base(base), m_itemIndex(base->m_itemIndex), m_elementIndex(element), m_itemName(base->m_itemName),
      m_lookupName(base->m_lookupName) {
  // The element keeps its item, and so the record, alive.
  base->AddRef();
}

CRecordItemObject::~CRecordItemObject() {
  if (m_base) m_base->ReleaseExternal();
}

void CRecordItemObject::AddRef() noexcept {
  // Only the step from 0 to 1 takes the internal reference and the record's; later holders just
  // raise the external count.
  if (m_external.fetch_add(1) != 0) return;
  m_refs.fetch_add(1);
  if (m_record) m_record->AddRef();
}

void CRecordItemObject::ReleaseExternal() noexcept {
  if (m_external.fetch_sub(1) != 1) return;
  // The record pointer is copied first because Release may delete this object, and the record is
  // released last.
  CRecordObject* record = m_record;
  Release();
  if (record) record->Release();
}

void CRecordItemObject::Release() noexcept {
  if (m_refs.fetch_sub(1) == 1) delete this;
}

CRecordObject* CRecordItemObject::pRecord() const noexcept { return m_base ? m_base->pRecord() : m_record; }

bool CRecordItemObject::bResolve() noexcept {
  // An element takes over its base's index on each resolve, so the two can't drift apart.
  if (m_base) return m_base->bResolve() && (m_itemIndex = m_base->m_itemIndex) >= 0;
  const CFileDescription* description = m_record ? m_record->pGetDescription() : nullptr;
  const CItemDescription* item = description ? description->pFindItem(m_lookupName) : nullptr;
  m_itemIndex = item ? description->nIndexOf(item) : -1;
  return m_itemIndex >= 0;
}

// The quick path compares the name at the stored index and avoids a search. If an item moves from
// index 3 to 5 in a new description, the name at 3 no longer matches and bResolve stores 5.
bool CRecordItemObject::bCheckResolved() noexcept {
  if (m_base) return m_base->bCheckResolved() && (m_itemIndex = m_base->m_itemIndex) >= 0;
  const CFileDescription* description = m_record ? m_record->pGetDescription() : nullptr;
  if (description && m_itemIndex >= 0) {
    const CItemDescription* at = description->pGetItem(uint32_t(m_itemIndex));
    if (at && at->Name() == m_itemName) return true;
  }
  return bResolve();
}

// Tells the two losses apart: no record at all, or a record whose description doesn't have the
// lookup name.
void CRecordItemObject::RaiseLost() const {
  const CRecordObject* record = pRecord();
  if (!record) ThrowInternalError(kModuleRecordObjects, 1, kErrItemWithoutRecord);
  ThrowInternalError(kModuleRecordObjects, 1, kErrUnknownRecordItem, m_lookupName.c_str(),
                     record->FileName().c_str());
}

void CRecordItemObject::CheckResolvedOrThrow() {
  if (!bCheckResolved()) RaiseLost();
}

const CItemDescription& CRecordItemObject::Item() {
  CheckResolvedOrThrow();
  return *pRecord()->pGetDescription()->pGetItem(uint32_t(m_itemIndex));
}

int32_t CRecordItemObject::nGetArraySize() noexcept {
  if (m_base) return 0;
  if (!bCheckResolved()) return -1;
  return int32_t(pRecord()->pGetDescription()->pGetItem(uint32_t(m_itemIndex))->nDimension());
}

// Each call makes a new element object; elements aren't cached or shared. An item of dimension 3
// accepts 0 to 2.
CRecordItemObject* CRecordItemObject::pGetElement(int32_t n) {
  const int32_t size = m_base ? 0 : nGetArraySize();
  // A plain item has no elements.
  if (size < 0) RaiseLost();
  // Dimension 1 is a plain item, so even n = 0 is refused; an element has size 0, so elements of
  // elements can't be made.
  if (n < 0 || n >= size || size == 1) {
    const CRecordObject* record = pRecord();
    ThrowInternalError(kModuleRecordObjects, 7, kErrElementOutOfRange, NumberText(n).c_str(),
                       record ? record->FileName().c_str() : u"", m_itemName.c_str());
  }
  // The internal count goes from 1 at construction to 2 with AddRef and back to 1 with Release, so
  // the caller's last ReleaseExternal destroys the element.
  auto* element = new CRecordItemObject(this, n);
  element->AddRef();
  element->Release();  // the caller's external reference holds it
  return element;
}

// Resolves the item first, so a lost one raises here even for an element. A plain item is
// addressed as element 0.
uint32_t CRecordItemObject::nValueElement() {
  const CItemDescription& item = Item();
  if (m_base) return uint32_t(m_elementIndex);
  if (item.nDimension() > 1)
    ThrowInternalError(kModuleRecordObjects, 8, kErrWholeArrayItem, pRecord()->FileName().c_str(),
                       m_itemName.c_str());
  return 0;
}

void CRecordItemObject::GetValue(CTypedValue* out, CDatabaseContext* context) {
  // Settled before the view is bound, so a whole array item is refused without touching the
  // record.
  const uint32_t element = nValueElement();
  CRecordView view;
  pRecord()->BindView(view, context);
  if (!view.ReadItemValue(Item(), out, element)) RaiseRecordUnusable(pRecord()->FileName());
}

void CRecordItemObject::SetValue(const CTypedValue& value, CDatabaseContext* context) {
  const uint32_t element = nValueElement();
  const CItemDescription& item = Item();
  // A composite key is refused on writing only; GetValue has no such check.
  if (item.bIsComposite())
    ThrowInternalError(kModuleRecordObjects, 9, kErrCompositeKeyItem, pRecord()->FileName().c_str(),
                       m_itemName.c_str());
  CRecordView view;
  pRecord()->BindView(view, context);
  if (!view.WriteItemValue(item, value, element))
    ThrowInternalError(kModuleRecordObjects, 9, kErrConverter, m_itemName.c_str());
}

bool CRecordItemObject::bIsNull(CDatabaseContext* context) {
  CRecordObject& record = OwnRecord();
  record.CheckUsable(context);
  const CItemDescription& item = Item();
  // For an element, or in a record bound by name, an item that can't take null is reported as not
  // null whatever the buffer says. Otherwise the buffer's own state decides, even where the
  // description doesn't manage nulls.
  if ((m_base || (record.nFlags() & kRecordBoundByName)) &&
      (!record.pGetDescription()->bManagesNulls() || !item.bIsNullable()))
    return false;
  return !record.pGetBuffer()->bHasValue(item);
}

bool CRecordItemObject::bMayBeNull(CDatabaseContext* context) {
  CRecordObject& record = OwnRecord();
  record.CheckUsable(context);
  return record.pGetDescription()->bManagesNulls() && Item().bIsNullable();
}

void CRecordItemObject::SetNull(bool null, CDatabaseContext* context) {
  CRecordObject& record = OwnRecord();
  record.CheckUsable(context);
  const CItemDescription& item = Item();
  // The description refusing null values names the file, the item
  // refusing it names the item.
  if (!record.pGetDescription()->bManagesNulls())
    ThrowInternalError(kModuleRecordLookup, 10, kErrRecordNullRefused, record.FileName().c_str());
  if (!item.bIsNullable()) ThrowInternalError(kModuleRecordLookup, 11, kErrRecordNullRefused, m_itemName.c_str());
  // Memo items also pass their rank, the number MemoRecord uses as the memo's slot; other items
  // pass -1.
  record.pGetBuffer()->SetItemNull(item, !null, item.bIsMemo() ? item.nRank() : -1);
}

// Guards the operations that need the record itself: after Detach the pointer is null, and
// RaiseLost reports an item without a record.
CRecordObject& CRecordItemObject::OwnRecord() const {
  CRecordObject* record = pRecord();
  if (!record) RaiseLost();
  return *record;
}

void CRecordItemObject::Assign(CRecordItemObject& source, CDatabaseContext* context) {
  CRecordView to, from;
  OwnRecord().BindView(to, context);
  source.OwnRecord().BindView(from, context);
  const CItemDescription& item = Item();
  const CItemDescription& sourceItem = source.Item();
  // Two whole items are copied element by element; as soon as either side is an element, a single
  // value is copied.
  if (!m_base && !source.m_base) return CopyItemElements(to, item, from, sourceItem);
  // A side that is a whole item stands for its element 0 here: assigning a plain item to element 2
  // copies its element 0 into element 2.
  const uint32_t element = m_base ? uint32_t(m_elementIndex) : 0;
  const uint32_t sourceElement = source.m_base ? uint32_t(source.m_elementIndex) : 0;
  to.CopyItemFrom(item, element, from, sourceItem, sourceElement);
}

void CRecordItemObject::Reset(CDatabaseContext* context) {
  CRecordObject& record = OwnRecord();
  // Item() raises for a lost item before anything is reset, and the copied name stays valid
  // whatever ResetItems does to the description.
  const std::u16string name = Item().Name();
  record.ResetItems(&name, context);
}
