#pragma once
// CEngineWorkerPool: the engine manager's pooled worker threads that run
// the messages a server sends on its own. A worker waits on its semaphore
// for a job, runs it through the job's executor, and goes back to the
// pool; the pool makes new workers as needed and keeps the free ones.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

class CFrameBuffer;
class CServerConnection;
class CServerFile;
class CEngineWorker;
class IServerPeer;
struct SServerMessageJob;

// The executor of server messages (the engine manager's), operations in
// this order.
class IServerMessageExecutor {
 public:
  virtual void DispatchServerMessage(SServerMessageJob& job, CFrameBuffer* frame) = 0;
  virtual void OnServerMessageQueued(void* engineManager, uint32_t codeWord) noexcept = 0;
  virtual void OnServerMessageDone(SServerMessageJob& job) noexcept = 0;

 protected:
  ~IServerMessageExecutor() = default;
};

// The job of one server message: its executor, frame code (low 16 bits)
// and slot (bits 16..23), the target server file (one reference) or null,
// the connection's peer and the payload (one reference).
struct SServerMessageJob {
  IServerMessageExecutor* executor = nullptr;
  uint32_t codeWord = 0;
  uint32_t reserved = 0;
  CServerFile* target = nullptr;
  const IServerPeer* peer = nullptr;
  CFrameBuffer* frame = nullptr;
  CServerConnection* connection = nullptr;  // one reference, so the peer outlives the job

  uint16_t nCode() const noexcept { return uint16_t(codeWord); }
  uint8_t nSlot() const noexcept { return uint8_t(codeWord >> 16); }
};

// Clears the job: tells the executor, releases the payload and the target.
void ReleaseServerMessageJob(SServerMessageJob& job) noexcept;

class CEngineWorkerPool {
 public:
  CEngineWorkerPool() = default;
  ~CEngineWorkerPool();
  CEngineWorkerPool(const CEngineWorkerPool&) = delete;
  CEngineWorkerPool& operator=(const CEngineWorkerPool&) = delete;

  // A free worker, or a new one with its thread; throws 72340 when no
  // thread can start.
  CEngineWorker* pTakeWorker(uint32_t count = 1);
  // Clears the worker's job and puts it back on the free list.
  void GiveBackWorker(CEngineWorker* worker) noexcept;
  uint32_t nInUse() const;
  uint32_t nWorkers() const;

 private:
  mutable std::mutex m_lock;
  std::vector<CEngineWorker*> m_all;
  std::vector<CEngineWorker*> m_free;
  std::vector<CEngineWorker*> m_ended;
  uint32_t m_inUse = 0;
  friend class CEngineWorker;
  void Ended(CEngineWorker* worker) noexcept;
  void JoinEnded() noexcept;
};

class CEngineWorker {
 public:
  SServerMessageJob& Job() noexcept { return m_job; }
  // Lets the worker's thread run its job.
  void Start() noexcept;

 private:
  friend class CEngineWorkerPool;
  explicit CEngineWorker(CEngineWorkerPool& pool) : m_pool(pool) {}
  // Waits for jobs until asked to stop.
  static void WorkerThreadMain(CEngineWorker* worker);
  bool bWaitForJob();
  void Stop();

  CEngineWorkerPool& m_pool;
  SServerMessageJob m_job;
  std::mutex m_lock;
  std::condition_variable m_wake;
  bool m_hasJob = false;
  bool m_stop = false;
  std::thread m_thread;
};
