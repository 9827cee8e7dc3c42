#pragma once
// A language thread that makes one wait while the test's thread watches
// it: it runs under its own language record, so that its waiting state
// shows, and keeps whether the wait got the object. A wait the test never
// releases (it failed first) is stopped, so the test fails at once instead
// of at the suite's time-out.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "tests/vm/startup/threads/Soon.h"
#include "vm/startup/threads/LanguageThread.h"

class CLanguageWaiter {
 public:
  // The wait starts at once; it answers whether it got the object.
  CLanguageWaiter(std::u16string name, std::u16string folded, std::function<bool(CXError*)> wait)
      : m_record(std::move(name), std::move(folded), nullptr), m_thread([this, wait = std::move(wait)] {
          SetCurrentLanguageThreadRecord(&m_record);
          CXError own(VmModuleInfo());
          m_got = wait(&own) ? 1 : 0;
          SetCurrentLanguageThreadRecord(nullptr);
        }) {}
  // A test that ends early (a failed assertion) stops the wait it left.
  ~CLanguageWaiter() {
    if (m_thread.joinable() && m_got.load() == -1) m_record.RequestStop();
    Join();
  }
  CLanguageWaiter(const CLanguageWaiter&) = delete;
  CLanguageWaiter& operator=(const CLanguageWaiter&) = delete;

  CLanguageThread& Record() { return m_record; }
  // Whether the thread soon shows the debugger that it waits.
  bool bShowsItWaits() {
    return bSoon([this] { return m_record.nDebugState.load() == kDebugThreadWaiting; });
  }
  // -1 while the wait lasts, then 1 when it got the object, else 0.
  int nGot() const { return m_got.load(); }
  // Joins the thread once the wait ends; a wait still going after the
  // patience given (half a minute: a loaded machine is slow) is stopped
  // and the test fails.
  void Join(std::chrono::milliseconds patience = std::chrono::seconds(30)) {
    if (!m_thread.joinable()) return;
    if (!bSoon([this] { return m_got.load() != -1; }, patience)) {
      ADD_FAILURE() << "the waiter was never released";
      m_record.RequestStop();
    }
    m_thread.join();
  }

 private:
  CLanguageThread m_record;
  std::atomic<int> m_got{-1};
  std::thread m_thread;  // last: it starts once the rest is made
};
