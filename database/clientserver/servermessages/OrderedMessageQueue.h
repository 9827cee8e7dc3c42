#pragma once
// COrderedMessageQueue: the blocks of a result a server pushes to a remote
// result object, one server message each, numbered in sequence. Workers
// file them as they come (in any order); the owner takes them out strictly
// in sequence, waiting for a missing one. Blocks of another generation than
// the owner's current one (an abandoned result) are refused.
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

class CMessageBuffer;
class CServerConnection;
class CXError;

// What the queue and the server's messages need of a remote result object.
class IRemoteResultObject {
 public:
  virtual uint8_t nCurrentGeneration() const noexcept = 0;
  virtual bool bResultRunning() const noexcept = 0;
  virtual CServerConnection* pResultConnection() const noexcept = 0;
  virtual void LockResult() noexcept = 0;
  virtual void UnlockResult() noexcept = 0;
  // The two ways to process a block (chosen by capabilities 1 and 3 of the
  // connection); 0 stops the delivery.
  virtual int32_t nProcessBlock(CMessageBuffer& block) = 0;
  virtual int32_t nProcessBlockOlder(CMessageBuffer& block) = 0;
  virtual void CancelResult() noexcept = 0;
  // Keeps a copy of an error the server reports for the object.
  virtual void SetAsyncError(const CXError& error) noexcept = 0;
  class COrderedMessageQueue& Queue() noexcept { return *m_queue; }

 protected:
  ~IRemoteResultObject() = default;
  class COrderedMessageQueue* m_queue = nullptr;
};

class COrderedMessageQueue {
 public:
  explicit COrderedMessageQueue(IRemoteResultObject& owner);
  ~COrderedMessageQueue();
  COrderedMessageQueue(const COrderedMessageQueue&) = delete;
  COrderedMessageQueue& operator=(const COrderedMessageQueue&) = delete;

  // Takes the block (malloc'd, length n; it holds the u32 id, the u32
  // message length and the message) unless its generation is stale.
  void Push(uint32_t sequence, uint8_t generation, uint8_t* block, uint32_t n);
  void Reset(uint8_t generation);
  // Waits for a signal, then delivers the blocks that are next in sequence;
  // the result of the last processing (1 when none ran).
  int32_t nProcessPending();
  uint32_t nQueued();
  uint32_t nExpected();

 private:
  struct SEntry {
    uint32_t sequence;
    uint8_t generation;
    uint8_t* block;
    uint32_t length;
  };
  void Signal();
  bool bWaitSignal(uint32_t timeout);
  bool bEscapePressed() const noexcept;

  IRemoteResultObject& m_owner;
  std::vector<SEntry> m_entries;  // largest sequence first
  std::mutex m_lock;
  std::mutex m_signalLock;
  std::condition_variable m_signalled;
  uint32_t m_signals = 0;
  uint32_t m_expected = 1;
};
