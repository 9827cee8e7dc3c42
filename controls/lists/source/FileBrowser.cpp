/*
 * Reads a file's records through the list source, turns each into a row by way of the owner, and
 * fills the owner's rows a page at a time. A fill takes its file, key and wanted count from the
 * owner, then repeats read, row building, position saving and adding until the limit, the end or a
 * failure. It then goes back to the last record whose place was saved, because the reads move the
 * source's current record. Saved positions are plain numbers that must be freed through the source
 * by whoever holds them last.
 */
#include "controls/lists/source/FileBrowser.h"

#include <algorithm>
#include <climits>
#include <new>

#include "common/values/CTypedValue.h"
#include "controls/lists/source/ContextItemAccess.h"
#include "controls/lists/content/ListSource.h"
#include "controls/masks/numbers/NumberMask.h"
#include "controls/objectmodel/errors/ControlsError.h"

namespace {

// Options of the engine's reads and of a restored position.
constexpr uint32_t kPlainRead = 0x80, kLockedRead = 0x2080, kSecondVariantRead = 0x400000;
constexpr uint32_t kLockOption = 8;
constexpr uint32_t kRestoreLast = 4;

// The engine's errors a failed read hands on: the others end a read quietly.
constexpr uint32_t kFirstReadErrors[] = {70034, 70021, 70052, 70007, 70199, 70311, 73001, 70202};
// Code 70019 is handed on by a next read only; a first read that meets it just ends without an
// error.
constexpr uint32_t kNextReadErrors[] = {70019, 70034, 70199};

template <size_t N>
bool bListed(const uint32_t (&codes)[N], uint32_t code) noexcept {
  return std::find(std::begin(codes), std::end(codes), code) != std::end(codes);
}

}  // namespace

std::u16string FormatRowCount(int64_t count) noexcept {
  try {
    CNumberMask mask(u"999 999 999 999 999");
    const std::string digits = std::to_string(count);
    std::u16string shown;
    mask.FormatForDisplay(std::u16string(digits.begin(), digits.end()), &shown);
    // Cuts leading blanks and plus signs from the mask's output, so 1234567 gives "1 234 567".
    const size_t first = shown.find_first_not_of(u" +");
    return first == std::u16string::npos ? u"" : shown.substr(first);
  } catch (...) {
    return u"";
  }
}

CFileBrowser::CFileBrowser(IBrowseSource* owner, IListSource* source, IDatabaseContextFace* context) noexcept
    : owner_(owner), source_(source), context_(context) {
  // Only the source is counted here; the owner and the context are held as bare pointers and must
  // outlive their use by the browser.
  if (source_) source_->AddRef();
}

CFileBrowser::~CFileBrowser() {
  // Must come before the source is released, since the saved position is freed through it.
  if (saved_) ReleaseLevels(*saved_);
  if (source_) source_->Release();
}

uint32_t CFileBrowser::SetNames(const std::u16string& file, const std::u16string& key) noexcept {
  // A refusal leaves the earlier names in place.
  if (const uint32_t refused = owner_->nAcceptNames(file, key)) return refused;
  try {
    file_ = file;
    key_ = key;
  } catch (...) {
    return 1;
  }
  return 0;
}

std::u16string CFileBrowser::GetFileName() noexcept { return file_.empty() ? owner_->DefaultFileName() : file_; }

std::u16string CFileBrowser::GetKeyName() noexcept { return key_.empty() ? owner_->DefaultKeyName() : key_; }

int32_t CFileBrowser::nSavePosition(bool allKeys) noexcept {
  if (!source_) return -1;
  return source_->nSavePosition(GetFileName().c_str(), allKeys ? u"" : GetKeyName().c_str());
}

void CFileBrowser::ReleasePosition(int32_t position) noexcept {
  if (position != -1 && source_) source_->FreePosition(position);
}

