#include "platform/KernelObjects.h"

#include <chrono>
#include <condition_variable>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "platform/HandleTable.h"
#include "platform/LastError.h"
#include "platform/Threads.h"

namespace platform {

namespace {

HandleTable<KernelObject>& Objects() {
  static auto* objects = new HandleTable<KernelObject>;  // outlives threads still running at exit
  return *objects;
}

constexpr uint32_t kPending = 0xFFFFFFFEu;

// A thread blocked in a wait; the pass that satisfies it stores the result.
struct Waiter {
  std::vector<std::shared_ptr<Waitable>> objects;
  bool all = false;
  uint32_t threadId = 0;
  uint32_t result = kPending;
  std::condition_variable wake;
};

std::list<Waiter*>& Waiters() {
  static auto* waiters = new std::list<Waiter*>;
  return *waiters;
}

// Takes what the wait needs when it is satisfied now; under the kernel lock.
bool TrySatisfy(Waiter& waiter) {
  if (waiter.all) {
    for (const auto& object : waiter.objects) {
      if (!object->IsSignalledFor(waiter.threadId)) return false;
    }
    bool abandoned = false;
    for (const auto& object : waiter.objects) abandoned |= object->TakeFor(waiter.threadId);
    waiter.result = abandoned ? kWaitAbandoned : 0;
    return true;
  }
  for (uint32_t i = 0; i < waiter.objects.size(); ++i) {
    if (waiter.objects[i]->IsSignalledFor(waiter.threadId)) {
      bool abandoned = waiter.objects[i]->TakeFor(waiter.threadId);
      waiter.result = (abandoned ? kWaitAbandoned : 0) + i;
      return true;
    }
  }
  return false;
}

uint32_t Block(Waiter& waiter, uint32_t timeoutMs) {
  std::unique_lock lock(KernelLock());
  if (TrySatisfy(waiter)) return waiter.result;
  if (timeoutMs == 0) return kWaitTimedOut;
  auto entry = Waiters().insert(Waiters().end(), &waiter);
  auto satisfied = [&] { return waiter.result != kPending; };
  if (timeoutMs == kWaitForever) {
    waiter.wake.wait(lock, satisfied);
  } else {
    waiter.wake.wait_until(lock, std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs),
                           satisfied);
  }
  Waiters().erase(entry);
  return satisfied() ? waiter.result : kWaitTimedOut;
}

}  // namespace

std::mutex& KernelLock() {
  static auto* lock = new std::mutex;
  return *lock;
}

void WakeWaiters() {
  for (Waiter* waiter : Waiters()) {
    if (waiter->result == kPending && TrySatisfy(*waiter)) waiter->wake.notify_one();
  }
}

uint32_t EndingObject::ExitCode() const { return ended_ ? exitCode_ : kStillActive; }

void EndingObject::End(uint32_t exitCode) {
  std::lock_guard lock(KernelLock());
  if (ended_) return;
  ended_ = true;
  exitCode_ = exitCode;
  WakeWaiters();
}

ObjectHandle AddObject(std::shared_ptr<KernelObject> object) { return Objects().Add(std::move(object)); }

std::shared_ptr<KernelObject> FindObject(ObjectHandle handle, ObjectKind kind) {
  auto object = Objects().Find(handle);
  if (!object || object->Kind() != kind) {
    SetLastError(kErrorInvalidHandle);
    return nullptr;
  }
  return object;
}

ObjectHandle OpenOrCreateNamed(std::u16string_view name, ObjectKind kind,
                               const std::function<std::shared_ptr<KernelObject>()>& make) {
  static auto* namesLock = new std::mutex;
  static auto* names = new std::map<std::u16string, std::weak_ptr<KernelObject>, std::less<>>;
  std::lock_guard lock(*namesLock);
  auto found = name.empty() ? names->end() : names->find(name);
  if (found != names->end()) {
    if (auto existing = found->second.lock()) {
      if (existing->Kind() != kind) {
        SetLastError(kErrorInvalidHandle);
        return kNoObject;
      }
      SetLastError(kErrorAlreadyExists);
      return AddObject(std::move(existing));
    }
    names->erase(found);
  }
  SetLastError(kErrorSuccess);
  std::shared_ptr<KernelObject> object = make();
  if (!object) return kNoObject;
  if (!name.empty()) names->emplace(std::u16string(name), object);
  return AddObject(std::move(object));
}

uint32_t WaitForObjects(uint32_t count, const ObjectHandle* objects, bool waitAll, uint32_t timeoutMs) noexcept {
  try {
    if (count == 0 || count > kMaximumWaitObjects || !objects) {
      SetLastError(kErrorInvalidParameter);
      return kWaitFailed;
    }
    Waiter waiter;
    waiter.all = waitAll;
    waiter.threadId = CurrentThreadId();
    for (uint32_t i = 0; i < count; ++i) {
      auto object = Objects().Find(objects[i]);
      if (!object || !object->IsWaitable()) {
        SetLastError(kErrorInvalidHandle);
        return kWaitFailed;
      }
      if (object->Kind() == ObjectKind::kMutex) WatchMutexOwnerEnd();
      auto waitable = std::static_pointer_cast<Waitable>(std::move(object));
      for (const auto& earlier : waiter.objects) {
        if (waitAll && earlier == waitable) {
          SetLastError(kErrorInvalidParameter);
          return kWaitFailed;
        }
      }
      waiter.objects.push_back(std::move(waitable));
    }
    return Block(waiter, timeoutMs);
  } catch (...) {
    SetLastError(kErrorNotEnoughMemory);
    return kWaitFailed;
  }
}

uint32_t WaitForObject(ObjectHandle object, uint32_t timeoutMs) noexcept {
  return WaitForObjects(1, &object, false, timeoutMs);
}

bool CloseObject(ObjectHandle object) noexcept {
  try {
    return Objects().Remove(object) != nullptr;
  } catch (...) {
    SetLastError(kErrorInvalidHandle);
    return false;
  }
}

}  // namespace platform
