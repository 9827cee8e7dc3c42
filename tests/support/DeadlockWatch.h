#pragma once
// Ends the test program when what it watches has not ended in time: a
// deadlock or a spin then fails at once instead of hanging until the
// suite's time-out.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

class CDeadlockWatch {
 public:
  explicit CDeadlockWatch(std::chrono::seconds limit)
      : m_thread([this, limit] {
          std::unique_lock<std::mutex> hold(m_lock);
          if (m_ended.wait_for(hold, limit, [this] { return m_done; })) return;
          std::fprintf(stderr, "deadlock: the watched steps did not end within %lld s\n",
                       static_cast<long long>(limit.count()));
          std::_Exit(1);
        }) {}
  ~CDeadlockWatch() {
    {
      // Woken under the lock, as the thread checker wants every wake-up.
      const std::lock_guard<std::mutex> hold(m_lock);
      m_done = true;
      m_ended.notify_all();
    }
    m_thread.join();
  }
  CDeadlockWatch(const CDeadlockWatch&) = delete;
  CDeadlockWatch& operator=(const CDeadlockWatch&) = delete;

 private:
  std::mutex m_lock;
  std::condition_variable m_ended;
  bool m_done = false;
  std::thread m_thread;  // last: it starts once the rest is made
};