bool CFileBrowser::bRestorePosition(int32_t position, uint32_t mode, uint32_t flags) noexcept {
  if (position == -1 || !source_) return false;
  // The lock option is on unless kRestoreNoLock is given: mode 4 with flags 0 gives 12. With both
  // flags, kRestoreLock wins on the next line.
  uint32_t options = flags & kRestoreNoLock ? mode & ~kLockOption : mode | kLockOption;
  if (flags & kRestoreLock) options |= kLockOption;
  if ((flags & kRestoreCheckKnown) && !source_->bSamePosition(position, position)) return false;
  return source_->bRestorePosition(position, options);
}

void CFileBrowser::ReadItemValue(CTypedValue* value, const std::u16string& item) noexcept {
  if (source_ && source_->bReadItem(GetFileName().c_str(), item.c_str(), value)) return;
  // The error is written only on a failed read with a context, so a later good read does not clear
  // it.
  if (context_) CopyContextError(context_, &readError_);
  *value = CTypedValue();
}

bool CFileBrowser::bRead(bool first, uint32_t options, CXError* error) noexcept {
  if (!source_) return false;
  const std::u16string file = GetFileName(), key = GetKeyName();
  const bool reverse = owner_->bReverseOrder();
  bool read;
  if (first) read = reverse ? source_->bReadLast(file.c_str(), key.c_str(), options)
                            : source_->bReadFirst(file.c_str(), key.c_str(), options);
  else read = reverse ? source_->bReadPrevious(file.c_str(), key.c_str(), options)
                      : source_->bReadNext(file.c_str(), key.c_str(), options);
  // A record read outside the range counts as no record, and no error is copied, so callers see a
  // normal end.
  if (read) return !source_->bOutOfRange(file.c_str());
  const uint32_t code = source_->nLastError();
  if (error && context_ && (first ? bListed(kFirstReadErrors, code) : bListed(kNextReadErrors, code)))
    CopyContextError(context_, error);
  return false;
}

bool CFileBrowser::bReadFirst(uint32_t flags, CXError* error) noexcept {
  // Flags 3, locked and second variant, give 0x2080 | 0x400000 = 0x402080.
  const uint32_t options = (flags & kReadLocked ? kLockedRead : kPlainRead) |
                           (flags & kReadSecondVariant ? kSecondVariantRead : 0);
  return bRead(true, options, error);
}

// The flags are not used: a next read is plain even when the first one was locked.
bool CFileBrowser::bReadNext(uint32_t, CXError* error) noexcept { return bRead(false, kPlainRead, error); }

// Reads the record and hands it as a row with its saved position, which
// comes back in *position (the caller releases it); *read tells whether a
// record was read.
bool CFileBrowser::bAddRow(bool first, uint32_t flags, CXError* error, int32_t* position, bool* read) noexcept {
  *position = -1;
  *read = first ? bReadFirst(flags, error) : bReadNext(flags, error);
  // A false result with *read set means the row could not be made or was refused; with *read
  // clear, there was no record. nReadOne relies on this difference.
  if (!*read) return false;
  std::u16string row;
  if (!owner_->bReadRow(&row)) return false;
  *position = nSavePosition(false);
  return owner_->bAddRow(row, *position);
}

bool CFileBrowser::bAddFirstRow(uint32_t flags, CXError* error) noexcept {
  int32_t position;
  bool read;
  const bool added = bAddRow(true, flags, error, &position, &read);
  // The position is freed once the owner has seen it, added or not; -1 is ignored.
  ReleasePosition(position);
  return added;
}

bool CFileBrowser::bAddNextRow(uint32_t flags, CXError* error) noexcept {
  int32_t position;
  bool read;
  const bool added = bAddRow(false, flags, error, &position, &read);
  ReleasePosition(position);
  return added;
}

bool CFileBrowser::bIsOrdinalItemType(int32_t type) noexcept {
  switch (type) {
    case 1: case 3: case 4: case 5: case 6: case 7: case 8: case 9: case 12: case 13: case 17: case 19:
    case 20: case 22: case 26: case 27: case 28: case 31:
      return true;
    default:
      return false;
  }
}

