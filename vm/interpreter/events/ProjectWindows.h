#pragma once
// Opening windows by name: the context calls the window-opening language
// elements of the control library (component 1) with the window's name in
// front of the caller's arguments, after handing the library the open
// parameter, the database context and the owner window through its gate.
#include <cstdint>

class CExecContext;
class CXError;

// Answers of a window open.
enum : int32_t {
  kWindowOpened = 0,
  kWindowNotDone = 1,  // halted, stopping, or the control library is not ready
  kWindowFailed = 2,   // the error is in the caller's error object
};

// Mode flags of a window open.
enum : uint32_t {
  kWindowModeFirst = 0x1,      // element 1 instead of element 11
  kWindowModeParameter = 0x2,  // the open parameter goes to gate operation 17
  kWindowModeRetry = 0x4,      // retries under the alternate name and the owner
  kWindowModeReset = 0x8,      // gate operations 34 and 81 first
};

// The control library as the window open needs it: whether it is loaded
// and ready, its object of the calling thread and its gate operations.
class IWindowLibrary {
 public:
  // False with the machine's own error copied into pError (may be null).
  virtual bool bReady(CXError* pError) noexcept = 0;
  // The library's object of the context's thread, made on first use; null
  // when none can be made.
  virtual void* pThreadObject(CExecContext* pContext) noexcept = 0;
  virtual uintptr_t nGate(uint32_t nOperation, uintptr_t a, uintptr_t b) noexcept = 0;

 protected:
  ~IWindowLibrary() = default;
};

// The control library installed by the machine at library start (null:
// no window can be opened).
void SetWindowLibrary(IWindowLibrary* pLibrary) noexcept;
IWindowLibrary* pInstalledWindowLibrary() noexcept;

// The gate operations and the elements of the control library used here.
enum : uint32_t {
  kGateOpenParameter = 17,
  kGateOwnerWindow = 20,
  kGateDatabaseContext = 27,
  kGateResetFirst = 34,
  kGateResetSecond = 81,
  kWindowComponent = 1,
  kElementOpenFirstWindow = 1,
  kElementCloseWindow = 2,
  kElementOpenWindow = 11,
};

// One open: the mode flags, the open parameter, the caller's argument
// count (on the stack above nothing else of the open), the database
// context to hand over (null: the context's own) and the caller's error
// object (may be null).
struct SWindowOpen {
  uint32_t nModeFlags = 0;
  uintptr_t nParameter = 0;
  uint32_t nCount = 0;
  void* pDatabaseContext = nullptr;
  CXError* pError = nullptr;
};

// Errors of window opens.
enum : uint32_t { kErrWindowNotOpened = 1319 };
