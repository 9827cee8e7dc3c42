#pragma once
// IItemSource: what the items of a data source need of it.
#include <string>

#include "database/records/RecordPosition.h"

class CFileDescription;
class CItemDescription;
class CRecordBuffer;
class IRecordMemo;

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

 protected:
  ~IItemSource() = default;
};

