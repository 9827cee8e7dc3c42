#include "vm/interpreter/threads/ThreadRecordNodes.h"

#include <new>

#include "platform/Threads.h"
#include "vm/types/state/ThreadRecord.h"
#include "vm/types/state/SingleThreadMode.h"

namespace {

uintptr_t nCurrentStackPosition() noexcept {
  int nMarker = 0;
  return reinterpret_cast<uintptr_t>(&nMarker);
}

}  // namespace

uintptr_t nLanguageStackReserve() noexcept { return platform::nUsableStackBytes() / 2; }

uintptr_t nNativeStackLimit(uintptr_t nPosition) noexcept {
  const uintptr_t nReserve = nLanguageStackReserve();
  return nPosition > nReserve ? nPosition - nReserve : 0;
}

SThreadRecordNode* FindThreadRecordNode(SThreadRecordNode* pFirst, const void* pKey) noexcept {
  for (SThreadRecordNode* p = pFirst; p; p = p->pNext)
    if (p->pKey == pKey) return p;
  return nullptr;
}

void RemoveThreadRecordNode(SThreadRecordNode* pHead, SThreadRecordNode* pNode) noexcept {
  if (pNode == pHead) {
    if (SThreadRecordNode* pFirst = pHead->pNext) {
      *pHead = *pFirst;
      delete pFirst;
    } else {
      *pHead = SThreadRecordNode{};
    }
    return;
  }
  for (SThreadRecordNode* p = pHead; p->pNext; p = p->pNext) {
    if (p->pNext == pNode) {
      p->pNext = pNode->pNext;
      delete pNode;
      return;
    }
  }
}

SThreadRecord* CThreadRecordTable::pMake() noexcept {
  const uint32_t nThreadId = platform::CurrentThreadId();
  const uintptr_t nStackLimit = nNativeStackLimit(nCurrentStackPosition());
  if (m_pMaker) return m_pMaker->pMakeRecord(nThreadId, nStackLimit);
  auto* pRecord = new (std::nothrow) SThreadRecord;
  if (pRecord) {
    pRecord->m_nThreadId = nThreadId;
    pRecord->m_nNativeStackLimit = nStackLimit;
  }
  return pRecord;
}

void CThreadRecordTable::Destroy(SThreadRecord* pRecord) noexcept {
  if (m_pMaker)
    m_pMaker->DestroyRecord(pRecord);
  else
    delete pRecord;
}

CThreadRecordTable::~CThreadRecordTable() {
  for (SThreadRecordNode& head : m_heads) {
    while (head.pRecord) {
      Destroy(head.pRecord);
      RemoveThreadRecordNode(&head, &head);
      DropThreadRecordInUse();
    }
  }
}

SThreadRecordNode* CThreadRecordTable::pNodeOf(uint32_t nSlot, const void* pKey) noexcept {
  SThreadRecordNode& head = m_heads[nSlot];
  SThreadRecordNode* pNode = head.pKey == pKey ? &head : FindThreadRecordNode(head.pNext, pKey);
  return pNode && pNode->pRecord ? pNode : nullptr;
}

SThreadRecord* CThreadRecordTable::pAcquire(uint32_t nSlot, const void* pKey) noexcept {
  if (nSlot >= kSlots) return nullptr;
  std::lock_guard<std::mutex> held(m_lock);
  SThreadRecordNode* pNode = pNodeOf(nSlot, pKey);
  if (!pNode) {
    SThreadRecord* pRecord = pMake();
    if (!pRecord) return nullptr;
    SThreadRecordNode& head = m_heads[nSlot];
    if (!head.pRecord) {
      head = {pRecord, pKey, 0, nullptr};
      pNode = &head;
    } else {
      pNode = new (std::nothrow) SThreadRecordNode{pRecord, pKey, 0, head.pNext};
      if (!pNode) {
        Destroy(pRecord);
        return nullptr;
      }
      head.pNext = pNode;
    }
    // From the second record on, counts change with interlocked operations.
    AddThreadRecordInUse();
    ++m_nRecords;
  }
  ++pNode->nUses;
  return pNode->pRecord;
}

bool CThreadRecordTable::bRelease(SThreadRecord* pRecord) noexcept {
  if (!pRecord) return false;
  std::lock_guard<std::mutex> held(m_lock);
  for (SThreadRecordNode& head : m_heads) {
    for (SThreadRecordNode* p = &head; p && p->pRecord; p = p->pNext) {
      if (p->pRecord != pRecord) continue;
      if (--p->nUses > 0) return true;
      Destroy(pRecord);
      RemoveThreadRecordNode(&head, p);
      --m_nRecords;
      DropThreadRecordInUse();
      return true;
    }
  }
  return false;
}

int32_t CThreadRecordTable::nUses(uint32_t nSlot, const void* pKey) noexcept {
  if (nSlot >= kSlots) return 0;
  std::lock_guard<std::mutex> held(m_lock);
  const SThreadRecordNode* pNode = pNodeOf(nSlot, pKey);
  return pNode ? pNode->nUses : 0;
}
