/*
 * Counts the thread records in use under a lock and switches the process to multi-thread mode as
 * the count leaves zero, and back to single-thread mode as it returns there.
 */
#include "vm/types/state/SingleThreadMode.h"

#include <mutex>

#include "vm/interpreter/errors/InterpreterHooks.h"

std::atomic<bool> gbSingleThread{true};

namespace {

std::mutex gRecordsLock;
int32_t gnRecordsInUse = 0;
std::atomic<uint32_t> gnThreadsActive{0};

}  // namespace

void AddThreadRecordInUse() noexcept {
  std::lock_guard<std::mutex> held(gRecordsLock);
  if (gnRecordsInUse++ == 0) {
    gbSingleThread.store(false);
    gnThreadsActive.store(1);
    SetMultiThreadMode(true);
  }
}

void DropThreadRecordInUse() noexcept {
  std::lock_guard<std::mutex> held(gRecordsLock);
  // A drop with nothing in use changes nothing, so the count stays at zero or above.
  if (gnRecordsInUse > 0 && --gnRecordsInUse == 0) {
    SetMultiThreadMode(false);
    gbSingleThread.store(true);
    gnThreadsActive.store(0);
  }
}

const std::atomic<uint32_t>& ThreadsActiveWord() noexcept { return gnThreadsActive; }
