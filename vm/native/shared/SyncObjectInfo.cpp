#include "vm/native/shared/SyncObjectInfo.h"

#include <atomic>

namespace {

std::atomic<SyncStateQuery> gpfnStateQuery{nullptr};

}  // namespace

void SetSyncStateQuery(SyncStateQuery pfnQuery) noexcept { gpfnStateQuery.store(pfnQuery); }

CSyncObjectInfo::CSyncObjectInfo(uint32_t nKind, const char16_t* pszName, void* pObject)
    : m_nKind(nKind), m_name(pszName ? pszName : u""), m_pObject(pObject) {
  m_first.reserve(8);
  m_second.reserve(8);
}

int32_t CSyncObjectInfo::nEntry(SSyncStateAnswer* pAnswer, int32_t nIndex) const {
  if (nIndex < 0 || nIndex >= nCount()) return nCount();
  const bool bSecond = size_t(nIndex) >= m_first.size();
  const SThreadEntry& entry = bSecond ? m_second[size_t(nIndex) - m_first.size()] : m_first[size_t(nIndex)];
  pAnswer->name = entry.threadName;
  pAnswer->nFirst = bSecond ? 1 : 0;
  pAnswer->nSecond = entry.nWord;
  return -1;
}

void CSyncObjectInfo::State(SSyncStateAnswer* pAnswer) const {
  pAnswer->nKind = m_nKind;
  pAnswer->name = m_name;
  pAnswer->nFirst = 0;
  pAnswer->nSecond = 0;
  uint32_t w0 = 0;
  uint32_t w1 = 0;
  const SyncStateQuery pfnQuery = gpfnStateQuery.load();
  if (!pfnQuery || !pfnQuery(m_pObject, &w0, &w1)) return;
  switch (m_nKind) {
    case kSyncKindSignal:
      pAnswer->nFirst = w0 == 0;
      pAnswer->nSecond = w1 ? (w0 ? 2 : 0) : 1;
      break;
    case kSyncKindSemaphore:
      pAnswer->nFirst = int32_t(w1);
      pAnswer->nSecond = int32_t(w1 - w0);
      break;
    case kSyncKindMutex: pAnswer->nSecond = w0 == 0; break;
    default: break;
  }
}
