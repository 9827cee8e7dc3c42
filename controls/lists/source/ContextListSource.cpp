/*
 * Serves a list with the records of a data file by turning each request into a numbered call on a
 * database context. Moves and seeks change the file's current record, which item reads, writes and
 * llCurrentRecord then work on. A caller that must not disturb that record saves it with
 * nSavePosition, restores it with bRestorePosition and gives it up with FreePosition. Failures
 * come back as false, with the reason read afterwards through nLastError; the unavailable_ flag
 * tells a request this source does not offer from an error of the context.
 */
#include "controls/lists/source/ContextListSource.h"

#include <algorithm>
#include <new>

#include "common/component/DatabaseContextFace.h"
#include "common/errors/CXError.h"
#include "common/heapstrings/HeapString.h"
#include "common/text/WideText.h"
#include "common/values/CTypedValue.h"
#include "controls/lists/source/ContextItemAccess.h"

namespace {

// The options word the context takes as "none given".
constexpr uintptr_t kOmittedOptions = 0x80;
// The modify or add of a row written back from a list.
constexpr uintptr_t kModifyOption = 64;
// Told for an operation the context does not offer.
constexpr uint32_t kErrNotOffered = 72326;

uintptr_t Word(const void* p) noexcept { return reinterpret_cast<uintptr_t>(p); }
// Null names become empty texts. nSavePosition also builds strings from the result, which a null
// pointer would not allow.
const char16_t* Text(const char16_t* text) noexcept { return text ? text : u""; }

}  // namespace

CContextListSource* CContextListSource::pNew(IDatabaseContextFace* context) noexcept {
  // The constructor already calls the context, so null has to be turned away before it. A failed
  // allocation answers null as well.
  if (!context) return nullptr;
  return new (std::nothrow) CContextListSource(context);
}

CContextListSource::CContextListSource(IDatabaseContextFace* context) noexcept : context_(context) {
  // Keeps the context referenced for the life of this object; the destructor gives the reference
  // back.
  nCall(kOpAddRef);
}

CContextListSource::~CContextListSource() { nCall(kOpReleaseNoCaller); }

void CContextListSource::Release() noexcept {
  // fetch_sub returns the count before the subtraction, so 1 means that the last reference has
  // just gone.
  if (references_.fetch_sub(1) == 1) delete this;
}

uintptr_t CContextListSource::nCall(uint32_t position, uintptr_t a1, uintptr_t a2, uintptr_t a3, uintptr_t a4,
                                    uintptr_t a5) noexcept {
  return nCallContext(context_, position, a1, a2, a3, a4, a5);
}

// The flag makes nLastError answer kErrNotOffered. It stays set until an operation that clears it,
// such as a move, seek or item read, is called.
bool CContextListSource::bUnavailable() noexcept {
  unavailable_ = true;
  return false;
}

// The file must be known to the context; its records are read on demand.
bool CContextListSource::bDeclareBrowse(const char16_t* file, const char16_t*) noexcept { return bOpenFile(file); }

// The existence test answers 0 without an error for a name the context does
// not know; listing its items leaves the context's "unknown file" error for
// the caller to report.
bool CContextListSource::bOpenFile(const char16_t* file) noexcept {
  unavailable_ = false;
  uint32_t exists = 0;
  if (nCall(kOpFileExists, Word(Text(file)), Word(&exists)) == 0) return false;
  if (exists != 0) return true;
  std::u16string items;
  bListLines(kOpListItems, file, &items);
  return false;
}

// The context hands over a heap string that is copied and then freed on success and failure alike.
// On failure the caller's lines are left unchanged.
bool CContextListSource::bListLines(uint32_t position, const char16_t* file, std::u16string* lines,
                                    uintptr_t options) noexcept {
  char16_t* text = nullptr;
  const bool listed = nCall(position, Word(&text), Word(Text(file)), options) != 0 && text;
  if (listed) *lines = text;
  HStrFree(&text);
  return listed;
}

