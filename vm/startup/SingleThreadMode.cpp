#include "vm/startup/SingleThreadMode.h"

#include <mutex>

std::atomic<bool> gbSingleThread{true};

namespace {

std::mutex gRecordsLock;
int32_t gnRecordsInUse = 0;

}  // namespace

void AddThreadRecordInUse() noexcept {
  std::lock_guard<std::mutex> held(gRecordsLock);
  if (gnRecordsInUse++ == 0) gbSingleThread.store(false);
}

void DropThreadRecordInUse() noexcept {
  std::lock_guard<std::mutex> held(gRecordsLock);
  if (gnRecordsInUse > 0 && --gnRecordsInUse == 0) gbSingleThread.store(true);
}
