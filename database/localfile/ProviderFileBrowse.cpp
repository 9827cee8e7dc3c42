// The walks, searches, filters and positions of a provider file: the
// provider positions itself, the engine reads where it stands.
#include <algorithm>
#include <cstring>
#include <vector>

#include "common/values/CTypedValue.h"
#include "database/descriptions/ItemDescription.h"
#include "database/descriptions/ItemTypes.h"
#include "database/localfile/BufferHolder.h"
#include "database/localfile/LocalFile.h"
#include "database/localfile/ProviderFile.h"
#include "database/localfile/ProviderOptions.h"
#include "database/records/RecordView.h"

namespace {

// Joined to the options that SeekKey passes to MapProviderOptions; only the mapped bits go on to
// the table's seek.
constexpr uint32_t kRawValue = 0x1000000;
// The engine's own walk steps lock nothing: a record they pass over is
// not the one read.
constexpr uint32_t kBrowseLockCode = 0;

// A value of the key item in stored form; a length below 0 stands for
// the whole key.
std::vector<uint8_t> StoredValue(const CItemDescription* item, const uint8_t* value, int32_t length) {
  // An absent value becomes an empty vector, the same as a value of length 0; bKeyInRange takes an
  // empty bound as an open side.
  if (!value) return {};
  // With length -1 and an 8-byte key, 8 bytes are copied, so the caller's value must be at least
  // that long. With neither a length nor an item nothing is copied.
  const size_t size = length >= 0 ? size_t(length) : item ? item->nGetKeySize() : 0;
  return std::vector<uint8_t>(value, value + size);
}

// The bytes of a value sought on the key: at most the key's length.
size_t nSoughtLength(const CItemDescription* item, const std::vector<uint8_t>& value) noexcept {
  // A 12-byte value on an 8-byte key is sought by its first 8 bytes; without a key item it is
  // sought whole.
  return item ? std::min<size_t>(value.size(), item->nGetKeySize()) : value.size();
}

// A text item: 8-bit text or bytes with their length.
bool bIsText(const CItemDescription& item) noexcept {
  return item.nKind() == kKindText || item.nKind() == kKindBinary;
}

// A binary value of the bytes.
void SetBinary(CTypedValue& value, const uint8_t* bytes, size_t length) {
  value.SetType(kTypeBuffer);
  value.nSetContent(bytes, uint32_t(length));
}

}  // namespace

// For moves that must end on a record: the -1 of llStandsOn becomes the end-of-file exception.
// Code that can go on after a miss calls llStandsOn itself.
int64_t CProviderFile::llPositioned(const char16_t* keyName) {
  const int64_t record = llStandsOn(keyName);
  if (record == -1) throw CXException_EOF();
  return record;
}

// The table takes the step itself. On other tables the record reached is the answer; on an XBase
// table it may lie outside the range, so its key is tested and the walk may go further.
int64_t CProviderFile::ReadInOrder(uint32_t key, SKeyBrowse& browse, uint32_t direction) {
  return Run([&] {
    Check(m_table->bReadByKey(&m_call, KeyName(key), direction, false, 0, 0, 0));
    browse.Cursor().recordNumber = llPositioned(KeyName(key));
    browse.Cursor().positioned = true;
    if (!bIsXBase()) return browse.Cursor().recordNumber;
    // Reading the current record again only refreshes the cursor's key: no range test is made and
    // the position does not move.
    if (direction == kStepCurrent) {
      BufferHolder record(Fetch(nullptr));
      if (const CItemDescription* item = pKeyItem(key)) bExtractKey(*record, *item, browse.Cursor().key);
      return browse.Cursor().recordNumber;
    }
    // First goes on as next, last as previous.
    const bool forward = direction == kStepFirst || direction == kStepNext;
    // The record just reached is tested before any further step, so one already in the range is
    // returned as it is.
    return llWalkIntoRange(key, browse, forward ? kStepNext : kStepPrevious, false);
  });
}

int64_t CProviderFile::ReadInOrder(int64_t, uint32_t direction) {
  return Run([&] {
    Check(m_table->bReadByKey(&m_call, u"", direction, false, 0, 0, 0));
    return llPositioned(u"");
  });
}

int64_t CProviderFile::SkipRecords(uint32_t key, SKeyBrowse& browse, uint32_t direction, int64_t count,
                                   int64_t* skipped) {
  return Run([&] {
    int64_t scratch = 0;
    Check(m_table->bSkip(&m_call, KeyName(key), direction, count, 1, 0, &scratch, 0));
    browse.Cursor().recordNumber = llPositioned(KeyName(key));
    browse.Cursor().positioned = true;
    if (skipped) *skipped = count;
    return browse.Cursor().recordNumber;
  });
}

