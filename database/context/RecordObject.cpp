/*
 * Keeps a record variable's description, value buffer and cached item objects consistent while
 * records are copied into it, out of it or turned into text. Loading a description and taking over
 * another record end alike: the new buffer is built first, description and buffer are swapped,
 * then the cached items are revalidated, because they hold indexes into the description.
 * Assignment copies the whole buffer when both sides share one description object, and otherwise
 * replaces the description or transfers values by item name. The mutex covers the item cache; the
 * swap happens outside it.
 */
#include "database/context/RecordObject.h"

#include <new>

#include "common/text/CodePages.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "database/context/DatabaseContext.h"
#include "database/context/RecordItemObject.h"
#include "database/context/RecordObjectErrors.h"
#include "database/context/RecordVariableMemos.h"
#include "database/datasource/FileDataSource.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/descriptions/ItemTypes.h"
#include "database/engine/errors/ErrorReporting.h"
#include "database/foundation/EngineError.h"
#include "database/foundation/TextFolding.h"
#include "database/records/RecordBuffer.h"
#include "database/records/RecordView.h"
#include "database/records/SourceMemoItem.h"

namespace {

constexpr uint32_t kCopyWhole = kCloneData | kCloneMemos;
constexpr uint32_t kBinaryMemoKind = 13;
// The presence of one of these types makes ToText report Unicode even without the option or a
// context.
constexpr uint32_t kUnicodeItemTypes[] = {39, 40};

bool bSameName(const std::u16string& a, const std::u16string& b) noexcept {
  return CompareFoldedName(a.c_str(), b.c_str()) == 0;
}

// Two descriptions of the same file: the same names and physical names.
bool bSameFile(const CFileDescription& a, const CFileDescription& b) noexcept {
  return bSameName(a.Name(), b.Name()) && bSameName(a.PhysicalName(), b.PhysicalName());
}

bool bHasUnicodeItems(const CFileDescription& description) noexcept {
  for (uint32_t i = 0; i < description.nGetItemCount(); ++i) {
    const uint32_t type = description.pGetItem(i)->nItemType();
    for (uint32_t unicode : kUnicodeItemTypes)
      if (type == unicode) return true;
  }
  return false;
}

// The value as a Unicode text (empty when it has none); 8-bit texts are
// widened as they stand.
}  // namespace

std::u16string RecordValueText(CTypedValue& value) {
  if (value.bIsNull()) return {};
  if (bIsAnsiText(value.nLowType())) {
    const char* characters = nullptr;
    if (IsFailure(value.nGetTextA(&characters)) || !characters) return {};
    std::u16string wide;
    // The cast keeps bytes above 127 positive where char is signed: 0x80 is looked up as 128, not
    // as -128.
    for (const char* at = characters; *at; ++at) wide.push_back(nAnsi1252ToWideChar(uint8_t(*at)));
    return wide;
  }
  // Converts the caller's own value in place, so a number passed in is a string afterwards.
  if (IsFailure(value.nConvert(kTypeString, 0, nullptr))) return {};
  const char16_t* characters = nullptr;
  return !IsFailure(value.nGetTextW(&characters)) && characters ? std::u16string(characters) : std::u16string();
}

