#include "database/localfile/RecordLocks.h"

#include "common/streams/StreamProxy.h"

namespace {

// The lock bytes stand far past any data the file can hold.
constexpr int64_t kLockBase = int64_t(1) << 60;
constexpr int64_t kLockRange = int64_t(1) << 59;

int64_t nRecordByte(int64_t record) noexcept { return kLockBase + record; }

}  // namespace

bool CRecordLocks::bLockRecord(const void* owner, int64_t record, CStreamProxy& stream) {
  if (m_fileOwner && m_fileOwner != owner) return false;
  const auto held = m_records.find(record);
  if (held != m_records.end()) return held->second == owner;
  // Under the owner's own file lock the record is held already.
  if (m_fileOwner == owner) return true;
  if (record < 0 || record >= kLockRange || !stream.bLock(nRecordByte(record), 1)) return false;
  m_records.emplace(record, owner);
  return true;
}

void CRecordLocks::UnlockRecord(const void* owner, int64_t record, CStreamProxy& stream) noexcept {
  const auto held = m_records.find(record);
  if (held == m_records.end() || held->second != owner) return;
  stream.bUnlock(nRecordByte(record), 1);
  m_records.erase(held);
}

bool CRecordLocks::bLockFile(const void* owner, CStreamProxy& stream) {
  if (m_fileOwner) return m_fileOwner == owner;
  for (const auto& [record, holder] : m_records)
    if (holder != owner) return false;
  // The owner's record locks make way for the range that covers them.
  for (const auto& [record, holder] : m_records) stream.bUnlock(nRecordByte(record), 1);
  m_records.clear();
  if (!stream.bLock(kLockBase, kLockRange)) return false;
  m_fileOwner = owner;
  return true;
}

void CRecordLocks::UnlockFile(const void* owner, CStreamProxy& stream) noexcept {
  if (m_fileOwner != owner) return;
  stream.bUnlock(kLockBase, kLockRange);
  m_fileOwner = nullptr;
}

bool CRecordLocks::bHeldByOther(const void* owner, int64_t record, CStreamProxy& stream) {
  if (m_fileOwner) return m_fileOwner != owner;
  const auto held = m_records.find(record);
  if (held != m_records.end()) return held->second != owner;
  // Another process holds it when its byte cannot be had for a moment.
  if (record < 0 || record >= kLockRange || !stream.bLock(nRecordByte(record), 1)) return true;
  stream.bUnlock(nRecordByte(record), 1);
  return false;
}

void CRecordLocks::ReleaseOwner(const void* owner, CStreamProxy& stream) noexcept {
  UnlockFile(owner, stream);
  for (auto held = m_records.begin(); held != m_records.end();) {
    if (held->second != owner) {
      ++held;
      continue;
    }
    stream.bUnlock(nRecordByte(held->first), 1);
    held = m_records.erase(held);
  }
}