// Returns -1 when the seek leaves the table outside its records, so that Seek and ReadBound can
// start an XBase walk from an end instead of failing.
int64_t CProviderFile::SeekKey(uint32_t key, const std::vector<uint8_t>& value, bool exact, bool forward) {
  CTypedValue typed;
  SetBinary(typed, value.data(), nSoughtLength(pKeyItem(key), value));
  const SProviderOptions mapped = MapProviderOptions(kRawValue | (exact ? 0u : uint32_t(kSeekGeneric)));
  Check(m_table->bSeek(&m_call, KeyName(key), typed, exact, false, 0, 0, forward, mapped.bits));
  return llStandsOn(KeyName(key));
}

// Gives -1 instead of throwing; llWalkIntoRange also compares the result with the record it left,
// to notice a step that did not move.
int64_t CProviderFile::BrowseStep(uint32_t key, uint32_t direction) {
  Check(m_table->bReadByKey(&m_call, KeyName(key), direction, false, kBrowseLockCode, 0, 0));
  return llStandsOn(KeyName(key));
}

int64_t CProviderFile::llStandsOn(const char16_t* keyName) {
  // Starts as out: if the call leaves it unset, no record number is reported.
  int32_t out = 1;
  Check(m_table->bIsOut(&m_call, keyName, &out));
  return out ? -1 : m_table->llGetRecordNumber(&m_call);
}

void CProviderFile::Seek(uint32_t key, SKeyBrowse& browse, const std::vector<uint8_t>& value, bool exact,
                         bool forward) {
  const bool found = SeekKey(key, value, exact, forward) != -1;
  if (bIsXBase()) {
    // The engine checks where the table's seek led and walks on from it.
    if (!found) StartAtEnd(key, forward);
    // The walk tests both range and value, so a start at the file's end is corrected here; if no
    // record fits, the walk throws the end-of-file exception.
    llWalkIntoRange(key, browse, forward ? kStepNext : kStepPrevious, true);
    return;
  }
  if (!found) throw CXException_EOF();
  browse.Cursor().recordNumber = m_table->llGetRecordNumber(&m_call);
  browse.Cursor().positioned = true;
  // The provider decides what matches: the entry reached holds the value.
  browse.Cursor().key.assign(value.begin(), value.begin() + std::ptrdiff_t(nSoughtLength(pKeyItem(key), value)));
}

void CProviderFile::ReadFirstInRange(uint32_t key, SKeyBrowse& browse) {
  Run([&] { ReadBound(key, browse, false); });
}

void CProviderFile::ReadLastInRange(uint32_t key, SKeyBrowse& browse) {
  Run([&] { ReadBound(key, browse, true); });
}

// The first record is sought forward from the lower bound, the last backward from the upper one.
void CProviderFile::ReadBound(uint32_t key, SKeyBrowse& browse, bool last) {
  const std::vector<uint8_t>& bound = last ? browse.Upper() : browse.Lower();
  if (!bIsXBase()) return Seek(key, browse, bound, false, !last);
  // A miss is no failure on an XBase table: the walk begins at the first record for the lower
  // bound, at the last for the upper. The bound is only a starting point, so the walk tests the
  // range but no searched value.
  if (SeekKey(key, bound, false, !last) == -1) StartAtEnd(key, !last);
  llWalkIntoRange(key, browse, last ? kStepPrevious : kStepNext, false);
}

void CProviderFile::ReadSeek(uint32_t key, SKeyBrowse& browse, const uint8_t* value, int32_t length,
                             uint32_t options, std::vector<uint8_t>* compared) {
  Run([&] {
    const CItemDescription* item = pKeyItem(key);
    const std::vector<uint8_t> bytes = StoredValue(item, value, length);
    const bool forward = (options & kSeekForward) != 0, generic = (options & kSeekGeneric) != 0;
    // An XBase table's keys are of its own form: the value searched too.
    std::vector<uint8_t> searched = item ? BuildSearchKey(*item, bytes) : bytes;
    // Filled before the seek, so the caller has the compared form even when the search ends in an
    // exception.
    if (compared) *compared = searched;
    // Must come before Seek: the walk compares each record's key with this value through
    // CheckRecordItems.
    if (bIsXBase()) browse.SetSearched(searched, generic);
    const std::vector<uint8_t>* start = &bytes;
    // A text prefix inside the range is sought from the range's bound.
    if (bIsXBase() && item && generic && browse.filtered && bIsText(*item) && bKeyInRange(searched, browse)) {
      const std::vector<uint8_t>& bound = forward ? browse.Lower() : browse.Upper();
      // An open side has no bound to start from, so the value itself stays the start.
      if (!bound.empty()) start = &bound;
    }
    Seek(key, browse, *start, !generic, forward);
  });
}