namespace {

// The source's values into the destination by the item names both have,
// element by element; composite keys and memos stay as they are.
void TransferItems(CRecordView& to, const CRecordView& from) {
  const CFileDescription& target = *to.pGetDescription();
  const CFileDescription& source = *from.pGetDescription();
  // The target's items drive the loop: an item that only the target has keeps its value, and one
  // that only the source has is dropped.
  for (uint32_t i = 0; i < target.nGetItemCount(); ++i) {
    const CItemDescription& item = *target.pGetItem(i);
    const CItemDescription* sourceItem = source.pFindItemExact(item.Name());
    if (!sourceItem || item.bIsComposite() || item.bIsMemo() || sourceItem->bIsComposite() || sourceItem->bIsMemo())
      continue;
    CopyItemElements(to, item, from, *sourceItem);
  }
}

// The memos of a record read from the file, read in from its memo file
// (those loaded or changed stay, those whose mode ignores them are left),
// so that the record variable takes their values with the record.
void LoadStoredMemos(CFileDataSource& source, CRecordBuffer& record) {
  // Without a positive record number nothing is loaded, and the buffer keeps the memos it has.
  if (record.llGetRecordNumber() <= 0) return;
  for (uint32_t n = 0; n < source.nGetMemoItemCount(); ++n) {
    const CSourceMemoItem* memo = source.pGetMemoItemAt(n);
    if (memo && memo->nGetMemoMode() != kMemoModeIgnored) source.pLoadMemo(record, *source.pGetMemoItemDescription(n));
  }
}

}  // namespace

void CopyItemElements(CRecordView& to, const CItemDescription& item, const CRecordView& from,
                      const CItemDescription& sourceItem) {
  // A dimension of 0 counts as one element, so a plain item is copied once. With 5 elements in the
  // target and 3 in the source, elements 0 to 2 are copied and 3 and 4 keep their values; a plain
  // target takes just the first element of an array.
  const uint32_t elements = std::min(std::max(item.nDimension(), 1u), std::max(sourceItem.nDimension(), 1u));
  for (uint32_t e = 0; e < elements; ++e) to.CopyItemFrom(item, e, from, sourceItem, e);
}

size_t SItemNameHash::operator()(const std::u16string& name) const noexcept {
  size_t hash = 5381;
  // Works on the exact characters, so spellings that differ in case are separate cache keys. The
  // name "A" gives 5381 * 33 + 65 = 177638; longer names wrap around within size_t.
  for (char16_t c : name) hash = hash * 33 + c;
  return hash;
}

CRecordObject::~CRecordObject() {
  for (auto& entry : m_items) {
    // Detach comes before Release because an item object still held elsewhere outlives the cache's
    // reference, while the record it was created with is going away.
    entry.second->Detach();
    entry.second->Release();
  }
  if (m_buffer) m_buffer->Release();
  if (m_description) m_description->Release();
}

int32_t CRecordObject::Release() noexcept {
  // fetch_sub returns the count before the subtraction, so the last holder gets 1 and computes 0.
  // The result is a local and can still be returned after the delete.
  const uint32_t left = m_refs.fetch_sub(1) - 1;
  if (left == 0) delete this;
  return int32_t(left);
}

void CRecordObject::bInitFromName(CDatabaseContext& context, const std::u16string& name) {
  if (name.empty()) return;
  m_flags |= kRecordBoundByName;
  m_fileName = name;
  // Must be set before the description is requested, since the handler below decides by this flag.
  if (context.nClassifyName(name) >= 0) m_flags |= kRecordNameKnown;
  CFileDescription* description = nullptr;
  try {
    description = context.pGetRecordDescription(name);
  } catch (const _CXErrorModule7&) {
    // A file the engine knows is described on first use.
    if (m_flags & kRecordNameKnown) return;
    throw;
  }
  // Hands over the reference obtained from the context, so no Release follows here.
  SetDescription(description);
  m_fileName = description->Name();
  m_buffer = CRecordBuffer::pCreate(*description, &RecordVariableMemoFile());
}

// Takes over one reference from the caller and adds none. The old description is released first,
// so a caller passing the one already held must have added a reference before.
void CRecordObject::SetDescription(CFileDescription* description) {
  if (m_description) m_description->Release();
  m_description = description;
}

void CRecordObject::LoadDescriptionFrom(CDatabaseContext& context) {
  CFileDescription* description = context.pGetRecordDescription(m_fileName);
  CRecordBuffer* buffer = nullptr;
  try {
    // Built before anything is replaced: if this fails, the record keeps its former state, and the
    // new description is released here because the record does not own it yet.
    buffer = CRecordBuffer::pCreate(*description, &RecordVariableMemoFile());
  } catch (...) {
    description->Release();
    throw;
  }
  SetDescription(description);
  if (m_buffer) m_buffer->Release();
  m_buffer = buffer;
  RevalidateItems();
}

