#pragma once
// The critical sections of the language: named ones, kept by the machine
// in a list by folded name (case and accents ignored), and one automatic
// section without a name. A thread may enter a section it holds again;
// each entry is left once. Every section keeps, for the debugger, the
// threads that wait for it and those that hold it with their counts.
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/Synchronization.h"

class CXError;
struct SProcessLocks;
struct SRememberedSection;

enum : uint32_t {
  kErrSectionNotEntered = 2910,
  kErrSectionUnknown = 2911,
  kAutomaticSectionMessage = 4563,
};
inline constexpr char16_t kAutomaticSectionName[] = u"Section critique automatique";

class CLangCriticalSection {
 public:
  CLangCriticalSection(std::u16string displayName, std::u16string foldedName)
      : name(std::move(displayName)), folded(std::move(foldedName)) {}

  ~CLangCriticalSection();
  CLangCriticalSection(const CLangCriticalSection&) = delete;
  CLangCriticalSection& operator=(const CLangCriticalSection&) = delete;

  void AddRef() noexcept;
  void Release() noexcept;  // the last reference deletes

  // Enters it when it is free or held by the thread already.
  bool bTryEnter(uint32_t thread) noexcept {
    if (holder.load(std::memory_order_relaxed) == thread) {
      depth.store(depth.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
      return true;
    }
    uint32_t expected = 0;
    if (!holder.compare_exchange_strong(expected, thread, std::memory_order_acquire, std::memory_order_relaxed))
      return false;
    depth.store(1, std::memory_order_relaxed);
    return true;
  }
  // Under the main lock: makes the event its waiters wait on; false when
  // it cannot be made.
  bool bMakeWakeUp() noexcept;
  // Waits in the wait loop until the thread enters it (true) or is asked
  // to stop (false).
  bool bWaitToEnter(uint32_t thread) noexcept;
  // Leaves one entry of its holder; false when the thread does not hold it.
  bool bLeave(uint32_t thread) noexcept {
    if (holder.load(std::memory_order_relaxed) != thread) return false;
    const int32_t left = depth.load(std::memory_order_relaxed) - 1;
    depth.store(left, std::memory_order_relaxed);
    if (left > 0) return true;
    // Ordered against the waiters' count: a waiter that counted itself
    // after this store sees the section free when it tries.
    holder.store(0);
    if (m_waiters.load() > 0) WakeWaiter();
    return true;
  }

  const std::u16string name;
  const std::u16string folded;
  // The debugger's wait record: the threads (system identifiers) waiting
  // for it, under the main lock; its owner is the holder with its count.
  std::vector<uint32_t> waiting;
  std::atomic<uint32_t> holder{0};  // 0: free
  std::atomic<int32_t> depth{0};    // entries of the holder, written by it alone

 private:
  void WakeWaiter() noexcept;

  std::atomic<int32_t> m_waiters{0};
  std::atomic<int32_t> m_refCount{1};
  // Set by a leave that sees waiters (automatic reset); made by the first
  // waiter before it counts itself.
  platform::ObjectHandle m_wakeUp = platform::kNoObject;
};

// The machine's critical sections. A look-up runs under the process's main
// lock, except that each thread remembers the last section it named and
// under which spelling: the sections and their spellings live as long as
// the list, so an entry and a leave of a known section touch no shared
// lock.
class CLangSectionList {
 public:
  explicit CLangSectionList(SProcessLocks& locks) noexcept;
  ~CLangSectionList();
  CLangSectionList(const CLangSectionList&) = delete;
  CLangSectionList& operator=(const CLangSectionList&) = delete;

  // Enters the section of the name (null: the automatic one), made when
  // unknown; false (error 1063) only when it cannot be made.
  bool bEnter(const char16_t* name, CXError* error) noexcept;
  // Leaves it: false with error 2911 when unknown, 2910 when the calling
  // thread does not hold it.
  bool bLeave(const char16_t* name, CXError* error) noexcept;

 private:
  // A spelling under which a section was named (the first one of each
  // section is its display name), kept with its zero and padded with zeros.
  struct SSpelling {
    std::u16string padded;
    size_t length;
    CLangCriticalSection* section;
  };

  // Under the main lock: the spelling of the name, made (with its section
  // when unknown) when create is set.
  const SSpelling* pFind(const char16_t* name, bool create, CXError* error) noexcept;
  CLangCriticalSection* pAutomatic(CXError* error) noexcept;
  // The section the calling thread named last under this name; null when
  // it named another one.
  CLangCriticalSection* pRemembered(const SRememberedSection& last, const char16_t* name) const noexcept;
  // Under the main lock: the section, remembered as the one the thread
  // named last.
  CLangCriticalSection* pFindAndRemember(SRememberedSection& last, const char16_t* name, bool create,
                                         CXError* error) noexcept;
  // The entry and the leave when the thread's memory does not answer or
  // the section is held by another thread.
  [[gnu::noinline]] bool bEnterSlow(SRememberedSection& last, const char16_t* name, CXError* error) noexcept;
  [[gnu::noinline]] bool bLeaveSlow(SRememberedSection& last, const char16_t* name, CXError* error) noexcept;
  bool bWaitToEnter(CLangCriticalSection& section, uint32_t thread, CXError* error) noexcept;

  SProcessLocks& m_locks;
  std::vector<CLangCriticalSection*> m_sections;  // one reference each
  std::deque<SSpelling> m_spellings;              // stays in place as it grows
  std::atomic<CLangCriticalSection*> m_automatic{nullptr};
  const uint32_t m_identity;  // never reused: what the threads' memories are kept for
};