bool CContextListSource::bFirstItemName(const char16_t* file, std::u16string* name) noexcept {
  std::u16string lines;
  if (!bListLines(kOpListItems, file, &lines)) return false;
  *name = lines.substr(0, lines.find_first_of(u"\r\n\t"));
  // The name ends at the first tab or line break, so a detailed line would give its name too. An
  // empty list counts as a failure.
  return !name->empty();
}

bool CContextListSource::bFindListLine(uint32_t position, const char16_t* file, const char16_t* name,
                                       uintptr_t options, std::u16string* line) noexcept {
  std::u16string lines;
  if (!name || !bListLines(position, file, &lines, options)) return false;
  for (size_t start = 0; start < lines.size();) {
    // The last line may have no line break; the end of the text then closes it.
    const size_t end = std::min(lines.find_first_of(u"\r\n", start), lines.size());
    *line = lines.substr(start, end - start);
    // Only the part before the first tab is compared, without regard to case. A line without a tab
    // is compared whole.
    if (nWideCompareNoCase(line->substr(0, line->find(u'\t')).c_str(), name) == 0) return true;
    // Skips the whole run of break characters, so a CR LF pair yields no empty line. After the
    // last line the result is npos, which ends the loop.
    start = lines.find_first_not_of(u"\r\n", end);
  }
  return false;
}

bool CContextListSource::bListHolds(uint32_t position, const char16_t* file, const char16_t* name) noexcept {
  std::u16string line;
  return bFindListLine(position, file, name, 0, &line);
}

bool CContextListSource::bFileProperty(const char16_t* file, int32_t property, CTypedValue* value) noexcept {
  CXError error;
  // The error object is local and dropped, so the caller learns of a failure by the false answer
  // alone.
  return nCallContext(context_, kOpGetNameProperty, Word(Text(file)), uintptr_t(property), Word(value), 0, 0,
                      Word(&error)) != 0;
}

// The detailed item line: name, "T" or "N", type, size, element count,
// caption.
int32_t CContextListSource::nItemKind(const char16_t* file, const char16_t* item) noexcept {
  // The type is the number after the second tab. In a line starting "ID", tab, "N", tab, "6", the
  // tabs are at 2 and 4, the digits start at 5 and the kind is 6. A missing item or a line with
  // fewer than two tabs gives 0.
  std::u16string line;
  if (!bFindListLine(kOpListItems, file, item, kListItemDetails, &line)) return 0;
  const size_t first = line.find(u'\t');
  const size_t second = first == std::u16string::npos ? first : line.find(u'\t', first + 1);
  if (second == std::u16string::npos) return 0;
  int32_t kind = 0;
  // The cap is applied at each digit, so a long run of digits stays at 0xFFFF and cannot overflow
  // the 32-bit number.
  for (size_t i = second + 1; i < line.size() && line[i] >= u'0' && line[i] <= u'9'; ++i)
    kind = std::min(kind * 10 + int32_t(line[i] - u'0'), 0xFFFF);
  return kind;
}

bool CContextListSource::bHasKey(const char16_t* file, const char16_t* item) noexcept {
  return bListHolds(kOpListKeys, file, item);
}

bool CContextListSource::bHasItem(const char16_t* file, const char16_t* item) noexcept {
  return bListHolds(kOpListItems, file, item);
}

// The list's options are not passed on: each move goes out with kOmittedOptions.
bool CContextListSource::bMove(uint32_t position, const char16_t* file, const char16_t* key, uint32_t) noexcept {
  unavailable_ = false;
  return nCall(position, Word(Text(file)), Word(Text(key)), kOmittedOptions) != 0;
}

bool CContextListSource::bReadFirst(const char16_t* file, const char16_t* key, uint32_t options) noexcept {
  return bMove(kOpReadFirst, file, key, options);
}
bool CContextListSource::bReadLast(const char16_t* file, const char16_t* key, uint32_t options) noexcept {
  return bMove(kOpReadLast, file, key, options);
}
bool CContextListSource::bReadNext(const char16_t* file, const char16_t* key, uint32_t options) noexcept {
  return bMove(kOpReadNext, file, key, options);
}
bool CContextListSource::bReadPrevious(const char16_t* file, const char16_t* key, uint32_t options) noexcept {
  return bMove(kOpReadPrevious, file, key, options);
}