void CRecordObject::CheckUsable(CDatabaseContext* context) {
  if (bMayLoadDescription() && context) LoadDescriptionFrom(*context);
  if (!m_description || !m_buffer) ThrowInternalError(kModuleRecordObjects, 4, kErrRecordUnusable, m_fileName.c_str());
}

void CRecordObject::BindView(CRecordView& view, CDatabaseContext* context) {
  CheckUsable(context);
  view.Bind(*m_description, *m_buffer);
}

bool CRecordObject::bHasItems() const noexcept {
  // Without a description, a known name alone counts as having items, so the question is answered
  // without loading anything.
  return m_description ? m_description->nGetItemCount() > 0 : (m_flags & kRecordNameKnown) != 0;
}

// Needs a description to be present. The result carries the cache's reference only; a caller that
// passes it on adds its own. The key is the name asked for, while the item object is also given
// the description's spelling.
CRecordItemObject* CRecordObject::pCachedOrNew(uint32_t index, const std::u16string& lookupName) {
  std::lock_guard<std::mutex> lock(m_cacheLock);
  // Searched again under the lock, because another thread may have added the name since
  // pGetItemByName looked.
  const auto found = m_items.find(lookupName);
  if (found != m_items.end()) return found->second;
  auto* item = new CRecordItemObject(this, int32_t(index), m_description->pGetItem(index)->Name(), lookupName);
  try {
    m_items.emplace(lookupName, item);
  } catch (...) {
    item->Release();
    throw;
  }
  return item;
}

CRecordItemObject* CRecordObject::pGetItemByName(const std::u16string& name, uint32_t options,
                                                 CDatabaseContext* context) {
  CRecordItemObject* cached = nullptr;
  {
    // The lock ends with this block: CheckUsable further down may reach RevalidateItems, which
    // takes the same non-recursive mutex and would deadlock.
    std::lock_guard<std::mutex> lock(m_cacheLock);
    const auto found = m_items.find(name);
    if (found != m_items.end()) cached = found->second;
  }
  if (cached) {
    // An object can be in the cache and yet unresolved: RevalidateItems keeps it while somebody
    // outside still refers to it.
    if (!cached->bCheckResolved()) {
      if (options & kLookupSilent) return nullptr;
      cached->CheckResolvedOrThrow();
    }
    cached->AddRef();
    return cached;
  }
  CheckUsable(context);
  const CItemDescription* item = m_description->pFindItem(name);
  if (!item) {
    if (options & kLookupSilent) return nullptr;
    ThrowInternalError(kModuleRecordLookup, 1, kErrUnknownRecordItem, name.c_str(), m_fileName.c_str());
  }
  CRecordItemObject* object = pCachedOrNew(uint32_t(m_description->nIndexOf(item)), name);
  object->AddRef();
  return object;
}

void CRecordObject::EnumerateItems(const std::function<void(const std::u16string&, CRecordItemObject&)>& visit) {
  if (!m_description) return;
  for (uint32_t i = 0; i < m_description->nGetItemCount(); ++i) {
    const std::u16string& name = m_description->pGetItem(i)->Name();
    // The visitor runs without the cache lock and gets no reference of its own, so it must add one
    // to keep the object.
    visit(name, *pCachedOrNew(i, name));
  }
}

