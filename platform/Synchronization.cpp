/*
 * Provides events, semaphores and mutexes as kernel objects reached through handles. Creation goes
 * through OpenOrCreateNamed. Later calls find the object by handle and kind, change it under the
 * kernel lock, and wake the waiters when the change may let one pass. IsSignalledFor tells whether
 * a given thread may pass, and TakeFor then consumes the signal for it. Mutexes are also kept in a
 * list of weak pointers, so that a thread's end can free the ones it still owns. That depends on
 * WatchMutexOwnerEnd having run in the owning thread.
 */
#include "platform/Synchronization.h"

#include <vector>

#include "platform/KernelObjects.h"
#include "platform/LastError.h"
#include "platform/Threads.h"

namespace platform {

namespace {

// The state has no lock of its own; ChangeEvent writes it under the kernel lock.
class Event : public Waitable {
 public:
  Event(bool manualReset, bool set) : Waitable(ObjectKind::kEvent), manualReset_(manualReset), set_(set) {}
  bool IsSignalledFor(uint32_t) const override { return set_; }
  bool TakeFor(uint32_t) override {
    // An auto-reset event is used up by the first wait that takes it; a manual-reset one stays set
    // for the others.
    if (!manualReset_) set_ = false;
    return false;
  }
  void Set(bool set) { set_ = set; }

 private:
  bool manualReset_;
  bool set_;
};

class Semaphore : public Waitable {
 public:
  Semaphore(int32_t count, int32_t maximum) : Waitable(ObjectKind::kSemaphore), count_(count), maximum_(maximum) {}
  bool IsSignalledFor(uint32_t) const override { return count_ > 0; }
  bool TakeFor(uint32_t) override {
    // Does not check the count, so it may only follow a true IsSignalledFor with no change in
    // between; otherwise the count would drop below 0.
    --count_;
    return false;
  }
  bool Release(int32_t count, int32_t* previous) {
    // Compares with the room left, because count_ + count could overflow. With a maximum of 10 and
    // a count of 8 the room is 2, so releasing 3 is refused and *previous stays untouched.
    if (count > maximum_ - count_) return false;
    if (previous) *previous = count_;
    count_ += count;
    return true;
  }

 private:
  int32_t count_;
  int32_t maximum_;
};

// Free exactly when entries_ is 0, and owner_ is then 0 too. The owner always finds it signalled,
// so its repeated waits never block and each adds an entry that needs its own Release.
class Mutex : public Waitable {
 public:
  explicit Mutex(uint32_t owner) : Waitable(ObjectKind::kMutex), owner_(owner), entries_(owner ? 1 : 0) {}
  bool IsSignalledFor(uint32_t threadId) const override { return entries_ == 0 || owner_ == threadId; }
  bool TakeFor(uint32_t threadId) override {
    owner_ = threadId;
    ++entries_;
    // Reports abandonment once: the first thread to take the mutex after its owner ended gets
    // true, and later takes get false.
    bool abandoned = abandoned_;
    abandoned_ = false;
    return abandoned;
  }
  bool Release(uint32_t threadId) {
    if (entries_ == 0 || owner_ != threadId) return false;
    // After two takes the first Release leaves entries_ at 1 and the thread still owns the mutex;
    // the second frees it.
    if (--entries_ == 0) owner_ = 0;
    return true;
  }
  // Frees the mutex of an owner that ended; the next wait learns of it.
  bool AbandonIfOwnedBy(uint32_t threadId) {
    if (entries_ == 0 || owner_ != threadId) return false;
    entries_ = 0;
    owner_ = 0;
    abandoned_ = true;
    return true;
  }

