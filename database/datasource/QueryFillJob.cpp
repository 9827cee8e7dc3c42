// The fill of a query result on a thread of its own: the execution returns
// once the worker runs, the program reads the rows kept so far, and every
// write (and every count or index, through the memory file) waits for the
// end. An error the worker meets is kept for the program: its next wait
// raises it, the program's error handling answers, and the worker tries
// the row again (retry) or ends the fill with the rows it has (abandon).
#include <chrono>

#include "database/component/EngineManager.h"
#include "database/component/DatabaseModule.h"
#include "database/context/DatabaseContext.h"
#include "database/datasource/QueryDataSource.h"
#include "database/datasource/QueryErrors.h"
#include "database/datasource/QueryFillJob.h"
#include "database/descriptions/FileDescription.h"
#include "database/foundation/EngineError.h"
#include "database/memoryfile/MemoryFile.h"
#include "database/records/RecordBuffer.h"

namespace {

constexpr auto kAnswerPoll = std::chrono::milliseconds(100);
// Longest sleep of a waiting reader between two message pumps in PrepareRecordAccess.
constexpr auto kReaderPoll = std::chrono::milliseconds(50);

// The count wraps at 32 bits, and unsigned subtraction still gives the right span: from 4294967290
// to 4 is 10 ms.
uint32_t nTickCount() noexcept {
  using namespace std::chrono;
  return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

// RunFill sets the id, and WaitFillEnd clears it when it frees the job. The worker passes through
// the same access methods as the program, so this test keeps it from waiting for its own end.
bool CQueryDataSource::bOnFillThread() const noexcept { return std::this_thread::get_id() == m_fillThread; }

bool CQueryDataSource::bIsFillFinished() const noexcept {
  std::lock_guard<std::recursive_mutex> lock(m_csLock);
  return !m_pFillJob || m_pFillJob->state.load() == CQueryFillJob::kFinished;
}

void CQueryDataSource::StartAsynchronousFill(const SConditionText& condition, const CItemDescription* key,
                                             uint64_t readFlags) {
  CMemoryFile* memory = pMemoryFile();
  if (!memory || !pGetFileSource()) return;
  auto job = std::make_shared<CQueryFillJob>(condition, key, readFlags);
  // The memory file enters its fill before the thread exists, so no reader can take an empty
  // result for a complete one.
  memory->BeginFill();
  // The watch raises only on the program's side; on the worker the test makes it do nothing. It
  // holds this query's address, which is why WaitFillEnd takes it out.
  memory->SetFillWatch([this] {
    if (!bOnFillThread()) RaisePendingFillError();
  });
  // The lock is held while the thread starts. RunFill needs it for its first step, so it goes on
  // only once the wait below lets the lock go.
  std::unique_lock<std::recursive_mutex> lock(m_csLock);
  m_pFillJob = job;
  m_nFillErrorState = kFillErrorNone;
  m_pFillError.reset();
  try {
    job->worker = std::thread([this, job] { RunFill(job); });
  } catch (...) {
    // No thread could be started, so the job, the watch and the begun fill are undone before the
    // error goes on; otherwise readers would wait for an end that never comes.
    m_pFillJob.reset();
    memory->SetFillWatch(nullptr);
    memory->EndFill();
    throw;
  }
  // Returning only after started is set means m_fillThread already names the worker, and
  // bOnFillThread answers rightly from then on.
  m_fillChanged.wait(lock, [&] { return job->started; });
}

void CQueryDataSource::RunFill(std::shared_ptr<CQueryFillJob> job) noexcept {
  {
    std::lock_guard<std::recursive_mutex> lock(m_csLock);
    m_fillThread = std::this_thread::get_id();
    job->started = true;
  }
  m_fillChanged.notify_all();
  const uint32_t start = nTickCount();
  std::unique_ptr<CXError> failure;
  try {
    FillFromJob(*job);
  } catch (_CXErrorModule7& error) {
    // The error is copied because the exception object ends with its handler, while the program
    // reads the error later on another thread. Nothing may leave this method: it is noexcept and
    // the top of a thread.
    failure = std::make_unique<CXError>();
    failure->CopyFrom(error.Error());
  } catch (...) {
    failure = std::make_unique<CXError>();
    failure->SetError(DatabaseModuleInfo(), kErrFillAppendFailure);
    failure->AddText(u"##InternalError##");
  }
  m_nFillMilliseconds = nTickCount() - start;
  // The file's lock comes before the query's.
  if (CMemoryFile* memory = pMemoryFile()) memory->EndFill(failure.get());
  std::lock_guard<std::recursive_mutex> lock(m_csLock);
  if (failure) {
    m_pFillError = std::move(failure);
    m_nFillErrorState = kFillErrorFailed;
  }
  // Finished is stored last and under the lock, so a waiter that sees it also finds the failure
  // and its state already in place.
  job->state.store(CQueryFillJob::kFinished);
  m_fillChanged.notify_all();
}

void CQueryDataSource::FillFromJob(CQueryFillJob& job) {
  CFileDataSource* source = pGetFileSource();
  CRecordBuffer* row = CRecordBuffer::pCreate(*pGetFileDescription());
  try {
    CXError errors;
    FillRows(*source, job.key, job.readFlags, errors, *row, &job);
    FinishFill(job.condition, job.key, job.readFlags);
  } catch (...) {
    row->Release();
    throw;
  }
  row->Release();
}

// Runs on the worker, which stays here until the program answers. The state goes from pending to
// taken when someone picks the error up, then to retry or abandon through AnswerFillError.
bool CQueryDataSource::bReportFillError(const CXError& error, CQueryFillJob& job) {
  std::unique_lock<std::recursive_mutex> lock(m_csLock);
  m_pFillError = std::make_unique<CXError>();
  m_pFillError->CopyFrom(error);
  m_nFillErrorState = kFillErrorPending;
  m_fillChanged.notify_all();
  // A cancel also ends the wait, so WaitFillEnd can join a worker whose error nobody answered. The
  // state then holds no retry and the result is false.
  while ((m_nFillErrorState & (kFillErrorPending | kFillErrorTaken)) && job.state.load() == CQueryFillJob::kRunning)
    m_fillChanged.wait_for(lock, kAnswerPoll);
  const bool retry = (m_nFillErrorState & kFillErrorRetry) != 0;
  m_nFillErrorState = kFillErrorNone;
  m_pFillError.reset();
  if (!retry) {
    // The exchange succeeds only from running, so a stop already asked for is left as it is.
    uint32_t running = CQueryFillJob::kRunning;
    job.state.compare_exchange_strong(running, CQueryFillJob::kCancelRequested);
  }
  return retry;
}

void CQueryDataSource::RaisePendingFillError() {
  _CXErrorModule7 raised;
  {
    std::lock_guard<std::recursive_mutex> lock(m_csLock);
    if (m_nFillErrorState != kFillErrorPending || !m_pFillError) return;
    // Marking the error taken under the lock lets one caller alone raise it; later callers find
    // another state and return. The copy is made here too, since the worker drops m_pFillError
    // once answered.
    m_nFillErrorState = kFillErrorTaken;
    raised.Error().CopyFrom(*m_pFillError);
  }
  // The context answers for the program once its error handling ran.
  if (CDatabaseContext* context = pGetContext()) context->NoteFillError(this);
  throw raised;
}

// The pointer still belongs to the query and is good only until the error is answered. With take
// false the error stays pending for the next caller.
CXError* CQueryDataSource::pTakePendingFillError(bool take) {
  std::lock_guard<std::recursive_mutex> lock(m_csLock);
  if (m_nFillErrorState != kFillErrorPending) return nullptr;
  if (take) m_nFillErrorState = kFillErrorTaken;
  return m_pFillError.get();
}

void CQueryDataSource::AnswerFillError(bool retry) {
  {
    std::lock_guard<std::recursive_mutex> lock(m_csLock);
    // An answer that comes when no error waits is ignored, so it can't settle a later error in
    // advance.
    if (!(m_nFillErrorState & (kFillErrorPending | kFillErrorTaken))) return;
    m_nFillErrorState = retry ? kFillErrorRetry : kFillErrorAbandon;
  }
  m_fillChanged.notify_all();
}

void CQueryDataSource::PrepareRecordAccess() {
  if (bOnFillThread()) return;
  std::unique_lock<std::recursive_mutex> lock(m_csLock);
  // The failed state stays until a new fill starts or WaitFillEnd frees the job, so each access by
  // the program raises again instead of reading a partial result as whole.
  if (m_nFillErrorState & kFillErrorFailed) {
    _CXErrorModule7 raised(InternalErrorText(kModuleQuery, 1).c_str(), kErrAsynchronousFill, LogicalName().c_str());
    if (m_pFillError) raised.Error().AddInnerError(m_pFillError.get(), false, false);
    throw raised;
  }
  CEngineManager* manager = pGetContext() ? &pGetContext()->Manager() : nullptr;
  while (m_pFillJob && m_pFillJob->state.load() != CQueryFillJob::kFinished) {
    if (m_nFillErrorState == kFillErrorPending) {
      // RaisePendingFillError normally throws. It returns only when the state changed while the
      // lock was free, and the loop then looks again.
      lock.unlock();
      RaisePendingFillError();
      lock.lock();
      continue;
    }
    m_fillChanged.wait_for(lock, kReaderPoll);
    if (manager) {
      // Messages are pumped without the lock, because their handlers may come back into this query
      // and the worker needs the lock to finish.
      lock.unlock();
      manager->PumpMessages();
      lock.lock();
    }
  }
}

// Asks the fill to stop and waits for its thread. With free false the job and its error stay
// readable; with free true the query is ready for another fill.
void CQueryDataSource::WaitFillEnd(bool free) {
  std::shared_ptr<CQueryFillJob> job;
  {
    std::lock_guard<std::recursive_mutex> lock(m_csLock);
    job = m_pFillJob;
    if (!job) return;
    uint32_t running = CQueryFillJob::kRunning;
    job->state.compare_exchange_strong(running, CQueryFillJob::kCancelRequested);
  }
  m_fillChanged.notify_all();
  // The join is made without the lock, which RunFill needs for its last steps. A thread can't join
  // itself, so a call from the worker skips it.
  if (job->worker.joinable() && job->worker.get_id() != std::this_thread::get_id()) job->worker.join();
  if (!free) return;
  std::lock_guard<std::recursive_mutex> lock(m_csLock);
  if (m_pFillJob == job) m_pFillJob.reset();
  m_fillThread = std::thread::id();
  m_nFillErrorState = kFillErrorNone;
  m_pFillError.reset();
  if (CMemoryFile* memory = pMemoryFile()) memory->SetFillWatch(nullptr);
}