void CRecordObject::RevalidateItems() noexcept {
  std::lock_guard<std::mutex> lock(m_cacheLock);
  for (auto entry = m_items.begin(); entry != m_items.end();) {
    CRecordItemObject* item = entry->second;
    bool resolved = false;
    if (m_description) {
      const CItemDescription* at =
          item->nItemIndex() >= 0 ? m_description->pGetItem(uint32_t(item->nItemIndex())) : nullptr;
      // If the old index still leads to the same name, no search is needed. An item that moved
      // from index 2 to 4 fails this test and goes through bResolve.
      resolved = (at && at->Name() == item->ItemName()) || item->bResolve();
    } else {
      // Called for its effect on the item alone; resolved stays false, so an item without outside
      // references is dropped below.
      item->bResolve();
    }
    if (!resolved && item->nExternalRefs() == 0) {
      // The item pointer was copied out beforehand, so it stays usable once the entry is gone;
      // erase returns the next entry, which keeps the loop valid.
      entry = m_items.erase(entry);
      item->Detach();
      item->Release();
    } else {
      ++entry;
    }
  }
}

void CRecordObject::TakeCopy(CFileDescription& description, const CRecordBuffer& buffer) {
  // A buffer of its own, tied to no file: the record outlives the file's.
  CRecordBuffer* copy = CRecordBuffer::pCreate(description, &RecordVariableMemoFile());
  try {
    // Done while the record is still untouched, so a failed copy costs only the new buffer.
    copy->CopyFrom(buffer, kCopyWhole);
  } catch (...) {
    copy->Release();
    throw;
  }
  // Comes before SetDescription, which releases the old description: that may be this same object
  // when the record had a description but no buffer.
  description.AddRef();
  SetDescription(&description);
  if (m_buffer) m_buffer->Release();
  m_buffer = copy;
  RevalidateItems();
}

void CRecordObject::TransferFrom(CFileDescription& description, CRecordBuffer& buffer) {
  CRecordView to, from;
  // Both pointers must be set; AssignFromRecord ensures it through CheckUsable.
  to.Bind(*m_description, *m_buffer);
  from.Bind(description, buffer);
  TransferItems(to, from);
}

void CRecordObject::AssignFromRecord(CFileDescription& description, CRecordBuffer& buffer, const std::u16string& name,
                                     CDatabaseContext* context) {
  if (m_flags & kRecordBoundByName) {
    // A record still waiting for its description takes the incoming one if either name matches,
    // which spares loading it through the context.
    if (!m_description && (bSameName(m_fileName, name) || bSameName(m_fileName, description.Name())))
      return TakeCopy(description, buffer);
    CheckUsable(context);
    // With one description object on both sides the layout is the same, so the cached item indexes
    // stay valid and no revalidation is needed.
    if (m_description == &description) return m_buffer->CopyFrom(buffer, kCopyWhole);
    // The same file under another description object may be laid out differently, so the
    // description is replaced along with the values. A different file only gives its values by
    // item name, and the declared structure stays.
    if (bSameFile(*m_description, description)) return TakeCopy(description, buffer);
    return TransferFrom(description, buffer);
  }
  m_fileName = name;
  if (m_description == &description && m_buffer) return m_buffer->CopyFrom(buffer, kCopyWhole);
  TakeCopy(description, buffer);
}

void CRecordObject::Assign(CRecordObject& source, CDatabaseContext* context) {
  if (&source == this) return;
  // The source may itself still be waiting for its description; its pointers are dereferenced in
  // the next call.
  source.CheckUsable(context);
  AssignFromRecord(*source.m_description, *source.m_buffer, source.m_fileName, context);
}

void CRecordObject::ResetItems(const std::u16string* items, CDatabaseContext* context) {
  CRecordView view;
  BindView(view, context);
  view.ResetItems(items);
}

void CRecordObject::AssignFromDataSource(CFileDataSource& source) {
  CFileDescription* description = source.pGetDescription();
  CRecordBuffer* buffer = source.pGetCurrentRecordBuffer();
  if (!description || !buffer) RaiseRecordUnusable(source.LogicalName());
  // Has to precede the copy, which takes the memos from the buffer as they are at that moment.
  LoadStoredMemos(source, *buffer);
  m_fileName = source.LogicalName();
  if (m_description == description && m_buffer) return m_buffer->CopyFrom(*buffer, kCopyWhole);
  TakeCopy(*description, *buffer);
}