// A reading search on the key item: of the entries that start with the
// value when the list asks for a generic search, else of the whole value
// (a miss stands on the next entry, the nearest one). True when found.
// The search ends with the seek, so that the list's walks from the record
// found meet every entry again; a failed search keeps its error.
bool CContextListSource::bSeek(uint32_t position, const char16_t* file, const char16_t* item,
                               const CTypedValue& value, uint32_t options) noexcept {
  // Cleared first because nLastError is asked below: a flag left from an earlier refused request
  // would make a plain miss look like a failed search.
  unavailable_ = false;
  constexpr uintptr_t kEngineGeneric = 0x1000;
  // All bits of kSeekGeneric must be set, not just one of them.
  const uintptr_t engine = (options & listsource::kSeekGeneric) == listsource::kSeekGeneric ? kEngineGeneric : 0;
  const bool found = nCall(position, Word(Text(file)), Word(Text(item)), Word(&value), engine) != 0;
  // A miss without an error goes on to the cancel, which leaves the search but still answers false
  // to the caller.
  if (!found && nLastError() != 0) return false;
  nCall(kOpCancelSearch, Word(Text(file)), Word(Text(item)));
  return found;
}
bool CContextListSource::bSeekFirst(const char16_t* file, const char16_t* item, const CTypedValue& value,
                                    uint32_t options) noexcept {
  return bSeek(kOpReadSearchForward, file, item, value, options);
}
bool CContextListSource::bSeekLast(const char16_t* file, const char16_t* item, const CTypedValue& value,
                                   uint32_t options) noexcept {
  return bSeek(kOpReadSearchBackward, file, item, value, options);
}

// One record at a time, so that the count moved is exact at either end.
bool CContextListSource::bSkipCounted(const char16_t* file, const char16_t* key, int64_t* count,
                                      uint32_t options) noexcept {
  // The sign gives the direction. Asked for -3 with only two records before the current one, it
  // reads back twice, sets the count to -2 and answers false. A count of 0 moves nothing and
  // answers true.
  const int64_t wanted = *count;
  const uint32_t step = wanted < 0 ? kOpReadPrevious : kOpReadNext;
  int64_t moved = 0;
  while (moved != wanted && bMove(step, file, key, options)) moved += wanted < 0 ? -1 : 1;
  *count = moved;
  return moved == wanted;
}

bool CContextListSource::bGetPerMillePosition(int32_t*, const char16_t*, const char16_t*, uint32_t) noexcept {
  return bUnavailable();
}
bool CContextListSource::bGoToPerMillePosition(const char16_t*, const char16_t*, int32_t, uint32_t) noexcept {
  return bUnavailable();
}

bool CContextListSource::bCount(int64_t* count, const char16_t* file, uint32_t) noexcept {
  // The context fills in the count as two 32-bit halves, low one first: words 5 and 1 make
  // 4294967301.
  uint32_t words[2] = {};
  if (!nCall(kOpGetRecordCount, Word(words), Word(Text(file)), 0)) return false;
  *count = int64_t(uint64_t(words[1]) << 32 | words[0]);
  return true;
}

// Without places by key or per mille, a row's number is counted by
// reading the records before it.
bool CContextListSource::bCountNeedsIteration(bool* needed, const char16_t*, const char16_t*) noexcept {
  *needed = true;
  return true;
}

bool CContextListSource::bProgressiveCount(bool* offered, const char16_t*) noexcept {
  *offered = false;
  return true;
}

void CContextListSource::GetCountProgress(int64_t* count, bool* running, const char16_t* file) noexcept {
  *running = false;
  // The count is complete after one call, so nothing is ever running; a failed count shows as 0.
  if (!bCount(count, file, 0)) *count = 0;
}

bool CContextListSource::bFlag(uint32_t position, const char16_t* file) noexcept {
  uint32_t flag = 0;
  // A failed call reads as false, so bOutOfRange then reports the file as in range.
  return nCall(position, Word(&flag), Word(Text(file))) != 0 && flag != 0;
}

bool CContextListSource::bFound(const char16_t* file) noexcept { return bFlag(kOpIsFound, file); }
bool CContextListSource::bOutOfRange(const char16_t* file) noexcept { return bFlag(kOpIsOut, file); }

