#pragma once
// The language's thread-safe sequence containers: the stack (last in, first
// out), the queue (first in, first out) and the doubly linked list
// (CListContainer). Every change happens under the container's lock;
// readers of the stack and queue may wait for an element. Each container is
// also the variable object behind a value of code 113, shared by every
// value that refers to it.
#include <atomic>
#include <cstdint>
#include <mutex>

#include "vm/types/state/StackEntry.h"
#include "vm/types/valuetypes/ValueType.h"
#include "vm/types/variablemodel/ElementValues.h"
#include "vm/types/variablemodel/VariableObject.h"

class CExecContext;
class CSequenceBinder;
class CSequenceEnumerator;
class IDebugDumper;
class CSignal;
class CTypedValue;
class CVariable;
class CXError;

enum ESequenceKind : int32_t { kSequenceList = 1, kSequenceStack = 2, kSequenceQueue = 3 };

// Answers of the push, pop and list-edit operations.
constexpr uint32_t kSequenceOk = 0;
constexpr uint32_t kSequenceFailed = 0x80000001u;
constexpr uint32_t kSequenceNotSupported = 0x80000003u;

// Option bit of a pop: wait for an element while the container is open.
constexpr uint32_t kPopWait = 0x1;

// Properties of the stack and queue, and of all three kinds.
enum : int32_t { kPropWaitingReaders = 33, kPropEnded = 34, kPropCount = 23, kPropEmpty = 24 };

// Kind answers of the variable and element interfaces, and the value code.
constexpr int32_t kSequenceVariableKind = 15;
constexpr int32_t kSequenceElementKind = 13;
constexpr uint16_t kSequenceValueCode = 113;

enum : uint32_t {
  kErrSequenceEnded = 3212,
  kErrDeleteCurrentNoLoop = 3213,
  kErrDeleteBadPosition = 3214,
  kErrInsertCurrentNoLoop = 3215,
  kErrInsertBadPosition = 3216,
  kErrSequenceMismatch = 3217,
  kErrNotAvailableOnType = 1151,
  kSequenceTooRecentPlace = 54,
};

// Chain node of the stack and queue; the element's storage follows. A node
// holds one reference on its successor.
struct SChainNode {
  std::atomic<int32_t> nRefs;
  SChainNode* pNext;
  void* pStorage() noexcept { return this + 1; }
};
static_assert(sizeof(void*) != 4 || sizeof(SChainNode) == 8);

// Cursor of a walk: the node it stands on, with a reference held.
struct SWalkCursor {
  void* pNode = nullptr;
};

// The items a container is filled from (readers such as deserialization).
class ISequenceSource {
 public:
  virtual bool bHasItem() noexcept = 0;
  // Writes the current item into an element's initialised storage.
  virtual bool bWriteItem(void* pStorage, const CValueType& type) noexcept = 0;
  virtual void Next() noexcept = 0;

 protected:
  ~ISequenceSource() = default;
};

class CSequenceContainer : public CVariableObject, public CElementDefaults {
  static constexpr int kLockTries = 100;

 public:
  // A new container (count 1) of the kind with the element type; a list is
  // a CListContainer. Null when no memory is left.
  static CSequenceContainer* pCreate(int32_t nKind, const CValueType& elementType) noexcept;
  // The container a value type of code 113 describes (its description's
  // kind and element type), keeping that value type for its values and
  // messages. Null with the error set: a kind this runtime does not know is
  // reported as code too recent.
  static CSequenceContainer* pCreateForType(const CValueType& valueType, CXError* pError) noexcept;

  // Counted always atomically: the language's threads share containers.
  void AddRef() noexcept override { m_nRefs.fetch_add(1, std::memory_order_relaxed); }
  // Counts down; at 0 frees the nodes and destroys. Answers the count left.
  int32_t Release() noexcept override;
  void Release(CExecContext* pContext, CXError* pError) noexcept;

  int32_t nKind() const noexcept { return m_nKind; }
  const CValueType& ElementType() const noexcept { return m_elementType; }
  uint32_t nElementSize() const noexcept { return m_nElementSize; }
  uint32_t nCount() noexcept;

  // Stack and queue (a list answers kSequenceNotSupported).
  uint32_t nPush(const CStackEntry& value, CExecContext* pContext, CXError* pError) noexcept;
  // Takes the top (stack) or the front (queue) into pDestination when given;
  // *pnGot tells whether an element was taken. With kPopWait an empty open
  // container is waited on for at most nTimeoutMs.
  uint32_t nPop(CVariable* pDestination, int32_t* pnGot, uint32_t nOptions, uint32_t nTimeoutMs,
                CExecContext* pContext, CXError* pError) noexcept;
  bool bSetProperty(int32_t nProperty, const CStackEntry& value, CExecContext* pContext, CXError* pError) noexcept;
  bool bGetProperty(int32_t nProperty, CStackEntry* pOut, CExecContext* pContext, CXError* pError) noexcept;