void CRecordObject::AssignFromDataSourceChecked(CFileDataSource& source, CDatabaseContext* context) {
  CFileDescription* description = source.pGetDescription();
  CRecordBuffer* buffer = source.pGetCurrentRecordBuffer();
  if (!description || !buffer) RaiseRecordUnusable(source.LogicalName());
  LoadStoredMemos(source, *buffer);
  AssignFromRecord(*description, *buffer, source.LogicalName(), context);
}

void CRecordObject::StoreIntoRecord(CFileDataSource& source, CDatabaseContext* context) {
  CheckUsable(context);
  CFileDescription* description = source.pGetDescription();
  CRecordBuffer* buffer = source.pGetCurrentRecordBuffer();
  if (!description || !buffer) RaiseRecordUnusable(source.LogicalName());
  // Only this path carries memos. With differing description objects the values go by item name,
  // and the memos of the data source's record stay as they were.
  if (description == m_description) return buffer->CopyFrom(*m_buffer, kCopyWhole);
  CRecordView to, from;
  to.Bind(*description, *buffer);
  from.Bind(*m_description, *m_buffer);
  TransferItems(to, from);
}

std::u16string RecordText(const CFileDescription& description, CRecordBuffer& record,
                          const std::u16string& itemSeparator, const std::u16string& elementSeparator,
                          bool separateSkipped) {
  CRecordView view;
  view.Bind(description, record);
  std::u16string text;
  bool first = true;
  for (uint32_t i = 0; i < description.nGetItemCount(); ++i) {
    const CItemDescription& item = *description.pGetItem(i);
    if (item.bIsComposite()) break;
    const bool skipped = item.nKind() == kBinaryMemoKind || !record.bHasValue(item);
    if (skipped && !separateSkipped) continue;
    // Written before an item rather than after it, so none trails. For "x", an absent item and "z"
    // with ";" the text is "x;z", or "x;;z" with separateSkipped.
    if (!first) text += itemSeparator;
    first = false;
    if (skipped) continue;
    const uint32_t elements = std::max(item.nDimension(), 1u);
    // Elements "a", "" and "c" joined by "," give "a,c"; "a", "" and "" give "a,".
    for (uint32_t e = 0; e < elements; ++e) {
      CTypedValue value;
      const std::u16string piece = view.ReadItemValue(item, &value, e) ? RecordValueText(value) : std::u16string();
      text += piece;
      // No separator follows an empty element.
      if (e + 1 < elements && !piece.empty()) text += elementSeparator;
    }
  }
  return text;
}

std::u16string CRecordObject::ToText(uint32_t options, CDatabaseContext* context, const std::u16string& itemSeparator,
                                     const std::u16string& elementSeparator, bool* unicode) {
  // CheckUsable is not used here, so a record that still has no description gives an empty text
  // instead of error 71805.
  if (bMayLoadDescription() && context) LoadDescriptionFrom(*context);
  bool wide = (options & kTextUnicode) || context;
  std::u16string text;
  if (m_description && m_buffer) {
    wide = wide || bHasUnicodeItems(*m_description);
    text = RecordText(*m_description, *m_buffer, itemSeparator, elementSeparator, false);
  }
  if (unicode) *unicode = wide;
  return text;
}

std::u16string CRecordObject::GetText(CDatabaseContext* context) {
  return ToText(kTextUnicode, context, u"\t", u"\t", nullptr);
}

CRecordObject* pCreateRecordObject(CDatabaseContext* context, const std::u16string& fileName, CXError* error) noexcept {
  CRecordObject* record = nullptr;
  try {
    record = new CRecordObject();
    if (!fileName.empty()) {
      if (!context) RaiseRecordUnusable(fileName);
      record->bInitFromName(*context, fileName);
    }
    return record;
  } catch (...) {
    // Drops the creation reference and with it the half-built record; the pointer is still null if
    // the allocation itself failed.
    if (record) record->Release();
    ReportRecordFailure(error, kModuleRecordObjects, 3);
    return nullptr;
  }
}
