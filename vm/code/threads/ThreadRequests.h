#pragma once
#include <atomic>
#include <cstdint>

#include "platform/Synchronization.h"

// A request posted to a serving thread; the holder owns one reference.
class IThreadRequest {
 public:
  virtual void Release() noexcept = 0;
  // The event that is set when the request is to be served.
  virtual platform::ObjectHandle hEvent() noexcept = 0;

 protected:
  ~IThreadRequest() = default;
};

// What the serving loop needs of its thread object.
class IServingThread {
 public:
  // The next request of the thread's queue with a reference, or null.
  virtual IThreadRequest* pTakeRequest() noexcept = 0;
  // The thread object's state word (kServingThreadRunning or ...Waiting).
  virtual void SetState(uint32_t nState) noexcept = 0;
  // The thread object's wait operation on an event, without a time-out;
  // false once the thread is being ended from outside.
  virtual bool bWait(platform::ObjectHandle hEvent) noexcept = 0;

 protected:
  ~IServingThread() = default;
};

constexpr uint32_t kServingThreadRunning = 2;
constexpr uint32_t kServingThreadWaiting = 3;
// Bit of the virtual machine's flag word that stops taking new requests.
constexpr uint32_t kVmFlagNoRequests = 1;

// The body of a thread that serves requests: waits on the current request's
// event, resets it and moves on to the next queued request when there is one
// and the virtual machine takes requests. Answers 1 when there was no request
// to start with; otherwise runs until the thread is ended from outside, then
// drops its request and answers 0.
int32_t ProcessThreadRequests(IServingThread& thread, const std::atomic<uint32_t>& vmFlags) noexcept;