 private:
  uint32_t owner_;
  uint32_t entries_;
  bool abandoned_ = false;
};

// Every mutex alive, so the ones an ending thread still owns can be found;
// read and changed under the kernel lock.
std::vector<std::weak_ptr<Mutex>>& LiveMutexes() {
  // Never deleted, so threads that end while the process exits can still walk the list.
  static auto* mutexes = new std::vector<std::weak_ptr<Mutex>>;
  return *mutexes;
}

// Also drops the entries of mutexes that no longer exist, and wakes the waiters once at the end
// rather than for each mutex freed.
void AbandonMutexesOf(uint32_t threadId) {
  std::lock_guard lock(KernelLock());
  bool freed = false;
  auto& mutexes = LiveMutexes();
  for (auto it = mutexes.begin(); it != mutexes.end();) {
    auto mutex = it->lock();
    if (!mutex) {
      it = mutexes.erase(it);
      continue;
    }
    freed |= mutex->AbandonIfOwnedBy(threadId);
    ++it;
  }
  if (freed) WakeWaiters();
}

// Lives in each thread that may own a mutex; ends with the thread.
struct MutexOwnerEndWatch {
  uint32_t threadId = CurrentThreadId();
  ~MutexOwnerEndWatch() { AbandonMutexesOf(threadId); }
};

// Turns any exception into error 8, since nothing may leave a noexcept function. The maker lambda
// refers to args, so it must be called before this function returns.
template <typename T, typename... Args>
ObjectHandle Create(std::u16string_view name, ObjectKind kind, Args... args) noexcept {
  try {
    return OpenOrCreateNamed(name, kind, [&] { return std::make_shared<T>(args...); });
  } catch (...) {
    SetLastError(kErrorNotEnoughMemory);
    return kNoObject;
  }
}

// Changes an event's state under the kernel lock; `pulse` lets the waits it
// satisfies through, then resets it.
bool ChangeEvent(ObjectHandle handle, bool set, bool pulse) noexcept {
  auto event = FindObjectAs<Event>(handle, ObjectKind::kEvent);
  if (!event) return false;
  std::lock_guard lock(KernelLock());
  event->Set(set);
  // Waits test the state, so it must be set before they are woken. A plain reset can satisfy no
  // wait and wakes none.
  if (set) WakeWaiters();
  if (pulse) event->Set(false);
  return true;
}

}  // namespace

ObjectHandle CreateEvent(bool manualReset, bool initiallySet, std::u16string_view name) noexcept {
  return Create<Event>(name, ObjectKind::kEvent, manualReset, initiallySet);
}

bool SetEvent(ObjectHandle event) noexcept { return ChangeEvent(event, true, false); }
bool ResetEvent(ObjectHandle event) noexcept { return ChangeEvent(event, false, false); }
bool PulseEvent(ObjectHandle event) noexcept { return ChangeEvent(event, true, true); }

ObjectHandle CreateSemaphore(int32_t initialCount, int32_t maximumCount, std::u16string_view name) noexcept {
  if (initialCount < 0 || maximumCount <= 0 || initialCount > maximumCount) {
    SetLastError(kErrorInvalidParameter);
    return kNoObject;
  }
  return Create<Semaphore>(name, ObjectKind::kSemaphore, initialCount, maximumCount);
}

bool ReleaseSemaphore(ObjectHandle handle, int32_t count, int32_t* previousCount) noexcept {
  if (count <= 0) {
    SetLastError(kErrorInvalidParameter);
    return false;
  }
  auto semaphore = FindObjectAs<Semaphore>(handle, ObjectKind::kSemaphore);
  if (!semaphore) return false;
  std::lock_guard lock(KernelLock());
  if (!semaphore->Release(count, previousCount)) {
    SetLastError(kErrorTooManyPosts);
    return false;
  }
  WakeWaiters();
  return true;
}

// The first call in a thread builds its watch and later calls do nothing. It must run in the
// thread that will own the mutex, as the watch records the calling thread's id.
void WatchMutexOwnerEnd() {
  thread_local MutexOwnerEndWatch watch;
  (void)watch;
}

ObjectHandle CreateMutex(bool initiallyOwned, std::u16string_view name) noexcept {
  try {
    // The owner is the creator only when the mutex is new.
    uint32_t owner = initiallyOwned ? CurrentThreadId() : 0;
    if (initiallyOwned) WatchMutexOwnerEnd();
    ObjectHandle handle = OpenOrCreateNamed(name, ObjectKind::kMutex, [&] {
      auto mutex = std::make_shared<Mutex>(owner);
      std::lock_guard lock(KernelLock());
      // Listed under the kernel lock because an ending thread may be walking the list. The list
      // holds a weak pointer, so it does not keep the mutex alive.
      LiveMutexes().push_back(mutex);
      return mutex;
    });
    return handle;
  } catch (...) {
    SetLastError(kErrorNotEnoughMemory);
    return kNoObject;
  }
}

bool ReleaseMutex(ObjectHandle handle) noexcept {
  auto mutex = FindObjectAs<Mutex>(handle, ObjectKind::kMutex);
  if (!mutex) return false;
  std::lock_guard lock(KernelLock());
  if (!mutex->Release(CurrentThreadId())) {
    SetLastError(kErrorNotOwner);
    return false;
  }
  WakeWaiters();
  return true;
}

}  // namespace platform
