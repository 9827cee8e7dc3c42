/*
 * Keeps named events and semaphores in two lists and turns each language call into a fold of the
 * name, a look-up and a system call. The look-up, and the making of an unknown object, happen
 * under the process's main lock, so two threads naming the same new object get one. A wait is the
 * exception to working under that lock: the caller takes a reference while it holds the lock,
 * drops the lock, and bWait gives the reference back when the wait ends. Destroying by name only
 * removes the object from its list and drops the list's reference.
 */
#include "vm/startup/threads/LangSignals.h"

#include <algorithm>
#include <new>
#include <thread>

#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "platform/LastError.h"
#include "platform/Threads.h"
#include "vm/types/state/SingleThreadMode.h"
#include "vm/startup/threads/LanguageThread.h"
#include "vm/startup/threads/ProcessLocks.h"
#include "vm/types/values/OperatorErrors.h"

namespace {

using MainLock = std::lock_guard<std::recursive_mutex>;

// Flags holding neither name bit give a name only when they are zero: 0x10000 alone makes an
// unnamed system object, 0x10002 a named one.
bool bSystemNamed(uint32_t flags) noexcept { return flags == 0 || (flags & (kSyncSystemNameA | kSyncSystemNameB)); }

// A semaphore first met by a take or a give-back: one count of one.
constexpr int32_t kImplicitSemaphoreCount = 1;

}  // namespace

void CLangSignal::AddRef() noexcept { nChangeCount(m_refCount, 1); }

// The set and the close come with the last reference, not with the destruction by name: a thread
// still waiting postpones both. The handle is kNoObject only when the system object could not be
// created.
void CLangSignal::Release() noexcept {
  if (nChangeCount(m_refCount, -1) != 0) return;
  if (handle != platform::kNoObject) {
    if (kind == kEvent && setAtDestruction) platform::SetEvent(handle);
    platform::CloseObject(handle);
  }
  delete this;
}

CLangSignalList::~CLangSignalList() {
  for (CLangSignal* signal : m_events) signal->Release();
  for (CLangSignal* signal : m_semaphores) signal->Release();
}

// The caller holds the main lock. The pointer is borrowed from the list, so using it after the
// lock is dropped needs an AddRef first.
CLangSignal* CLangSignalList::pFind(CLangSignal::Kind kind, const std::u16string& folded) noexcept {
  for (CLangSignal* signal : List(kind))
    if (signal->folded == folded) return signal;
  return nullptr;
}

// The new object's single reference belongs to the list; the caller gets a borrowed pointer, or
// null with the error filled in. Events ignore count and maximum, semaphores ignore manual and
// initial.
CLangSignal* CLangSignalList::pMake(CLangSignal::Kind kind, const char16_t* name, const std::u16string& folded,
                                    uint32_t flags, bool manual, bool initial, int32_t count, int32_t maximum,
                                    CXError* error) noexcept {
  std::vector<CLangSignal*>& list = List(kind);
  CLangSignal* signal = nullptr;
  try {
    // Room is made first, while a failure can still be reported and nothing has to be undone; the
    // later push_back then cannot throw out of this noexcept method.
    list.reserve(list.size() + 1);
    signal = new CLangSignal(kind, name ? name : u"", folded, !(flags & kEventNotSetAtDestruction));
  } catch (const std::bad_alloc&) {
    SetVmErrorNumber(error, kErrNoMemory);
    return nullptr;
  }
  const std::u16string_view systemName = bSystemNamed(flags) ? std::u16string_view(folded) : std::u16string_view();
  signal->handle = kind == CLangSignal::kEvent ? platform::CreateEvent(manual, initial, systemName)
                                               : platform::CreateSemaphore(count, maximum, systemName);
  if (signal->handle == platform::kNoObject) {
    // Read before the error object is filled, since that work could change the thread's last
    // error.
    const uint32_t system = platform::GetLastError();
    if (error) {
      error->SetError(VmModuleInfo(), kind == CLangSignal::kEvent ? kErrEventNotCreated : kErrSemaphoreNotCreated,
                      signal->name.c_str());
      error->SetSystemError(system);
    }
    // Drops the only reference, which deletes the object; its name was needed for the error text
    // until here.
    signal->Release();
    return nullptr;
  }
  list.push_back(signal);  // room reserved above
  return signal;
}

