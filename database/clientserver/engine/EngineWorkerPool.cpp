#include "database/clientserver/engine/EngineWorkerPool.h"

#include <algorithm>

#include "database/clientserver/connections/ConnectionTable.h"
#include "database/clientserver/frames/FrameBuffer.h"
#include "database/component/DatabaseModule.h"
#include "database/context/ServerFile.h"
#include "database/foundation/EngineError.h"

void ReleaseServerMessageJob(SServerMessageJob& job) noexcept {
  if (job.executor) job.executor->OnServerMessageDone(job);
  if (job.frame) job.frame->Release();
  job.frame = nullptr;
  job.executor = nullptr;
  job.codeWord = 0;
  job.reserved = 0;
  job.peer = nullptr;
  if (job.target) job.target->Release();
  job.target = nullptr;
  if (job.connection) ReleaseServerConnection(job.connection);
  job.connection = nullptr;
}

CEngineWorkerPool::~CEngineWorkerPool() {
  std::vector<CEngineWorker*> all;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    all.swap(m_all);
    m_free.clear();
  }
  for (CEngineWorker* worker : all) {
    worker->Stop();
    delete worker;
  }
  JoinEnded();
}

CEngineWorker* CEngineWorkerPool::pTakeWorker(uint32_t) {
  JoinEnded();
  {
    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_free.empty()) {
      CEngineWorker* worker = m_free.back();
      m_free.pop_back();
      ++m_inUse;
      return worker;
    }
  }
  auto* worker = new CEngineWorker(*this);
  try {
    worker->m_thread = std::thread(&CEngineWorker::WorkerThreadMain, worker);
  } catch (...) {
    delete worker;
    throw _CXErrorModule7(kErrThreadStart);
  }
  std::lock_guard<std::mutex> lock(m_lock);
  m_all.push_back(worker);
  ++m_inUse;
  return worker;
}

void CEngineWorkerPool::GiveBackWorker(CEngineWorker* worker) noexcept {
  ReleaseServerMessageJob(worker->m_job);
  std::lock_guard<std::mutex> lock(m_lock);
  m_free.push_back(worker);
  if (m_inUse) --m_inUse;
}

void CEngineWorkerPool::Ended(CEngineWorker* worker) noexcept {
  ReleaseServerMessageJob(worker->m_job);
  std::lock_guard<std::mutex> lock(m_lock);
  m_all.erase(std::remove(m_all.begin(), m_all.end(), worker), m_all.end());
  m_ended.push_back(worker);
  if (m_inUse) --m_inUse;
}

void CEngineWorkerPool::JoinEnded() noexcept {
  std::vector<CEngineWorker*> ended;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    ended.swap(m_ended);
  }
  for (CEngineWorker* worker : ended) {
    if (worker->m_thread.joinable()) worker->m_thread.join();
    delete worker;
  }
}

uint32_t CEngineWorkerPool::nInUse() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_inUse;
}

uint32_t CEngineWorkerPool::nWorkers() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return uint32_t(m_all.size());
}

void CEngineWorker::Start() noexcept {
  {
    std::lock_guard<std::mutex> lock(m_lock);
    m_hasJob = true;
  }
  m_wake.notify_one();
}

bool CEngineWorker::bWaitForJob() {
  std::unique_lock<std::mutex> lock(m_lock);
  m_wake.wait(lock, [&] { return m_hasJob || m_stop; });
  if (m_stop && !m_hasJob) return false;
  m_hasJob = false;
  return true;
}

void CEngineWorker::Stop() {
  {
    std::lock_guard<std::mutex> lock(m_lock);
    m_stop = true;
  }
  m_wake.notify_one();
  if (m_thread.joinable()) m_thread.join();
}

void CEngineWorker::WorkerThreadMain(CEngineWorker* worker) {
  while (worker->bWaitForJob()) {
    SServerMessageJob& job = worker->m_job;
    try {
      if (job.executor) job.executor->DispatchServerMessage(job, job.frame);
    } catch (...) {
      // A handler that could not answer ends its worker; the pool makes
      // another when one is needed.
      worker->m_pool.Ended(worker);
      return;
    }
    worker->m_pool.GiveBackWorker(worker);
  }
}
