#pragma once
// The language's waiting and synchronisation calls: named semaphores and
// signals of the virtual machine, the calling thread's own signal, waits on
// signal objects and thread requests. Each routine takes the call context
// (its execution context, error object and the calling thread's record) and
// answers the registry's result. Time-outs are in milliseconds, 0xFFFFFFFF
// (-1) for no limit; the built-in handlers refuse values below -1.
#include <cstdint>
#include <string_view>

#include "platform/Synchronization.h"

class CExecContext;
class CSyncSignal;
class CSignalInstance;
class CXError;

enum : uint32_t {
  kErrSignalExists = 2912,
  kErrSignalRefused = 2913,
  kErrSemaphoreExists = 2915,
  kErrSemaphoreRefused = 2916,
};

// The thread states a waiting thread's record goes through.
constexpr uint32_t kThreadRunning = 2;
constexpr uint32_t kThreadWaiting = 3;

// What the calls need of the calling thread's record.
class IWaitingThread {
 public:
  virtual void SetState(uint32_t nState) noexcept = 0;
  // The record's wait: a platform wait result (0 signalled, 258 time-out).
  virtual uint32_t nWait(platform::ObjectHandle hObject, uint32_t nTimeoutMs) noexcept = 0;
  // The thread's own signal, made on first use elsewhere; null when none.
  virtual CSyncSignal* pThreadSignal() noexcept = 0;
  // The thread request of kind 1 on this thread.
  virtual int32_t nRequest(uint32_t nTimeoutMs) noexcept = 0;

 protected:
  ~IWaitingThread() = default;
};

// The virtual machine's named threads (the thread request by name).
class IThreadDirectory {
 public:
  // The request of kind 1 on the named thread ("." the main thread); 1
  // when there is no such thread.
  virtual int32_t nRequest(std::u16string_view name, uint32_t nTimeoutMs, CXError* pError) noexcept = 0;

 protected:
  ~IThreadDirectory() = default;
};

struct SSyncCall {
  CExecContext* pContext = nullptr;
  CXError* pError = nullptr;
  IWaitingThread* pThread = nullptr;        // null: the waits use the platform directly
  IThreadDirectory* pThreads = nullptr;
  // The execution context's notice that a blocking wait begins.
  void (*pfnWaitNotice)(CExecContext* pContext) noexcept = nullptr;
};

int32_t nThreadRequest(const SSyncCall& call, std::u16string_view threadName, uint32_t nTimeoutMs) noexcept;
bool bWaitThreadSignal(const SSyncCall& call, uint32_t nTimeoutMs) noexcept;
// Flags 0 or with bit 1 or 2: the system object bears the name.
bool bCreateSemaphore(const SSyncCall& call, std::u16string_view name, int32_t nMaximum, int32_t nTaken,
                      uint32_t nFlags) noexcept;
bool bWaitSemaphore(const SSyncCall& call, std::u16string_view name, uint32_t nTimeoutMs) noexcept;
// Mode 1: stays set until reset; other modes clear themselves when a waiter
// passes. It starts set when bInitiallyClear is 0.
bool bCreateSignal(const SSyncCall& call, std::u16string_view name, int32_t nMode, int32_t nInitiallyClear,
                   uint32_t nFlags) noexcept;
bool bWaitSignal(const SSyncCall& call, std::u16string_view name, uint32_t nTimeoutMs) noexcept;
bool bWaitSignalObject(const SSyncCall& call, CSignalInstance* pSignal, uint32_t nTimeoutMs) noexcept;

// The registry's own operations on named objects (what the language's
// other synchronisation functions use): false for an unknown name.
bool bReleaseNamedSemaphore(std::u16string_view name, int32_t nCount, CXError* pError) noexcept;
bool bSetNamedSignal(std::u16string_view name) noexcept;
bool bResetNamedSignal(std::u16string_view name) noexcept;
void DestroyNamedObject(std::u16string_view name) noexcept;
