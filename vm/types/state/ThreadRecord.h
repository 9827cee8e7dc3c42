#pragma once
// The parts of a thread's record that the interpreter uses: the exception
// state that every context of the thread shares, and the native stack limit
// checked when an execution loop is entered.
#include <cstdint>
#include <string>

#include "common/errors/CXError.h"

class CExecContext;
class CRunningCode;

// Exception states of a thread.
enum : int32_t {
  kExceptionNone = 0,
  kExceptionTaken = 2,      // a handler of m_pExceptionContext took it
  kExceptionPassOn = 3,     // a local exception block passes it on
  kExceptionInHandler = 4,  // a handler procedure runs
  kExceptionFatalEnd = 5,   // a fatal error has ended the program
  kExceptionShown = 6,      // the fatal-error window is on screen
};

struct SThreadRecord {
  int32_t m_nExceptionState = kExceptionNone;
  CExecContext* m_pExceptionContext = nullptr;
  CXError m_clException;
  // Lowest native stack address the loop may be entered at (0: no check),
  // and whether a reserve below it may still be given to error handling.
  uintptr_t m_nNativeStackLimit = 0;
  bool m_bStackReserve = false;
  // Error status of the thread and the context it concerns.
  int32_t m_nErrorStatus = 0;
  CExecContext* m_pErrorContext = nullptr;
  // The context that runs code on the thread now (message frames make the
  // context they are stacked on current).
  CExecContext* m_pCurrentContext = nullptr;
  // The handler code that runs: its context, its code and the position of
  // the instruction that began it.
  CExecContext* m_pHandlerContext = nullptr;
  CRunningCode* m_pHandlerInstance = nullptr;
  uint32_t m_nHandlerPosition = 0;
  // The thread the record was made on, and its name (empty at creation).
  uint32_t m_nThreadId = 0;
  std::u16string m_name;
};

// Error statuses of a thread.
enum : int32_t { kThreadErrorHandled = 2 };

// Whether the record's thread is the calling one (a record of no known
// thread, or none, is taken to be).
bool bIsCallingThread(const SThreadRecord* pThread) noexcept;
