// An uncontended enter and leave of a named critical section of the
// language beside a std::mutex lock and unlock, in the same run.
#include <benchmark/benchmark.h>

#include <mutex>

#include "common/errors/CXError.h"
#include "vm/startup/library/VirtualMachine.h"

namespace {

void BM_LanguageCriticalSection(benchmark::State& state) {
  CVM vm(nullptr);
  CXError error;
  for (auto _ : state) {
    vm.bEnterCriticalSection(u"Compteur", &error);
    vm.bLeaveCriticalSection(u"Compteur", &error);
  }
}

void BM_StdMutex(benchmark::State& state) {
  std::mutex mutex;
  for (auto _ : state) {
    mutex.lock();
    benchmark::ClobberMemory();
    mutex.unlock();
  }
}

}  // namespace

BENCHMARK(BM_LanguageCriticalSection);
BENCHMARK(BM_StdMutex);
