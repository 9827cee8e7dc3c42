#pragma once
// The kernel objects behind ObjectHandle, for the files of this library that
// define them; nothing here is exported.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>

#include "platform/Synchronization.h"

namespace platform {

enum class ObjectKind { kEvent, kSemaphore, kMutex, kThread, kProcess, kSharedMemory, kDeviceSearch };

class KernelObject {
 public:
  explicit KernelObject(ObjectKind kind) : kind_(kind) {}
  virtual ~KernelObject() = default;
  ObjectKind Kind() const { return kind_; }
  bool IsWaitable() const { return kind_ != ObjectKind::kSharedMemory && kind_ != ObjectKind::kDeviceSearch; }

 private:
  ObjectKind kind_;
};

// An object that waits can take. Its state is read and changed only under
// KernelLock(); whoever makes it signalled calls WakeWaiters() before leaving
// the lock.
class Waitable : public KernelObject {
 public:
  using KernelObject::KernelObject;
  virtual bool IsSignalledFor(uint32_t threadId) const = 0;
  // Takes the signalled object for a satisfied wait (resets an auto-reset
  // event, takes a count, owns a mutex); true when it was a mutex abandoned
  // by an ended owner.
  virtual bool TakeFor(uint32_t threadId) { return false; }
};

// A thread or process: signalled once it has ended.
class EndingObject : public Waitable {
 public:
  using Waitable::Waitable;
  bool IsSignalledFor(uint32_t) const override { return ended_; }
  uint32_t ExitCode() const;  // kStillActive until ended
  // Records the end under the kernel lock and wakes the waiters.
  void End(uint32_t exitCode);

 private:
  bool ended_ = false;
  uint32_t exitCode_ = 0;
};

std::mutex& KernelLock();

// Hands signalled objects to the registered waits they satisfy, oldest wait
// first. Called under KernelLock().
void WakeWaiters();

ObjectHandle AddObject(std::shared_ptr<KernelObject> object);

// Makes sure the mutexes the calling thread comes to own are abandoned (and
// their waiters woken) when it ends, also for threads this layer did not start.
void WatchMutexOwnerEnd();

// The object of a handle when it is of that kind; else null with error 6.
std::shared_ptr<KernelObject> FindObject(ObjectHandle handle, ObjectKind kind);

template <typename T>
std::shared_ptr<T> FindObjectAs(ObjectHandle handle, ObjectKind kind) {
  return std::static_pointer_cast<T>(FindObject(handle, kind));
}

// A handle to the object of that name and kind: the existing one (last error
// 183), else the one `make` answers (last error 0 unless `make` sets another;
// null from `make` fails with the error it set). An empty name is never
// shared. A name held by another kind fails with 6.
ObjectHandle OpenOrCreateNamed(std::u16string_view name, ObjectKind kind,
                               const std::function<std::shared_ptr<KernelObject>()>& make);

}  // namespace platform