int64_t CContextListSource::llCurrentRecord(const char16_t* file) noexcept {
  uint32_t words[2] = {};
  if (!nCall(kOpGetCurrentRecord, Word(words), Word(Text(file)))) return -1;
  const int64_t record = int64_t(uint64_t(words[1]) << 32 | words[0]);
  // Zero and negative numbers become -1, so callers need to test only the sign.
  return record > 0 ? record : -1;
}

bool CContextListSource::bReadRecordNumber(const char16_t* file, int64_t record) noexcept {
  unavailable_ = false;
  // The number is split into the low and the high half, the reverse of how llCurrentRecord joins
  // them: 4294967301 goes out as 5 and 1.
  return record > 0 && nCall(kOpReadRecord, Word(Text(file)), uint32_t(uint64_t(record)),
                             uint32_t(uint64_t(record) >> 32), kOmittedOptions) != 0;
}

bool CContextListSource::bReadItem(const char16_t* file, const char16_t* item, CTypedValue* value) noexcept {
  unavailable_ = false;
  // With no current record the item is not read at all, and the caller's value stays as it was.
  return !bOutOfRange(file) && bReadContextItem(context_, Text(file), Text(item), value);
}

bool CContextListSource::bWriteItem(const char16_t* file, const char16_t* item, const CTypedValue& value) noexcept {
  unavailable_ = false;
  return bWriteContextItem(context_, Text(file), Text(item), value);
}

bool CContextListSource::bMarkItemNull(const char16_t* file, const char16_t* item) noexcept {
  unavailable_ = false;
  return bMarkContextItemNull(context_, Text(file), Text(item));
}

bool CContextListSource::bModifyCurrentRecord(const char16_t* file) noexcept {
  unavailable_ = false;
  // Record 0 is the current record.
  return nCall(kOpModifyRecord, Word(Text(file)), 0, 0, kModifyOption) != 0;
}

bool CContextListSource::bResetRecord(const char16_t* file) noexcept {
  unavailable_ = false;
  return nCall(kOpResetRecord, Word(Text(file)), 0) != 0;
}

bool CContextListSource::bAddRecord(const char16_t* file) noexcept {
  unavailable_ = false;
  return nCall(kOpAddRecord, Word(Text(file)), kModifyOption) != 0;
}

bool CContextListSource::bDeleteRecord(const char16_t* file) noexcept {
  return nCall(kOpDeleteRecord, Word(Text(file)), 0, 0) != 0;
}

int32_t CContextListSource::nSavePosition(const char16_t* file, const char16_t* key) noexcept {
  // Out of range there is no record to come back to. CListBox::RestoreFilePlace skips negative
  // places.
  if (bOutOfRange(file)) return listsource::kNoPosition;
  const int64_t record = llCurrentRecord(file);
  if (record < 0) return listsource::kNoPosition;
  try {
    SPosition& saved = positions_[nextPosition_] = {Text(file), Text(key), record, {}, false};
    // The key's value is taken now, while its record is still current, because bSearchKeyTo needs
    // it after the file has moved. Without a key the flag stays false and the restore goes by
    // record number.
    saved.keyRead = !saved.key.empty() && bReadContextItem(context_, saved.file.c_str(), saved.key.c_str(),
                                                           &saved.keyValue);
  } catch (...) {
    return listsource::kNoPosition;
  }
  // The number advances only after the place is stored, and a freed number is not handed out
  // again, so a stale one is found unknown instead of naming another place.
  return nextPosition_++;
}

// A key keeps its own place: the record is reached along the key, so that
// the next read on the key goes on from there. The key's value is searched
// and its equal entries walked up to the record; a key whose value was not
// read, or whose entry changed since, is walked from its first entry.
bool CContextListSource::bRestoreOnKey(const SPosition& position) noexcept {
  if (position.keyRead && bSearchKeyTo(position)) return true;
  return bWalkKeyTo(position);
}

