#pragma once
#include <cstdint>
#include <string>
#include <vector>

class CXError;

// A language thread as the thread manager hands it out; the holder owns one
// reference.
class ILanguageThread {
 public:
  virtual void Release() noexcept = 0;
  // Waits at most nMilliseconds for the thread's end event; true once ended.
  virtual bool bWaitEnd(uint32_t nMilliseconds) noexcept = 0;
  // Ends the thread from outside (exit code 0).
  virtual void Terminate() noexcept = 0;
  // The thread's own operation on behalf of another thread; it reports
  // through the caller's error object.
  virtual int32_t nAct(CXError* pError) noexcept = 0;

 protected:
  ~ILanguageThread() = default;
};

// A thread of the list taken when the project ends.
struct SThreadListEntry {
  ILanguageThread* pThread;  // one reference
  std::u16string name;
};

// What the thread operations here need of the virtual machine's thread
// manager. Names are matched the way the manager compares thread names.
class IThreadManager {
 public:
  // The manager's critical section; bHasLock is false when it has none.
  virtual bool bHasLock() noexcept = 0;
  virtual void Lock() noexcept = 0;
  virtual void Unlock() noexcept = 0;
  // The second critical section, around the forced end of a thread.
  virtual void LockTermination() noexcept = 0;
  virtual void UnlockTermination() noexcept = 0;
  // Marks the calling thread and lists every other thread (called locked).
  virtual std::vector<SThreadListEntry> OtherThreads() noexcept = 0;
  // The thread of that name with a new reference, or null.
  virtual ILanguageThread* pFindThread(const char16_t* pName) noexcept = 0;
  // Whether the name is the calling thread's own.
  virtual bool bIsCurrentThreadName(const char16_t* pName) noexcept = 0;

 protected:
  ~IThreadManager() = default;
};

// Shows an informational message naming a thread (the error display).
class IThreadMessages {
 public:
  virtual void Show(uint32_t nError, const std::u16string& threadName) noexcept = 0;

 protected:
  ~IThreadMessages() = default;
};

// How long an ending project waits for each other thread.
constexpr uint32_t kThreadEndWaitMs = 1000;

// At the project's end: gives every other thread kThreadEndWaitMs to end,
// then terminates it. With pMessages, tells for each thread whether it ended
// by itself (2932) or was terminated (2926).
void StopOtherThreads(IThreadManager& manager, IThreadMessages* pMessages) noexcept;

// Runs the named thread's own operation for the caller: "." is refused with
// 2907, an empty name or the caller's own with 2906 (answer 0, error set).
// An unknown name answers 1 without an error.
int32_t nActOnThread(IThreadManager& manager, CXError& error, const char16_t* pName) noexcept;
