#include "vm/startup/threads/LangCriticalSection.h"

#include <algorithm>
#include <new>

#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "platform/Threads.h"
#include "vm/startup/SingleThreadMode.h"
#include "vm/startup/dump/MemoryReport.h"
#include "vm/startup/messages/VmMessages.h"
#include "vm/startup/threads/ProcessLocks.h"

// What a thread keeps for its entries and leaves, read through one
// thread-local access: its system identifier and the section it named
// last (of which list, under which spelling).
struct SRememberedSection {
  uint32_t thread = 0;
  uint32_t list = 0;
  std::u16string name;
  CLangCriticalSection* section = nullptr;
};

namespace {

using MainLock = std::lock_guard<std::recursive_mutex>;

std::atomic<uint32_t> gNextListIdentity{1};

thread_local SRememberedSection tRemembered;

SRememberedSection& Remembered() noexcept {
  SRememberedSection& last = tRemembered;
  if (last.thread == 0) last.thread = platform::CurrentThreadId();
  return last;
}

// The kept spelling equals the name, compared in one pass.
bool bSameSpelling(const std::u16string& kept, const char16_t* name) noexcept {
  const size_t length = kept.size();
  for (size_t i = 0; i < length; ++i)
    if (name[i] != kept[i]) return false;
  return name[length] == 0;
}

void SetNoMemory(CXError* error) noexcept {
  if (error) error->SetError(VmModuleInfo(), kErrCaptureNoMemory, kCaptureNoMemoryParameter);
}

}  // namespace

void CLangCriticalSection::AddRef() noexcept { nChangeCount(m_refCount, 1); }

void CLangCriticalSection::Release() noexcept {
  if (nChangeCount(m_refCount, -1) == 0) delete this;
}

bool CLangCriticalSection::bTryEnter(uint32_t thread) noexcept {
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

void CLangCriticalSection::WaitToEnter(uint32_t thread) noexcept {
  // Counted before trying, so that a leave either sees the waiter and
  // wakes it or happens before the try, which then succeeds.
  m_waiters.fetch_add(1);
  for (;;) {
    uint32_t seen = 0;
    if (holder.compare_exchange_strong(seen, thread, std::memory_order_acquire, std::memory_order_relaxed)) break;
    holder.wait(seen, std::memory_order_relaxed);
  }
  m_waiters.fetch_sub(1);
  depth.store(1, std::memory_order_relaxed);
}

bool CLangCriticalSection::bLeave(uint32_t thread) noexcept {
  if (holder.load(std::memory_order_relaxed) != thread) return false;
  const int32_t left = depth.load(std::memory_order_relaxed) - 1;
  depth.store(left, std::memory_order_relaxed);
  if (left > 0) return true;
  holder.store(0);
  if (m_waiters.load() > 0) holder.notify_one();
  return true;
}

CLangSectionList::CLangSectionList(SProcessLocks& locks) noexcept
    : m_locks(locks), m_identity(gNextListIdentity.fetch_add(1)) {}

CLangSectionList::~CLangSectionList() {
  for (CLangCriticalSection* section : m_sections) section->Release();
  if (CLangCriticalSection* automatic = m_automatic.load()) automatic->Release();
}

CLangCriticalSection* CLangSectionList::pFind(const char16_t* name, bool create, CXError* error) noexcept {
  try {
    if (!name) {
      if (!m_automatic.load()) {
        std::u16string display;
        if (!bVmMessageText(kAutomaticSectionMessage, display) || display.empty()) display = kAutomaticSectionName;
        m_automatic.store(new CLangCriticalSection(display, u""));
      }
      return m_automatic.load();
    }
    // The same spelling is the same folded name: found without folding.
    for (CLangCriticalSection* section : m_sections)
      if (section->name == name) return section;
    const std::u16string key = FoldedSyncName(name);
    for (CLangCriticalSection* section : m_sections)
      if (section->folded == key) return section;
    if (!create) {
      if (error) error->SetError(VmModuleInfo(), kErrSectionUnknown, name);
      return nullptr;
    }
    m_sections.reserve(m_sections.size() + 1);
    m_sections.push_back(new CLangCriticalSection(name, key));
    return m_sections.back();
  } catch (const std::bad_alloc&) {
    SetNoMemory(error);
    return nullptr;
  }
}

CLangCriticalSection* CLangSectionList::pRemembered(const SRememberedSection& last,
                                                    const char16_t* name) const noexcept {
  if (!name) return m_automatic.load(std::memory_order_acquire);
  return last.list == m_identity && bSameSpelling(last.name, name) ? last.section : nullptr;
}

CLangCriticalSection* CLangSectionList::pFindAndRemember(SRememberedSection& last, const char16_t* name,
                                                         bool create, CXError* error) noexcept {
  if (CLangCriticalSection* known = pRemembered(last, name)) return known;
  CLangCriticalSection* section;
  {
    MainLock lock(m_locks.main);
    section = pFind(name, create, error);
  }
  if (section && name) {
    try {
      last.name = name;
      last.list = m_identity;
      last.section = section;
    } catch (const std::bad_alloc&) {
      last.list = 0;  // not remembered: found under the lock next time
    }
  }
  return section;
}

bool CLangSectionList::bWaitToEnter(CLangCriticalSection& section, uint32_t thread, CXError* error) noexcept {
  {
    MainLock lock(m_locks.main);
    try {
      section.waiting.push_back(thread);
    } catch (const std::bad_alloc&) {
      SetNoMemory(error);
      return false;
    }
    section.AddRef();
  }
  section.WaitToEnter(thread);
  {
    MainLock lock(m_locks.main);
    auto waiter = std::find(section.waiting.begin(), section.waiting.end(), thread);
    if (waiter != section.waiting.end()) section.waiting.erase(waiter);
  }
  section.Release();
  return true;
}

bool CLangSectionList::bEnter(const char16_t* name, CXError* error) noexcept {
  SRememberedSection& last = Remembered();
  CLangCriticalSection* section = pFindAndRemember(last, name, true, error);
  if (!section) return false;
  return section->bTryEnter(last.thread) || bWaitToEnter(*section, last.thread, error);
}

bool CLangSectionList::bLeave(const char16_t* name, CXError* error) noexcept {
  SRememberedSection& last = Remembered();
  CLangCriticalSection* section = pFindAndRemember(last, name, false, error);
  if (!section) return false;
  // Only a holder may leave: the section is the holder's to release.
  if (!section->bLeave(last.thread)) {
    if (error) error->SetError(VmModuleInfo(), kErrSectionNotEntered, section->name.c_str());
    return false;
  }
  return true;
}
