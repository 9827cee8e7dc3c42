#pragma once
// CQueryFillJob: one asynchronous fill of a query result, run by a thread
// of its own while the program reads the rows already kept. The query
// asks it to stop (cancel) and waits for its end.
#include <atomic>
#include <cstdint>
#include <thread>

#include "database/datasource/QueryDataSource.h"

class CQueryFillJob {
 public:
  enum : uint32_t { kRunning = 0, kCancelRequested = 1, kFinished = 2 };

  CQueryFillJob(const SConditionText& condition, const CItemDescription* key, uint64_t readFlags)
      : condition(condition), key(key), readFlags(readFlags) {}
  ~CQueryFillJob() {
    if (worker.joinable()) worker.join();
  }
  CQueryFillJob(const CQueryFillJob&) = delete;
  CQueryFillJob& operator=(const CQueryFillJob&) = delete;

  bool bCancelled() const noexcept { return state.load() != kRunning; }

  const SConditionText condition;
  const CItemDescription* const key;
  const uint64_t readFlags;
  std::atomic<uint32_t> state{kRunning};
  bool started = false;  // under the query's lock
  std::thread worker;
};
