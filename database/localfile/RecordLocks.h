#pragma once
// CRecordLocks: the record and file locks of one local data file. A lock is
// held for an owner (a data source) against every other owner: in this
// process by the table, against other processes by an exclusive byte range
// of the data file past any data (one byte per record, the whole range for
// the file). Locking again what the owner holds succeeds.
#include <cstdint>
#include <map>

class CStreamProxy;

class CRecordLocks {
 public:
  // False when another owner holds the record or the file.
  bool bLockRecord(const void* owner, int64_t record, CStreamProxy& stream);
  void UnlockRecord(const void* owner, int64_t record, CStreamProxy& stream) noexcept;
  // False when another owner holds the file or one of its records.
  bool bLockFile(const void* owner, CStreamProxy& stream);
  void UnlockFile(const void* owner, CStreamProxy& stream) noexcept;
  // Whether an owner other than this one holds the record or the file.
  bool bHeldByOther(const void* owner, int64_t record, CStreamProxy& stream);
  // Every lock of the owner given back.
  void ReleaseOwner(const void* owner, CStreamProxy& stream) noexcept;

 private:
  std::map<int64_t, const void*> m_records;
  const void* m_fileOwner = nullptr;
};
