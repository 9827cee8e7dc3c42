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

namespace {

using MainLock = std::lock_guard<std::recursive_mutex>;

std::vector<std::pair<uint32_t, int32_t>>::iterator OwnerEntry(CLangCriticalSection& section, uint32_t thread) {
  return std::find_if(section.owners.begin(), section.owners.end(),
                      [thread](const auto& owner) { return owner.first == thread; });
}

}  // namespace

void CLangCriticalSection::AddRef() noexcept { nChangeCount(m_refCount, 1); }

void CLangCriticalSection::Release() noexcept {
  if (nChangeCount(m_refCount, -1) == 0) delete this;
}

CLangSectionList::~CLangSectionList() {
  for (CLangCriticalSection* section : m_sections) section->Release();
  if (m_automatic) m_automatic->Release();
}

CLangCriticalSection* CLangSectionList::pFind(const char16_t* name, bool create, CXError* error) noexcept {
  try {
    if (!name) {
      if (!m_automatic) {
        std::u16string display;
        if (!bVmMessageText(kAutomaticSectionMessage, display) || display.empty()) display = kAutomaticSectionName;
        m_automatic = new CLangCriticalSection(display, u"");
      }
      return m_automatic;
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
    if (error) error->SetError(VmModuleInfo(), kErrCaptureNoMemory, kCaptureNoMemoryParameter);
    return nullptr;
  }
}

namespace {

// Under the main lock, with the section's mutex just taken: the calling
// thread holds it once more. False when its entry cannot be recorded.
bool bRecordOwner(CLangCriticalSection& section, uint32_t thread) noexcept {
  auto owner = OwnerEntry(section, thread);
  if (owner != section.owners.end()) {
    ++owner->second;
    return true;
  }
  try {
    section.owners.emplace_back(thread, 1);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace

bool CLangSectionList::bEnter(const char16_t* name, CXError* error) noexcept {
  const uint32_t thread = platform::CurrentThreadId();
  CLangCriticalSection* section;
  {
    MainLock lock(m_locks.main);
    section = pFind(name, true, error);
    if (!section) return false;
    // Free (or already held by this thread): entered without waiting.
    if (section->mutex.try_lock()) {
      if (bRecordOwner(*section, thread)) {
        ++section->lockCount;
        return true;
      }
      section->mutex.unlock();
      if (error) error->SetError(VmModuleInfo(), kErrCaptureNoMemory, kCaptureNoMemoryParameter);
      return false;
    }
    section->AddRef();
    try {
      section->waiting.push_back(thread);
      section->owners.reserve(section->owners.size() + 1);  // the entry made once entered
    } catch (const std::bad_alloc&) {
      section->Release();
      if (error) error->SetError(VmModuleInfo(), kErrCaptureNoMemory, kCaptureNoMemoryParameter);
      return false;
    }
    ++section->lockCount;
  }
  section->mutex.lock();
  {
    MainLock lock(m_locks.main);
    auto waiter = std::find(section->waiting.begin(), section->waiting.end(), thread);
    if (waiter != section->waiting.end()) section->waiting.erase(waiter);
    bRecordOwner(*section, thread);  // room reserved above: cannot fail
  }
  section->Release();
  return true;
}

bool CLangSectionList::bLeave(const char16_t* name, CXError* error) noexcept {
  const uint32_t thread = platform::CurrentThreadId();
  MainLock lock(m_locks.main);
  CLangCriticalSection* section = pFind(name, false, error);
  if (!section) return false;
  auto owner = OwnerEntry(*section, thread);
  // Only a holder may leave: the mutex is the holder's to release.
  if (section->lockCount == 0 || owner == section->owners.end()) {
    if (error) error->SetError(VmModuleInfo(), kErrSectionNotEntered, section->name.c_str());
    return false;
  }
  --section->lockCount;
  section->mutex.unlock();
  if (--owner->second == 0) section->owners.erase(owner);
  return true;
}