void CLangSignalList::Destroy(CLangSignal::Kind kind, const char16_t* name) noexcept {
  CLangSignal* found = nullptr;
  {
    MainLock lock(m_locks.main);
    std::vector<CLangSignal*>& list = List(kind);
    std::u16string folded;
    if (!bFoldSyncName(name, folded, nullptr)) return;
    // An unknown name makes pFind return null, which is never in the list, so the search ends at
    // end() and nothing is destroyed.
    auto at = std::find(list.begin(), list.end(), pFind(kind, folded));
    if (at == list.end()) return;
    found = *at;
    list.erase(at);
  }
  // Runs after the block has dropped its lock, because this may set and close the system object.
  found->Release();
}

// The caller must have added a reference for this wait; it is consumed here, so the signal may be
// gone on return.
bool CLangSignalList::bWait(CLangSignal& signal, int32_t timeout) noexcept {
  const uint32_t thread = platform::CurrentThreadId();
  {
    MainLock lock(m_locks.main);
    try {
      // The list only shows who waits. Without memory for the entry the thread waits unlisted, and
      // the removal below finds nothing.
      signal.waiting.push_back(thread);
    } catch (const std::bad_alloc&) {
    }
  }
  // A failed wait counts as signalled.
  const bool signalled = bWaitShownAsWaiting(signal.handle, timeout);
  {
    MainLock lock(m_locks.main);
    auto at = std::find(signal.waiting.begin(), signal.waiting.end(), thread);
    if (at != signal.waiting.end()) signal.waiting.erase(at);
  }
  // Must stay last: it can delete the signal together with its waiting list.
  signal.Release();
  return signalled;
}

bool CLangSignalList::bCreateEvent(const char16_t* name, uint32_t mode, uint32_t initial, uint32_t flags,
                                   CXError* error) noexcept {
  MainLock lock(m_locks.main);
  std::u16string folded;
  if (!bFoldSyncName(name, folded, error)) return false;
  if (pFind(CLangSignal::kEvent, folded)) {
    if (error) error->SetError(VmModuleInfo(), kErrEventNameUsed, name ? name : u"");
    return false;
  }
  // An initial value of 0 creates the event set, any other value not set; every mode but
  // kEventManualReset gives automatic reset.
  return pMake(CLangSignal::kEvent, name, folded, flags, mode == kEventManualReset, initial == 0, 0, 0, error);
}

void CLangSignalList::DestroyEvent(const char16_t* name) noexcept { Destroy(CLangSignal::kEvent, name); }

bool CLangSignalList::bWaitEvent(const char16_t* name, int32_t timeout, bool* signalled, CXError* error) noexcept {
  CLangSignal* signal;
  {
    MainLock lock(m_locks.main);
    std::u16string folded;
    if (!bFoldSyncName(name, folded, error)) return false;
    signal = pFind(CLangSignal::kEvent, folded);
    if (!signal) signal = pMake(CLangSignal::kEvent, name, folded, 0, false, false, 0, 0, error);
    if (!signal) return false;
    // Taken before the lock is dropped; otherwise a destruction by name could delete the event
    // before the wait begins.
    signal->AddRef();
  }
  const bool result = bWait(*signal, timeout);
  if (signalled) *signalled = result;
  return true;
}