bool CContextListSource::bSearchKeyTo(const SPosition& position) noexcept {
  const char16_t* file = position.file.c_str();
  const char16_t* key = position.key.c_str();
  // Searches the whole value, not a generic start. If records 7, 9 and 12 share it and 12 was
  // saved, the search stands on 7 and two reads reach 12. The walk ends as soon as bFound turns
  // false.
  bool read = nCall(kOpReadSearchForward, Word(file), Word(key), Word(&position.keyValue), 0) != 0 && bFound(file);
  while (read && llCurrentRecord(file) != position.record)
    read = bMove(kOpReadNext, file, key, 0) && bFound(file);
  // Cancelled whether or not the record was reached, so that later reads on the key are not tied
  // to this value.
  nCall(kOpCancelSearch, Word(file), Word(key));
  return read;
}

bool CContextListSource::bWalkKeyTo(const SPosition& position) noexcept {
  const char16_t* file = position.file.c_str();
  const char16_t* key = position.key.c_str();
  // The cost grows with the number of entries before the record. If the record is no longer on the
  // key, the walk runs until a read fails and leaves the file away from its old place.
  for (bool read = bMove(kOpReadFirst, file, key, 0); read; read = bMove(kOpReadNext, file, key, 0))
    if (llCurrentRecord(file) == position.record) return true;
  return false;
}

// The place stays stored after a restore and can be used again until FreePosition. An unknown
// number answers false without moving the file.
bool CContextListSource::bRestorePosition(int32_t position, uint32_t) noexcept {
  const auto saved = positions_.find(position);
  if (saved == positions_.end()) return false;
  if (!saved->second.key.empty()) return bRestoreOnKey(saved->second);
  return bReadRecordNumber(saved->second.file.c_str(), saved->second.record);
}

int64_t CContextListSource::llRecordOfPosition(int32_t position) const noexcept {
  const auto saved = positions_.find(position);
  return saved == positions_.end() ? -1 : saved->second.record;
}

void CContextListSource::FreePosition(int32_t position) noexcept { positions_.erase(position); }

int32_t CContextListSource::nDuplicatePosition(int32_t position) noexcept {
  const auto saved = positions_.find(position);
  if (saved == positions_.end()) return listsource::kNoPosition;
  try {
    // The copy has a number of its own, so either place can be freed without losing the other.
    positions_[nextPosition_] = saved->second;
  } catch (...) {
    return listsource::kNoPosition;
  }
  return nextPosition_++;
}

bool CContextListSource::bSamePosition(int32_t first, int32_t second) noexcept {
  const auto a = positions_.find(first), b = positions_.find(second);
  // Compares file and record only: places saved on different keys are the same if they hold the
  // same record. An unknown number matches nothing, not even itself.
  return a != positions_.end() && b != positions_.end() && a->second.file == b->second.file &&
         a->second.record == b->second.record;
}

bool CContextListSource::bSetFilter(const char16_t*, const char16_t*, const CTypedValue&, const CTypedValue&) noexcept {
  return bUnavailable();
}

bool CContextListSource::bFilterKeyItem(const char16_t* file, std::u16string* key) noexcept {
  char16_t* name = nullptr;
  // An empty name counts as no filter, and the caller's key is then left untouched. The heap
  // string is freed in both cases.
  const bool inForce = nCall(kOpGetCurrentKeyName, Word(Text(file)), Word(&name)) != 0 && name && *name;
  if (inForce) *key = name;
  HStrFree(&name);
  return inForce;
}

uint32_t CContextListSource::nLastError() noexcept {
  // The flag comes first, as the context knows nothing of a refused request and may still hold an
  // older error.
  if (unavailable_) return kErrNotOffered;
  const CXError* last = pLastError();
  return last ? uint32_t(last->nCode) : 0;
}

const char16_t* CContextListSource::pszErrorText() noexcept {
  const CXError* last = unavailable_ ? nullptr : pLastError();
  return last && last->pszMessage ? last->pszMessage : u"";
}

const CXError* CContextListSource::pLastError() noexcept {
  const auto* last = reinterpret_cast<const CXError*>(nCall(kOpGetLastError));
  // The context can answer with an error record that holds no error; that becomes null, so callers
  // need one test.
  return last && last->bIsError() ? last : nullptr;
}
