#pragma once
// CFileBrowser: reads the records of a data file in the order of a key
// through a list source (the database context's, whose errors it copies)
// and hands each one to its
// owner (IBrowseSource) as a row, with the saved position of its record.
// A page fill reads up to the owner's wanted count; a fill that stopped
// there keeps its state (with the place of its last record) until the
// next fill. The browser owns every position it saves: the owner copies
// the ones it keeps.
#include <cstdint>
#include <memory>
#include <string>

#include "common/errors/CXError.h"

class CTypedValue;
class IListSource;
struct IDatabaseContextFace;

// What a page fill reads: the file, the key and the rows wanted.
struct SBrowseLevel {
  std::u16string file, key;
  int32_t wanted = 0;
};

class IBrowseSource {
 public:
  // 0 when the owner takes the names, else the error number.
  virtual uint32_t nAcceptNames(const std::u16string& file, const std::u16string& key) noexcept = 0;
  virtual std::u16string DefaultFileName() noexcept = 0;
  virtual std::u16string DefaultKeyName() noexcept = 0;
  // The file is read from its last record backwards.
  virtual bool bReverseOrder() noexcept = 0;
  // The most rows the owner holds.
  virtual int32_t nMaxRows() noexcept = 0;
  // The page the fill reads; false without one.
  virtual bool bGetLevel(SBrowseLevel* level) noexcept = 0;
  // The current record made into a row; false when it cannot be read.
  virtual bool bReadRow(std::u16string* row) noexcept = 0;
  // Adds the row of the record at the position; false when refused.
  virtual bool bAddRow(const std::u16string& row, int32_t position) noexcept = 0;
  // The rows read by a fill that stopped at the wanted count.
  virtual void RowsRead(int32_t count) noexcept = 0;

 protected:
  ~IBrowseSource() = default;
};

// A row count grouped by three digits with blanks ("1 234 567").
std::u16string FormatRowCount(int64_t count) noexcept;

class CFileBrowser {
 public:
  // Read flags: bit 0 reads locked, bit 1 the second variant.
  static constexpr uint32_t kReadLocked = 0x1, kReadSecondVariant = 0x2;
  // Restore flags: the position must still be known; keep the lock; add it.
  static constexpr uint32_t kRestoreCheckKnown = 0x100, kRestoreNoLock = 0x4000, kRestoreLock = 0x2000;
  static constexpr uint32_t kErrTooManyRows = 10164;

  // Holds a reference on the source while bound; the context (when given)
  // tells the engine's errors.
  CFileBrowser(IBrowseSource* owner, IListSource* source, IDatabaseContextFace* context) noexcept;
  ~CFileBrowser();
  CFileBrowser(const CFileBrowser&) = delete;
  CFileBrowser& operator=(const CFileBrowser&) = delete;

  // The owner's refusal (its error number), else 0 with the names kept.
  uint32_t SetNames(const std::u16string& file, const std::u16string& key) noexcept;
  std::u16string GetFileName() noexcept;
  std::u16string GetKeyName() noexcept;

  // The current record's place on the key (on none with allKeys); -1 when
  // the engine refuses.
  int32_t nSavePosition(bool allKeys) noexcept;
  void ReleasePosition(int32_t position) noexcept;
  bool bRestorePosition(int32_t position, uint32_t mode, uint32_t flags) noexcept;
  // An item of the current record; the empty value when it cannot be read
  // (the engine's error is kept in ReadError()).
  void ReadItemValue(CTypedValue* value, const std::u16string& item) noexcept;
  const CXError& ReadError() const noexcept { return readError_; }

  // Reads in the key's order; true when a record was read. Only the
  // engine's errors a caller acts on reach the error object.
  bool bReadFirst(uint32_t flags, CXError* error) noexcept;
  bool bReadNext(uint32_t flags, CXError* error) noexcept;
  // A read that also adds the record as a row.
  bool bAddFirstRow(uint32_t flags, CXError* error) noexcept;
  bool bAddNextRow(uint32_t flags, CXError* error) noexcept;

  // Engine item types a key orders as numbers.
  static bool bIsOrdinalItemType(int32_t type) noexcept;
  bool bKeyIsOrdinal(const std::u16string& file, const std::u16string& key) noexcept;

  // Fills the owner's rows with a page of records; false when a read or an
  // added row failed (the file goes back to the last record read).
  bool bFillPage(uint32_t flags, CXError* error) noexcept;
  bool bHasSavedState() const noexcept { return saved_ != nullptr; }
  int32_t nSavedRowsRead() const noexcept { return saved_ ? saved_->rowsRead : 0; }
  bool bFilling() const noexcept { return filling_; }

 private:
  // The state of a fill: the rows it added, whether the level was read
  // yet, its limit and read flags, the place of its last record.
  struct CBrowseLevels {
    int32_t rowsRead = 0, parentMarker = 0, rowLimit = 0;
    uint32_t readFlags = 0;
    int32_t lastPosition = -1;
  };
  enum ReadAnswer : int32_t { kAdded = 1, kFailed = 2, kLimitReached = 3, kNoMore = 4 };
  int32_t nReadOne(CBrowseLevels& levels, CXError* error) noexcept;
  bool bAddRow(bool first, uint32_t flags, CXError* error, int32_t* position, bool* read) noexcept;
  bool bTraverse(CBrowseLevels& levels, bool* stopped, CXError* error) noexcept;
  void ReleaseLevels(CBrowseLevels& levels) noexcept;
  bool bRead(bool first, uint32_t options, CXError* error) noexcept;

  IBrowseSource* owner_;
  IListSource* source_;
  IDatabaseContextFace* context_;
  bool filling_ = false;
  // The rows a fill may read.
  int32_t rowLimit_ = 1;
  std::u16string file_, key_;
  std::unique_ptr<CBrowseLevels> saved_;
  CXError readError_;
};
