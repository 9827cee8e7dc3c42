#pragma once
// IItemSource: what the items of a data source need of it.
#include <cstdint>
#include <string>

#include "database/records/RecordPosition.h"

class CFileDescription;
class CItemDescription;
class CRecordBuffer;
class IRecordMemo;

// The memo modes of memo items: memos ignored, loaded with their record,
// loaded when read, loaded with their record whatever their kind.
enum : uint32_t {
  kMemoModeIgnored = 1000,
  kMemoModeWithRecord = 1001,
  kMemoModeOnDemand = 1002,
  kMemoModeAlways = 1003,
};

// What an item needs of its data source: its file name and physical kind,
// its description, the record image the items read and write, and the
// memos of that image.
class IItemSource : public IPositionSource {
 public:
  virtual const CFileDescription* pGetFileDescription() const noexcept = 0;
  // Null while the source has no record image.
  virtual CRecordBuffer* pGetCurrentRecord() const noexcept = 0;
  // The memo of the memo item in the record, read from the memo file when
  // it is not loaded yet (null when the file keeps no memos).
  virtual IRecordMemo* pLoadMemo(CRecordBuffer& record, const CItemDescription& item) = 0;
  // The memo mode of the memo item in the source's settings (1000 to 1003;
  // a source that keeps none answers 1002, memos loaded when read).
  virtual uint32_t nGetMemoModeOf(const CItemDescription& item) noexcept {
    (void)item;
    return kMemoModeOnDemand;
  }
  // The padding of the 8-bit text item's values when they are read (item
  // option 15): 0 as stored, 2 trailing spaces removed, any other value
  // padded with spaces to the item's size less its terminator.
  virtual int32_t nGetTextPaddingOf(const CItemDescription& item) const noexcept {
    (void)item;
    return 0;
  }
  // The database context that opened the source (null for none), as the
  // memo references of its object memos name it.
  virtual void* pGetOwningContext() noexcept { return nullptr; }
  // Stores the memo item's mode in the settings; answers the previous one.
  virtual uint32_t nStoreMemoMode(const CItemDescription& item, uint32_t mode) {
    (void)item;
    (void)mode;
    return kMemoModeOnDemand;
  }

 protected:
  ~IItemSource() = default;
};

