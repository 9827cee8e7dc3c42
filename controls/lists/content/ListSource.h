#pragma once
// IListSource: what a list's content model asks of the database engine to
// browse a data file, view or query in the order of a key item: reads by
// key, seeks, 64-bit skips, per-mille positions, counts, the found and
// out-of-range states, record states, saved positions, filters between two
// bounds, the browse declaration and the owner window's attachment. The
// engine's connection context answers it through one adapter. Operations
// answer true on success; the last error code tells why one failed.
#include <cstdint>
#include <string>

#include "common/values/CTypedValue.h"

namespace listsource {

// Read options.
inline constexpr uint32_t kReadPlain = 128;
inline constexpr uint32_t kReadLocked = 8320;
inline constexpr uint32_t kReadSecondVariant = 0x400000;
// Seek options.
inline constexpr uint32_t kSeekExact = 4096;
inline constexpr uint32_t kSeekGeneric = 8192;
inline constexpr uint32_t kSeekNearest = 0x7000;
// Per-mille positions and counts.
inline constexpr uint32_t kPerMilleOption = 1041;
inline constexpr uint32_t kCountOption = 1;
// Restore modes of saved positions.
inline constexpr uint32_t kRestoreQuiet = 2;
inline constexpr uint32_t kRestoreKeep = 4;
inline constexpr uint32_t kRestoreSelected = 6;
inline constexpr uint32_t kRestoreAfterFilter = 8;
inline constexpr uint32_t kCheckPositionFirst = 0x4000;
// Record states.
inline constexpr int32_t kRecordDeleted = 4;
// Errors the content model tells apart.
inline constexpr uint32_t kErrRetryWithVariant = 70100;
inline constexpr uint32_t kErrEndOfNext = 70019;
inline constexpr uint32_t kErrPositionGone = 70018;
// The failures of a next or previous read that the user is told of (70034,
// 70199 and 70311: a damaged memo chain); other codes end the rows quietly.
inline constexpr uint32_t kReportedReadErrors[] = {70034, 70199, 70311};

inline constexpr int32_t kNoPosition = -1;

}  // namespace listsource

class IListSource {
 public:
  virtual void AddRef() noexcept = 0;
  virtual void Release() noexcept = 0;

  // The browse of a file: declared before reading, released at the end.
  virtual bool bDeclareBrowse(const char16_t* file, const char16_t* keyItem) noexcept = 0;
  virtual void ReleaseBrowse(const char16_t* file) noexcept = 0;
  virtual bool bOpenFile(const char16_t* file) noexcept = 0;
  virtual void SetSizeHint(const char16_t* file, int32_t rows) noexcept = 0;

  // Reads in key order; the record read becomes current.
  virtual bool bReadFirst(const char16_t* file, const char16_t* key, uint32_t options) noexcept = 0;
  virtual bool bReadLast(const char16_t* file, const char16_t* key, uint32_t options) noexcept = 0;
  virtual bool bReadNext(const char16_t* file, const char16_t* key, uint32_t options) noexcept = 0;
  virtual bool bReadPrevious(const char16_t* file, const char16_t* key, uint32_t options) noexcept = 0;
  // The first or last record whose item matches the value.
  virtual bool bSeekFirst(const char16_t* file, const char16_t* item, const CTypedValue& value,
                          uint32_t options) noexcept = 0;
  virtual bool bSeekLast(const char16_t* file, const char16_t* item, const CTypedValue& value,
                         uint32_t options) noexcept = 0;
  // Moves by *count records (negative: backwards); *count becomes the
  // number of records actually moved.
  virtual bool bSkipCounted(const char16_t* file, const char16_t* key, int64_t* count, uint32_t options) noexcept = 0;
  // Positions 1 to 1000 of the current record in key order.
  virtual bool bGetPerMillePosition(int32_t* position, const char16_t* file, const char16_t* key,
                                    uint32_t options) noexcept = 0;
  virtual bool bGoToPerMillePosition(const char16_t* file, const char16_t* key, int32_t position,
                                     uint32_t options) noexcept = 0;

  // Counts.
  virtual bool bCanCountDirectly(const char16_t* file) noexcept = 0;
  virtual bool bCount(int64_t* count, const char16_t* file, uint32_t options) noexcept = 0;
  virtual bool bCountNeedsIteration(bool* needed, const char16_t* file, const char16_t* key) noexcept = 0;
  virtual bool bProgressiveCount(bool* offered, const char16_t* file) noexcept = 0;
  virtual void GetCountProgress(int64_t* count, bool* running, const char16_t* file) noexcept = 0;

  // States of the last read and of the current record.
  virtual bool bFound(const char16_t* file) noexcept = 0;
  virtual bool bOutOfRange(const char16_t* file) noexcept = 0;
  virtual int32_t nRecordState(const char16_t* file) noexcept = 0;
  virtual bool bReadItem(const char16_t* file, const char16_t* item, CTypedValue* value) noexcept = 0;
  virtual bool bDeleteRecord(const char16_t* file) noexcept = 0;

  // Saved record positions: ids, -1 for none; whoever saves one frees it.
  virtual int32_t nSavePosition(const char16_t* file, const char16_t* key) noexcept = 0;
  virtual bool bRestorePosition(int32_t position, uint32_t mode) noexcept = 0;
  virtual void FreePosition(int32_t position) noexcept = 0;
  virtual int32_t nDuplicatePosition(int32_t position) noexcept = 0;
  virtual bool bSamePosition(int32_t first, int32_t second) noexcept = 0;

  // A filter on an item between two bounds, and whether one is active.
  virtual bool bSetFilter(const char16_t* file, const char16_t* item, const CTypedValue& lower,
                          const CTypedValue& upper) noexcept = 0;
  virtual void EndFilter(const char16_t* file, const char16_t* item) noexcept = 0;
  virtual bool bFilterActive(const char16_t* file) noexcept = 0;
  // The active filter's text (none: null).
  virtual const char16_t* pszFilterText(const char16_t* file) noexcept = 0;
  // The key item of the file's filter in force; false when none is.
  virtual bool bFilterKeyItem(const char16_t* file, std::u16string* key) noexcept = 0;

  // Descriptions: a property of the file (12 its kind, 103 and 104 the
  // filter's bounds; false when absent), the kind of an item and the file's
  // default key item.
  virtual bool bFileProperty(const char16_t* file, int32_t property, CTypedValue* value) noexcept = 0;
  virtual int32_t nItemKind(const char16_t* file, const char16_t* item) noexcept = 0;
  virtual const char16_t* pszDefaultKeyItem(const char16_t* file) noexcept = 0;
  // The name of the file's first item; false when the file has none.
  virtual bool bFirstItemName(const char16_t* file, std::u16string* name) noexcept = 0;
  // Whether the item is one of the file's keys (a source that cannot tell
  // answers true).
  virtual bool bHasKey(const char16_t*, const char16_t*) noexcept { return true; }

  // The context follows the owner's window; detached around closings.
  virtual void DetachWindow(uintptr_t window) noexcept = 0;
  virtual void ReattachWindow() noexcept = 0;

  virtual uint32_t nLastError() noexcept = 0;
  // The message of the last error ("" when none).
  virtual const char16_t* pszErrorText() noexcept = 0;
  virtual void ClearError() noexcept = 0;

 protected:
  ~IListSource() = default;
};