  // Empties the container; bClear expects the lock to be held.
  virtual bool bClear(CXError* pError) noexcept;
  bool bClearLocked(CXError* pError) noexcept;
  // Under the lock, appends one element per item of the source, in order;
  // false at the first item that cannot be added or written (the elements
  // added so far stay).
  bool bFillFromSource(ISequenceSource& source) noexcept;
  // Appends copies of every element of a container of the same kind.
  virtual bool bCopyFrom(CSequenceContainer& source, CExecContext* pContext, CXError* pError) noexcept;
  // A new container of the same kind and element type holding copies of
  // the elements; both locks are taken in ascending address order.
  CSequenceContainer* pClone(CExecContext* pContext, CXError* pError) noexcept;
  // Calls the callback with each element's storage under the lock; a false
  // answer stops with false.
  using VisitFn = bool (*)(void* pUser, void* pStorage, const CValueType& type) noexcept;
  virtual bool bVisit(VisitFn pfnVisit, void* pUser) noexcept;
  // The value visit: a stack goes to the visitor's slot 7, a queue to slot
  // 6, a list to slot 8 (its own form); what the visitor leaves is told to
  // slot 0 as a value.
  bool bVisit(IVariableVisitor* pVisitor, void* pArgument) noexcept override;
  // Steps the cursor (zero to begin) to the next element and reads it into
  // *pOut: 0 read, 1 end (the cursor then holds nothing), 2 failed. The
  // cursor keeps a reference on its element, so a concurrent removal never
  // frees what the walk stands on; EndWalk drops it early.
  virtual int nWalkNext(SWalkCursor* pCursor, CStackEntry* pOut, CExecContext* pContext, CXError* pError) noexcept;
  virtual void EndWalk(SWalkCursor* pCursor) noexcept;
  // The enumerator of the language's loop over the container.
  virtual CSequenceEnumerator* pNewEnumerator(uint32_t nOptions, uint32_t nLoopWord) noexcept;

  // As a value of the language: replaces the content by copies of another
  // container's elements (same kind and element type, else error 3217 and
  // nothing changes); a container assigned to itself keeps its content.
  bool bAssignFrom(CSequenceContainer& other, CExecContext* pContext, CXError* pError) noexcept;
  // Adds the values in order (stack: pushed, queue and list: appended),
  // replacing the content unless bKeep; all under one lock. The answer is
  // that of the last addition (false for no values).
  bool bAddItems(const CTypedValue* pValues, uint32_t nCount, bool bKeep, CExecContext* pContext,
                 CXError* pError) noexcept;
  // Adds one element as a push (stack, queue) or an append (list).
  bool bAddOne(const CStackEntry& value, CExecContext* pContext, CXError* pError) noexcept;
  // The properties of the value: 33 and 34 of the stack and queue, 23 (the
  // element count) and 24 (empty) of all three; others get the
  // missing-property report.
  bool bWriteProperty(int32_t nProperty, const CStackEntry& value, CExecContext* pContext, CXError* pError) noexcept;
  bool bReadProperty(int32_t nProperty, CStackEntry* pOut, CExecContext* pContext, CXError* pError) noexcept;
  // Appends the values of an array of typed values, keeping the content:
  // kSequenceOk, or kSequenceFailed when one cannot be added.
  uint32_t nAppendValueArray(const CTypedValue* pValues, uint32_t nCount, CExecContext* pContext,
                             CXError* pError) noexcept;
  // Hands the container to the binder's operation for its kind; whether it
  // bound.
  bool bAcceptBinder(CSequenceBinder& binder) noexcept;
  // Answers a query about the container: 7 the element count, 3 the type
  // code of the element type; other queries leave *pOut as it is.
  void GetInfo(uint32_t nQuery, CTypedValue* pOut, CExecContext* pContext) noexcept;
  // A dump group named pszName (kind 16, the elements' byte size) with one
  // child per element, named "name[n]" from 1; null when no group opened.
  void* pDebugDump(IDebugDumper& dumper, const char16_t* pszName) noexcept;
  // A value of code 113 referring to this container, with one more reference.
  void GetValue(CStackEntry* pOut) noexcept;
  // As a typed value (type 108 holding the container's element): the
  // container itself while it has one reference, else a copy. False with
  // the error set when the copy cannot be made.
  bool bStoreInValue(CTypedValue* pOut, CExecContext* pContext, CXError* pError) noexcept;
  // The value type of this container's values (code 113, with the
  // description when it was made from one).
  const CValueType& ValueType() const noexcept { return m_valueType; }

  // Variable and element interfaces.
  int32_t nGetKind() noexcept override { return kSequenceVariableKind; }
  uint16_t nGetTypeCode(CExecContext*) noexcept override { return kSequenceValueCode; }
  void* pGetSequenceObject() noexcept override { return this; }
  bool bIndexToCurrentObject(SObjectHolder* pOut, const CStackEntry& indexes, CExecContext* pContext,
                             CXError* pError) noexcept override;
  IElement* pGetElement() noexcept override;
  void DeleteThis(bool bFree) noexcept override;
  IElement* pGetValueElement() noexcept override;
  int32_t nGetElementKind() noexcept override { return kSequenceElementKind; }
  IVariable* piGetVariable() noexcept override;

