#pragma once
// The events and semaphores of the language: named objects kept by the
// machine by folded name, each behind a system object. A thread that waits
// on one holds a reference, so that destroying it by name during the wait
// keeps it alive until the wait ends.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Synchronization.h"

class CXError;
struct SProcessLocks;

enum : uint32_t {
  kErrEventNameUsed = 2912,
  kErrEventNotCreated = 2913,
  kErrEventNotPulsed = 2914,
  kErrSemaphoreNameUsed = 2915,
  kErrSemaphoreNotCreated = 2916,
  kErrSemaphoreNotReleased = 2917,
  kErrSemaphoreTooManyReleases = 2919,
};
// Creation flags: 0, or bits 0x2 or 0x4, give the system object the folded
// name; 0x10000 keeps an event from being set when it is destroyed.
enum : uint32_t { kSyncSystemNameA = 0x2, kSyncSystemNameB = 0x4, kEventNotSetAtDestruction = 0x10000 };
// Event modes and changes.
enum : uint32_t { kEventManualReset = 1 };
enum : uint32_t { kEventSet = 0, kEventReset = 1, kEventPulse = 2 };
// Time-outs are hundredths of a second; this one never ends.
constexpr int32_t kSyncWaitForever = -1;

class CLangSignal {
 public:
  enum Kind { kEvent, kSemaphore };
  CLangSignal(Kind kind, std::u16string name, std::u16string folded, bool setAtDestruction)
      : kind(kind), name(std::move(name)), folded(std::move(folded)), setAtDestruction(setAtDestruction) {}
  void AddRef() noexcept;
  void Release() noexcept;  // the last reference sets the event when asked and closes the handle

  const Kind kind;
  const std::u16string name;
  const std::u16string folded;
  const bool setAtDestruction;
  platform::ObjectHandle handle = platform::kNoObject;
  std::vector<uint32_t> waiting;  // system identifiers of the waiting threads

 private:
  std::atomic<int32_t> m_refCount{1};
};

class CLangSignalList {
 public:
  explicit CLangSignalList(SProcessLocks& locks) noexcept : m_locks(locks) {}
  ~CLangSignalList();
  CLangSignalList(const CLangSignalList&) = delete;
  CLangSignalList& operator=(const CLangSignalList&) = delete;

  bool bCreateEvent(const char16_t* name, uint32_t mode, uint32_t initial, uint32_t flags, CXError* error) noexcept;
  void DestroyEvent(const char16_t* name) noexcept;
  // An unknown name makes an automatic-reset event, not set. Out: true
  // when it was signalled (or the wait failed), false on time-out.
  bool bWaitEvent(const char16_t* name, int32_t timeout, bool* signalled, CXError* error) noexcept;
  // An unknown name makes the event instead (automatic reset, set for
  // kEventSet) without applying the change.
  bool bChangeEvent(const char16_t* name, uint32_t change, CXError* error) noexcept;

  bool bCreateSemaphore(const char16_t* name, int32_t maximum, int32_t taken, uint32_t flags,
                        CXError* error) noexcept;
  void DestroySemaphore(const char16_t* name) noexcept;
  // Unknown names make a semaphore of maximum 1 with a count of 1.
  bool bTakeSemaphore(const char16_t* name, int32_t timeout, bool* taken, CXError* error) noexcept;
  bool bGiveBackSemaphore(const char16_t* name, int32_t count, int32_t* previous, CXError* error) noexcept;

 private:
  std::vector<CLangSignal*>& List(CLangSignal::Kind kind) noexcept {
    return kind == CLangSignal::kEvent ? m_events : m_semaphores;
  }
  // Under the main lock.
  CLangSignal* pFind(CLangSignal::Kind kind, const std::u16string& folded) noexcept;
  CLangSignal* pMake(CLangSignal::Kind kind, const char16_t* name, const std::u16string& folded, uint32_t flags,
                     bool manual, bool initial, int32_t count, int32_t maximum, CXError* error) noexcept;
  void Destroy(CLangSignal::Kind kind, const char16_t* name) noexcept;
  // Waits on a found-or-made object outside the main lock.
  bool bWait(CLangSignal& signal, int32_t timeout) noexcept;

  SProcessLocks& m_locks;
  std::vector<CLangSignal*> m_events;      // one reference each
  std::vector<CLangSignal*> m_semaphores;  // one reference each
};
