// The language's waiting queue under two producers and two consumers, beside
// a mutex-guarded std::deque with a condition variable moving the same
// number of integers.
#include <benchmark/benchmark.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/Synchronization.h"
#include "vm/types/sequences/SequenceContainer.h"
#include "vm/types/variablemodel/Variable.h"

namespace {

// Moves integers through a shared queue with two pushing and two popping threads, once with
// CSequenceContainer and once with a locked std::deque. RunTwoByTwo runs one round and returns
// when its four threads have ended. Pushes and pops must balance, here 20,000 of each per round: a
// surplus pop would wait forever, and the queue is reused by the next round.
constexpr int kPerThread = 10000;  // items each producer pushes and each consumer pops

template <class Produce, class Consume>
void RunTwoByTwo(Produce produce, Consume consume) {
  std::vector<std::thread> threads;
  // Consumers start first, so they may meet an empty queue and have to wait.
  for (int i = 0; i < 2; ++i) threads.emplace_back(consume);
  for (int i = 0; i < 2; ++i) threads.emplace_back(produce);
  // The callables refer to the caller's locals, so no thread may outlive this call.
  for (auto& t : threads) t.join();
}

void BM_WaitingQueue(benchmark::State& state) {
  const CValueType int32Type(8, 0);
  CSequenceContainer* pQueue = CSequenceContainer::pCreate(kSequenceQueue, int32Type);
  for (auto _ : state) {
    RunTwoByTwo(
        [&] {
          CStackEntry entry;
          for (int i = 0; i < kPerThread; ++i) {
            entry.SetInt32(i);
            pQueue->nPush(entry, nullptr, nullptr);
          }
        },
        [&] {
          int32_t nStorage = 0;
          // The variable is set up over nStorage, which is why the sum reads nStorage after a pop
          // into pTarget. It is released before nStorage goes out of scope.
          CVariable* pTarget = pAllocVariable(int32Type, &nStorage, nullptr, 0);
          int64_t nSum = 0;
          for (int i = 0; i < kPerThread; ++i) {
            int32_t nGot = 0;
            pQueue->nPop(pTarget, &nGot, kPopWait, platform::kWaitForever, nullptr, nullptr);
            nSum += nStorage;
          }
          benchmark::DoNotOptimize(nSum);
          pTarget->Release();
        });
  }
  pQueue->Release(nullptr, nullptr);
  state.SetItemsProcessed(state.iterations() * 2 * kPerThread);
}

void BM_DequeWithConditionVariable(benchmark::State& state) {
  std::mutex lock;
  std::condition_variable ready;
  std::deque<int32_t> queue;
  for (auto _ : state) {
    RunTwoByTwo(
        [&] {
          for (int i = 0; i < kPerThread; ++i) {
            {
              std::lock_guard<std::mutex> guard(lock);
              queue.push_back(i);
            }
            // Notifying after the guard's scope has ended lets the woken consumer take the mutex
            // without first blocking on the producer.
            ready.notify_one();
          }
        },
        [&] {
          int64_t nSum = 0;
          for (int i = 0; i < kPerThread; ++i) {
            std::unique_lock<std::mutex> guard(lock);
            // The predicate covers spurious wake-ups and items pushed before the wait began.
            ready.wait(guard, [&] { return !queue.empty(); });
            nSum += queue.front();
            queue.pop_front();
          }
          benchmark::DoNotOptimize(nSum);
        });
  }
  state.SetItemsProcessed(state.iterations() * 2 * kPerThread);
}

// The work runs on other threads while this one sits in join, so wall time is the meaningful
// measure rather than this thread's CPU time.
BENCHMARK(BM_WaitingQueue)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DequeWithConditionVariable)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