// A negative key stands for the order without a key, given to the table as an empty name. No
// record is read here: the saved number is only noted in the cursor and returned.
int64_t CProviderFile::RestorePosition(int32_t key, SKeyBrowse* browse, int64_t saved) {
  // The provider walks the key from the record it stands on.
  return Run([&] {
    Check(m_table->bChangeKey(&m_call, key < 0 ? u"" : KeyName(uint32_t(key)), 0));
    if (browse) {
      browse->Cursor().recordNumber = saved;
      browse->Cursor().positioned = true;
    }
    return saved;
  });
}

void CProviderFile::FilterEx(const CItemDescription& item, SKeyBrowse& browse, const uint8_t* lower,
                             int32_t lowerLength, const uint8_t* upper, int32_t upperLength) {
  Run([&] {
    // Set before the kinds of table part, because the cursor's range is also what ReadBound seeks
    // from on tables that filter themselves.
    browse.SetRange(StoredValue(&item, lower, lowerLength), StoredValue(&item, upper, upperLength));
    browse.filtered = lower || upper;
    if (!lower && !upper) return Check(m_table->bDeactivateFilter(&m_call, item.Name().c_str(), 0));
    // The engine keeps the ranges of an XBase table itself.
    if (bIsXBase()) {
      // The walk tests a range against the bytes of a record's key, so an item that is not a key
      // cannot carry one.
      if (!item.bIsKey()) RaiseNotAKey(item.Name());
      browse.lowerKey = lower ? BuildSearchKey(item, browse.Lower()) : std::vector<uint8_t>();
      browse.upperKey = upper ? BuildSearchKey(item, browse.Upper()) : std::vector<uint8_t>();
      return;
    }
    CTypedValue low, high;
    if (lower) TypedBound(item, browse.Lower(), low);
    if (upper) TypedBound(item, browse.Upper(), high);
    // A null pointer leaves that side open, so a filter may have one bound only.
    Check(m_table->bSetFilter(&m_call, item.Name().c_str(), lower ? &low : nullptr, 0, upper ? &high : nullptr, 0,
                              nullptr));
  });
}

void CProviderFile::TypedBound(const CItemDescription& item, const std::vector<uint8_t>& stored, CTypedValue& out) {
  if (!item.bIsComposite()) {
    // The bound is laid where the item lies in a record, so that the record view can turn the
    // stored bytes into a typed value.
    BufferHolder scratch(CRecordBuffer::pCreate(*m_description));
    const size_t length = std::min<size_t>(stored.size(), item.nElementSize());
    if (length) std::memcpy(scratch->pGetItemValue(item, 0), stored.data(), length);
    CRecordView view;
    view.Bind(*m_description, *scratch);
    // When the view cannot read the item, the bound goes as bytes, like that of a composite key.
    if (view.ReadItemValue(item, &out, 0)) return;
  }
  // A composite key's bound goes as its bytes.
  SetBinary(out, stored.data(), stored.size());
}

void CProviderFile::CancelSearch(const char16_t* keyName) {
  Run([&] { Check(m_table->bCancelSearch(&m_call, keyName)); });
}

// The place is measured from where the table stands; the cursor and record number passed in are
// not used. The result stays -1 if the call succeeds without setting it.
int32_t CProviderFile::nGetCurrentPosition(int32_t key, const SKeyBrowse&, int64_t, uint32_t precision) {
  return Run([&] {
    int32_t perMille = -1;
    const char16_t* name = key < 0 ? u"" : KeyName(uint32_t(key));
    Check(m_table->bGetPosition(&m_call, name, &perMille, nPositionModeCode(precision), 0));
    return perMille;
  });
}

int64_t CProviderFile::SetPosition(int32_t key, SKeyBrowse& browse, int32_t perMille, uint32_t precision,
                                   uint32_t options) {
  return Run([&] {
    const char16_t* name = key < 0 ? u"" : KeyName(uint32_t(key));
    Check(m_table->bSetPosition(&m_call, name, perMille, nPositionModeCode(precision), nPositionOptions(options)));
    // The cursor takes the record really reached, since a per mille value names only a place in
    // the order; a place without a record throws the end-of-file exception.
    browse.Cursor().recordNumber = llPositioned(name);
    browse.Cursor().positioned = true;
    return browse.Cursor().recordNumber;
  });
}