  // Not recursive: nothing done under the lock takes it again. The lock is
  // held for a few instructions, so a short retry beats sleeping on it.
  void Lock() noexcept {
    m_lock.lock();
  }
  void Unlock() noexcept { m_lock.unlock(); }
  // Chain access for the chain enumerator.
  SChainNode* pHeadChain() const noexcept { return m_pHead; }
  SChainNode* pTailChain() const noexcept { return m_pTail; }
  bool bReadElement(void* pStorage, CStackEntry* pOut, CExecContext* pContext, CXError* pError) noexcept;
  bool bWriteElement(void* pStorage, const CStackEntry& value, CExecContext* pContext, CXError* pError) noexcept;
  // Releases a chain from its first node on: each node whose count drops to
  // 0 frees its element and passes on to its successor. A node reaches 0
  // only once it is out of the container, so no push writes its link then.
  void ReleaseChainNodes(SChainNode* pNode) noexcept;

 protected:
  CSequenceContainer(int32_t nKind, const CValueType& elementType) noexcept;
  virtual ~CSequenceContainer();
  // Under the lock: one new element at the push or append place.
  virtual bool bAddLocked(const CStackEntry& value, CExecContext* pContext, CXError* pError) noexcept;
  // Under both locks: appends copies of the source's elements.
  virtual bool bAppendCopyLocked(CSequenceContainer& source, CExecContext* pContext, CXError* pError) noexcept;
  // Under the lock: a new element at the end, its storage initialised;
  // *ppCursor (null to begin) remembers the last node between calls. Null
  // without memory.
  virtual void* pAppendEmptyLocked(void** ppCursor) noexcept;
  bool bSameType(const CSequenceContainer& other) const noexcept;

  // A node block of nHeader bytes followed by initialised element storage.
  void* pNewNodeBlock(size_t nHeader) noexcept;
  void FreeElement(void* pStorage) noexcept;
  bool bCopyElement(void* pTarget, void* pSource, CExecContext* pContext, CXError* pError) noexcept;

  int32_t m_nKind;
  CValueType m_elementType;
  CValueType m_valueType;
  uint32_t m_nElementSize;
  uint32_t m_nCount = 0;
  std::mutex m_lock;
  CElementValueRef m_valueRef{this};  // what values of type 108 hold

 private:
  SChainNode* pNewChainNode(const CStackEntry* pValue, CExecContext* pContext, CXError* pError) noexcept;
  // Nodes of a stack or queue of plain 32-bit integers live in chunks the
  // container owns, carved in order, so neighbouring elements share cache
  // lines; a released node goes back to the spare nodes. Such nodes are
  // made, read and released under the lock only. Null without memory.
  SChainNode* pArenaNodeLocked() noexcept;
  void ReleasePoppedLocked(SChainNode* pNode) noexcept;
  void PutSpareLocked(SChainNode* pNode) noexcept;
  void LinkChainNode(SChainNode* pNode) noexcept;
  SChainNode* pUnlinkHead() noexcept;
  // Under the lock, after an element arrived: the signal when a sleeping
  // reader has no wake on its way yet (counted as sent), else null.
  CSignal* pSignalToWakeLocked() noexcept;
  void WaitLocked(uint32_t nTimeoutMs) noexcept;
  void WokenLocked() noexcept;

  SChainNode* m_pHead = nullptr;
  SChainNode* m_pTail = nullptr;  // queue only; holds no reference
  CSignal* m_pSignal = nullptr;   // made on the first wait
  std::atomic<int32_t> m_bEnded{0};
  std::atomic<int32_t> m_nWaitingReaders{0};
  // Under the lock: readers asleep on the signal and wakes sent to them that
  // no reader has woken from yet; a push wakes only a reader not yet woken.
  uint32_t m_nSleepingReaders = 0;
  uint32_t m_nWakesPending = 0;
  struct SNodeChunk;
  const bool m_bArena;
  SNodeChunk* m_pChunks = nullptr;
  uint32_t m_nChunkUsed = 0;
  SChainNode* m_pSpareNodes = nullptr;
  SChainNode* m_pSpareTail = nullptr;
};

// Holds the locks of two containers, the lower address first, so two threads
// copying in opposite directions never deadlock; a container paired with
// itself is locked once.
class CSequencePairLock {
 public:
  CSequencePairLock(CSequenceContainer& a, CSequenceContainer& b) noexcept
      : m_pFirst(bLower(a, b) ? &a : &b), m_pSecond(&a == &b ? nullptr : bLower(a, b) ? &b : &a) {
    m_pFirst->Lock();
    if (m_pSecond) m_pSecond->Lock();
  }
  ~CSequencePairLock() {
    if (m_pSecond) m_pSecond->Unlock();
    m_pFirst->Unlock();
  }
  CSequencePairLock(const CSequencePairLock&) = delete;
  CSequencePairLock& operator=(const CSequencePairLock&) = delete;

 private:
  static bool bLower(const CSequenceContainer& a, const CSequenceContainer& b) noexcept {
    return reinterpret_cast<uintptr_t>(&a) < reinterpret_cast<uintptr_t>(&b);
  }
  CSequenceContainer* m_pFirst;
  CSequenceContainer* m_pSecond;
};
