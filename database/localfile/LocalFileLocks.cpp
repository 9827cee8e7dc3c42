// The locks the data sources of a local data file hold on it, through the
// data file's stream.
#include "database/localfile/LocalFile.h"
#include "database/localfile/LocalFileErrors.h"

// A closed data file counts as a lock refused and raises the same error.
void CLocalFile::LockRecordFor(const void* owner, int64_t record) {
  if (!m_dataFile || !m_locks.bLockRecord(owner, record, m_dataFile->Stream()))
    RaiseRecordError(kErrRecordLocked, m_dataPath, record);
}

// Neither throws nor needs an open file, so it can be called while cleaning up.
void CLocalFile::UnlockRecordFor(const void* owner, int64_t record) noexcept {
  if (m_dataFile) m_locks.UnlockRecord(owner, record, m_dataFile->Stream());
}

void CLocalFile::LockFileFor(const void* owner) {
  if (!m_dataFile || !m_locks.bLockFile(owner, m_dataFile->Stream())) RaiseDataFileError(kErrRecordLocked, m_dataPath);
}

// Like UnlockRecordFor, does nothing once the data file is closed.
void CLocalFile::UnlockFileFor(const void* owner) noexcept {
  if (m_dataFile) m_locks.UnlockFile(owner, m_dataFile->Stream());
}

// Only a lock of another owner raises the error. Unlike in LockRecordFor, a closed data file
// passes here.
void CLocalFile::CheckRecordFree(const void* owner, int64_t record) {
  if (m_dataFile && m_locks.bHeldByOther(owner, record, m_dataFile->Stream()))
    RaiseRecordError(kErrRecordLocked, m_dataPath, record);
}

void CLocalFile::ReleaseLocksOf(const void* owner) noexcept {
  if (m_dataFile) m_locks.ReleaseOwner(owner, m_dataFile->Stream());
}
