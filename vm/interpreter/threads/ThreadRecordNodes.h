#pragma once
// Shared thread records: the record of a slot number and a key is made on
// first acquisition, handed to every later caller of the same slot and key
// and destroyed at its last release. While only one record is left the
// process runs in single-thread mode. The table's owner may make the
// records itself, as records of its own kind.
#include <cstdint>
#include <mutex>

struct SThreadRecord;

// One entry of a slot's chain (the slot's head is one too).
struct SThreadRecordNode {
  SThreadRecord* pRecord = nullptr;
  const void* pKey = nullptr;
  int32_t nUses = 0;
  SThreadRecordNode* pNext = nullptr;
};

// The node of the chain (from pFirst on) whose key is the given one.
SThreadRecordNode* FindThreadRecordNode(SThreadRecordNode* pFirst, const void* pKey) noexcept;
// Takes the node out of the chain of the head; removing the head moves the
// first chained node into it (or empties it).
void RemoveThreadRecordNode(SThreadRecordNode* pHead, SThreadRecordNode* pNode) noexcept;

// Makes and destroys the records of a table for its owner.
class IThreadRecordMaker {
 public:
  // A record of the calling thread, with its identifier and native stack
  // limit; null when none can be made.
  virtual SThreadRecord* pMakeRecord(uint32_t nThreadId, uintptr_t nStackLimit) noexcept = 0;
  virtual void DestroyRecord(SThreadRecord* pRecord) noexcept = 0;

 protected:
  ~IThreadRecordMaker() = default;
};

class CThreadRecordTable {
 public:
  // One slot per kind of registered thread, 0 to 18.
  static constexpr uint32_t kSlots = 19;

  // Without a maker the records are plain interpreter records.
  explicit CThreadRecordTable(IThreadRecordMaker* pMaker = nullptr) noexcept : m_pMaker(pMaker) {}
  // Destroys the records still held.
  ~CThreadRecordTable();
  CThreadRecordTable(const CThreadRecordTable&) = delete;
  CThreadRecordTable& operator=(const CThreadRecordTable&) = delete;

  // The record of the slot and key, made when there is none, with one more
  // use; null for a slot past the table or when no record can be made.
  SThreadRecord* pAcquire(uint32_t nSlot, const void* pKey) noexcept;
  // One use less; the last one destroys the record. False for a record the
  // table does not hold.
  bool bRelease(SThreadRecord* pRecord) noexcept;
  // Records alive, the machine's own main-thread record included.
  int32_t nRecordCount() const noexcept { return m_nRecords; }
  int32_t nUses(uint32_t nSlot, const void* pKey) noexcept;

 private:
  SThreadRecordNode* pNodeOf(uint32_t nSlot, const void* pKey) noexcept;
  SThreadRecord* pMake() noexcept;
  void Destroy(SThreadRecord* pRecord) noexcept;
  IThreadRecordMaker* const m_pMaker;
  std::mutex m_lock;
  SThreadRecordNode m_heads[kSlots];
  // The main thread's record is made by the machine itself.
  int32_t m_nRecords = 1;
};

// The native stack the language code may use below the calling thread's
// position: half of what the thread has, the rest left to the code the
// language calls.
uintptr_t nLanguageStackReserve() noexcept;
// The native stack limit of a thread whose stack stands at a position.
uintptr_t nNativeStackLimit(uintptr_t nPosition) noexcept;