bool CLangSignalList::bChangeEvent(const char16_t* name, uint32_t change, CXError* error) noexcept {
  // Held until the return, so the event found cannot be destroyed during the change and needs no
  // extra reference.
  MainLock lock(m_locks.main);
  std::u16string folded;
  if (!bFoldSyncName(name, folded, error)) return false;
  CLangSignal* signal = pFind(CLangSignal::kEvent, folded);
  if (!signal) return pMake(CLangSignal::kEvent, name, folded, 0, false, change == kEventSet, 0, 0, error);
  switch (change) {
    case kEventSet:
      platform::SetEvent(signal->handle);
      return true;
    case kEventReset:
      platform::ResetEvent(signal->handle);
      return true;
    case kEventPulse:
      if (platform::PulseEvent(signal->handle)) return true;
      if (error) {
        const uint32_t system = platform::GetLastError();
        error->SetError(VmModuleInfo(), kErrEventNotPulsed, signal->name.c_str());
        error->SetSystemError(system);
      }
      return false;
    default:  // other changes do nothing
      return true;
  }
}

bool CLangSignalList::bCreateSemaphore(const char16_t* name, int32_t maximum, int32_t taken, uint32_t flags,
                                       CXError* error) noexcept {
  MainLock lock(m_locks.main);
  std::u16string folded;
  if (!bFoldSyncName(name, folded, error)) return false;
  if (pFind(CLangSignal::kSemaphore, folded)) {
    if (error) error->SetError(VmModuleInfo(), kErrSemaphoreNameUsed, name ? name : u"");
    return false;
  }
  // The starting count is what remains: maximum 5 with 2 taken starts at 3, and taken equal to
  // maximum starts at 0.
  return pMake(CLangSignal::kSemaphore, name, folded, flags, false, false, maximum - taken, maximum, error);
}

void CLangSignalList::DestroySemaphore(const char16_t* name) noexcept { Destroy(CLangSignal::kSemaphore, name); }

bool CLangSignalList::bTakeSemaphore(const char16_t* name, int32_t timeout, bool* taken, CXError* error) noexcept {
  CLangSignal* signal;
  {
    MainLock lock(m_locks.main);
    std::u16string folded;
    if (!bFoldSyncName(name, folded, error)) return false;
    signal = pFind(CLangSignal::kSemaphore, folded);
    // Zero flags give the system object the folded name.
    if (!signal)
      signal = pMake(CLangSignal::kSemaphore, name, folded, 0, false, false, kImplicitSemaphoreCount,
                     kImplicitSemaphoreCount, error);
    if (!signal) return false;
    signal->AddRef();
  }
  const bool result = bWait(*signal, timeout);
  if (taken) *taken = result;
  return true;
}

bool CLangSignalList::bGiveBackSemaphore(const char16_t* name, int32_t count, int32_t* previous,
                                         CXError* error) noexcept {
  {
    MainLock lock(m_locks.main);
    std::u16string folded;
    if (!bFoldSyncName(name, folded, error)) return false;
    CLangSignal* signal = pFind(CLangSignal::kSemaphore, folded);
    // A semaphore made with count 1 of maximum 1 is already full, so giving back even 1 more would
    // pass its maximum.
    if (!signal)
      signal = pMake(CLangSignal::kSemaphore, name, folded, 0, false, false, kImplicitSemaphoreCount,
                     kImplicitSemaphoreCount, error);
    if (!signal) return false;
    if (!platform::ReleaseSemaphore(signal->handle, count, previous)) {
      const uint32_t system = platform::GetLastError();
      if (!error) return false;
      if (system == platform::kErrorTooManyPosts) {
        error->SetError(VmModuleInfo(), kErrSemaphoreTooManyReleases, signal->name.c_str());
      } else {
        error->SetError(VmModuleInfo(), kErrSemaphoreNotReleased, signal->name.c_str());
        error->AddFormattedText(u"Err = %d", int(system));
      }
      return false;
    }
  }
  // Yields with the lock released: a thread woken by the give-back needs the main lock to take
  // itself off the waiting list.
  std::this_thread::yield();
  return true;
}