bool CFileBrowser::bKeyIsOrdinal(const std::u16string& file, const std::u16string& key) noexcept {
  // An unknown item has kind 0, which is not in the list, so its key is not ordinal.
  return source_ && bIsOrdinalItemType(source_->nItemKind(file.c_str(), key.c_str()));
}

// One record of the page: 1 added, 3 added at the limit, 4 no more, 2 failed.
int32_t CFileBrowser::nReadOne(CBrowseLevels& levels, CXError* error) noexcept {
  int32_t position;
  bool read;
  // The marker is 0 until a row has been added, so the first pass reads first and later ones read
  // next.
  const bool added = bAddRow(levels.parentMarker == 0, levels.readFlags, error, &position, &read);
  if (position != -1) {
    // The newer place replaces the older one even when the owner refused the row, so a failed fill
    // still returns to that record.
    ReleasePosition(levels.lastPosition);
    levels.lastPosition = position;
  }
  if (read && !added) return kFailed;
  // The error object alone separates the end of the file from a failure. It should come in empty,
  // as an error already in it would turn a normal end into kFailed.
  if (!read) return !error || !error->bIsError() ? kNoMore : kFailed;
  ++levels.rowsRead;
  ++levels.parentMarker;
  // The limit is tested after adding, so one row is read even with a limit of 0.
  return levels.rowsRead < levels.rowLimit ? kAdded : kLimitReached;
}

// Reaching the limit and running out of records both return true; *stopped tells them apart.
bool CFileBrowser::bTraverse(CBrowseLevels& levels, bool* stopped, CXError* error) noexcept {
  *stopped = false;
  for (;;) {
    switch (nReadOne(levels, error)) {
      case kAdded:
        continue;
      case kLimitReached:
        *stopped = true;
        return true;
      case kNoMore:
        return true;
      default:
        return false;
    }
  }
}

void CFileBrowser::ReleaseLevels(CBrowseLevels& levels) noexcept {
  ReleasePosition(levels.lastPosition);
  levels.lastPosition = -1;
}

bool CFileBrowser::bFillPage(uint32_t flags, CXError* error) noexcept {
  SBrowseLevel level;
  if (!owner_->bGetLevel(&level)) return false;
  // With both names empty the earlier ones stay. With only one given, the other is set empty and
  // falls back to the owner's default.
  if (!level.file.empty() || !level.key.empty()) {
    if (SetNames(level.file, level.key) != 0) return false;
  }
  rowLimit_ = level.wanted > 0 ? level.wanted : INT_MAX;
  const int32_t maximum = owner_->nMaxRows();
  CBrowseLevels levels;
  // Wanted 50 with a maximum of 1000 stops at 50; wanted 0 means no wish, so the maximum of 1000
  // applies.
  levels.rowLimit = std::min(rowLimit_, maximum);
  levels.readFlags = flags;
  filling_ = true;
  bool stopped = false;
  const bool traversed = bTraverse(levels, &stopped, error);
  filling_ = false;
  // Must run before the levels are released, which frees this position. With no row read it is -1
  // and nothing moves.
  bRestorePosition(levels.lastPosition, kRestoreLast, 0);
  if (traversed && stopped && levels.rowsRead < maximum) {
    // The state is kept, with the place of its last record, for the next fill.
    if (saved_) ReleaseLevels(*saved_);
    // The copy takes over the position number; the local levels have no destructor, so it is not
    // freed twice.
    saved_.reset(new (std::nothrow) CBrowseLevels(levels));
    if (!saved_) ReleaseLevels(levels);
    owner_->RowsRead(levels.rowsRead);
    return true;
  }
  // Stopping at the owner's maximum, not at the wanted count, reports the error, yet the fill
  // still returns true and keeps no state.
  if (traversed && stopped && error) RaiseControlsError(error, kErrTooManyRows, FormatRowCount(levels.rowsRead).c_str());
  ReleaseLevels(levels);
  return traversed;
}
