#pragma once
// What a capture holds while it walks the machine's objects, when language
// threads run: the program lock, under which values shared with other
// threads change, then the machine's capture lock (in that order, as the
// language's threads take them).
#include <mutex>

class CExecContext;
class CXError;

class CCaptureHold {
 public:
  // Takes nothing in single-thread mode. The program lock is the
  // context's (the machine's own without a context).
  CCaptureHold(std::recursive_mutex& captureLock, CExecContext* context) noexcept;
  ~CCaptureHold();
  CCaptureHold(const CCaptureHold&) = delete;
  CCaptureHold& operator=(const CCaptureHold&) = delete;
  // False when the program lock was needed and refused (the thread is
  // being stopped): the capture walks nothing and is not to be kept, and
  // the error says the operation was refused.
  bool bHeld(CXError& error) const noexcept;

 private:
  CExecContext* m_context;
  bool m_programLockTaken = false;
  bool m_refused = false;
  std::unique_lock<std::recursive_mutex> m_capture;
};
