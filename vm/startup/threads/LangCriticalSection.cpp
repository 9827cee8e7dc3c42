#include "vm/startup/threads/LangCriticalSection.h"

#include <algorithm>
#include <cstdint>
#include <new>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "common/AddressSanitizer.h"
#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "platform/Synchronization.h"
#include "platform/Threads.h"
#include "vm/types/state/SingleThreadMode.h"
#include "vm/startup/messages/VmMessages.h"
#include "vm/startup/threads/LanguageThread.h"
#include "vm/startup/threads/ProcessLocks.h"
#include "vm/types/sequences/ThreadCheckerHints.h"
#include "vm/types/values/OperatorErrors.h"

// What a thread keeps for its entries and leaves, read through one
// thread-local access: its system identifier (0 until its first entry or
// leave) and the section it named last (of which list, under which of the
// list's spellings). Nothing in it needs a destructor.
struct SRememberedSection {
  uint32_t thread = 0;
  uint32_t list = 0;
  const char16_t* spelling = nullptr;  // of the list's spellings
  size_t length = 0;
  CLangCriticalSection* section = nullptr;
};

namespace {

using MainLock = std::lock_guard<std::recursive_mutex>;

std::atomic<uint32_t> gNextListIdentity{1};

thread_local constinit SRememberedSection tRemembered;

// Spellings are kept with their zero and padded with zeros to whole blocks
// of this many characters, so that a block is read from them at once.
constexpr size_t kBlockChars = 8;

// The 16 bytes at the address lie in one memory page: reading them cannot
// fault, even where the text they begin ends earlier.
bool bInOnePage(const char16_t* at) noexcept { return (uintptr_t(at) & 4095) <= 4096 - 16; }

// The address sanitizer would take the comparison's reads past the name's
// zero for overflows: under it the comparison alone is left unchecked, and
// so it is not inlined into its checked callers.
#if KP_ADDRESS_SANITIZER
#define KP_SPELLING_COMPARISON [[gnu::noinline, gnu::no_sanitize_address]]
#else
#define KP_SPELLING_COMPARISON [[gnu::always_inline]] inline
#endif

// The kept spelling (length characters, then zeros) equals the name. The
// name is read a block at a time only where the block lies in one page and
// the characters before it were equal, that is, not zero: then the block
// starts within the name. The last block compares the zero too.
KP_SPELLING_COMPARISON bool bSameSpelling(const char16_t* kept, size_t length, const char16_t* name) noexcept {
  size_t i = 0;
#if defined(__SSE2__)
  for (; bInOnePage(name + i); i += kBlockChars) {
    const __m128i given = _mm_loadu_si128(reinterpret_cast<const __m128i*>(name + i));
    const __m128i known = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kept + i));
    const uint32_t equal = uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi16(given, known)));
    if (length - i < kBlockChars) {
      const uint32_t wanted = (1u << (2 * (length - i + 1))) - 1;
      return (equal & wanted) == wanted;
    }
    if (equal != 0xffff) return false;
    if (length - i == kBlockChars) return name[length] == 0;
  }
#endif
  for (; i < length; ++i)
    if (name[i] != kept[i]) return false;
  return name[length] == 0;
}
#undef KP_SPELLING_COMPARISON

// The spelling as kept: the name, its zero and the padding.
std::u16string PaddedSpelling(const char16_t* name) {
  std::u16string padded(name);
  padded.resize((padded.size() / kBlockChars + 1) * kBlockChars, u'\0');
  return padded;
}

}  // namespace

void CLangCriticalSection::AddRef() noexcept { nChangeCount(m_refCount, 1); }

void CLangCriticalSection::Release() noexcept {
  if (nChangeCount(m_refCount, -1) == 0) delete this;
}

CLangCriticalSection::~CLangCriticalSection() {
  if (m_wakeUp != platform::kNoObject) platform::CloseObject(m_wakeUp);
}

bool CLangCriticalSection::bMakeWakeUp() noexcept {
  if (m_wakeUp == platform::kNoObject) m_wakeUp = platform::CreateEvent(false, false);
  return m_wakeUp != platform::kNoObject;
}

bool CLangCriticalSection::bWaitToEnter(uint32_t thread) noexcept {
  // Counted before trying, so that a leave either sees the waiter and
  // sets the event, which stays set until a waiter takes it, or happens
  // before the try, which then succeeds. The try is sequentially
  // consistent even when it fails: a weaker read of the holder could miss
  // the leave that missed the count.
  KP_HAPPENS_BEFORE(&m_waiters);  // the wake-up event, made before
  m_waiters.fetch_add(1);
  bool entered = false;
  for (;;) {
    uint32_t seen = 0;
    entered = holder.compare_exchange_strong(seen, thread);
    if (entered || !bWaitShownAsWaiting(m_wakeUp, kThreadWaitForever)) break;
  }
  m_waiters.fetch_sub(1);
  if (entered) depth.store(1, std::memory_order_relaxed);
  return entered;
}

// Called once the leave saw a waiter counted: the count orders the event's
// making before this read.
void CLangCriticalSection::WakeWaiter() noexcept {
  KP_HAPPENS_AFTER(&m_waiters);
  platform::SetEvent(m_wakeUp);
}

CLangSectionList::CLangSectionList(SProcessLocks& locks) noexcept
    : m_locks(locks), m_identity(gNextListIdentity.fetch_add(1)) {}

CLangSectionList::~CLangSectionList() {
  for (CLangCriticalSection* section : m_sections) section->Release();
  if (CLangCriticalSection* automatic = m_automatic.load()) automatic->Release();
}

CLangCriticalSection* CLangSectionList::pAutomatic(CXError* error) noexcept {
  if (CLangCriticalSection* automatic = m_automatic.load()) return automatic;
  try {
    std::u16string display;
    if (!bVmMessageText(kAutomaticSectionMessage, display) || display.empty()) display = kAutomaticSectionName;
    m_automatic.store(new CLangCriticalSection(display, u""));
    return m_automatic.load();
  } catch (const std::bad_alloc&) {
    SetVmErrorNumber(error, kErrNoMemory);
    return nullptr;
  }
}

const CLangSectionList::SSpelling* CLangSectionList::pFind(const char16_t* name, bool create,
                                                           CXError* error) noexcept {
  try {
    // A spelling met before is found without folding.
    for (const SSpelling& spelling : m_spellings)
      if (std::u16string_view(spelling.padded.data(), spelling.length) == name) return &spelling;
    std::u16string key;
    if (!bFoldSyncName(name, key, error)) return nullptr;
    auto known = std::find_if(m_sections.begin(), m_sections.end(),
                              [&key](const CLangCriticalSection* section) { return section->folded == key; });
    if (known == m_sections.end() && !create) {
      if (error) error->SetError(VmModuleInfo(), kErrSectionUnknown, name);
      return nullptr;
    }
    const size_t length = std::char_traits<char16_t>::length(name);
    if (known != m_sections.end()) {
      m_spellings.push_back({PaddedSpelling(name), length, *known});
      return &m_spellings.back();
    }
    m_sections.reserve(m_sections.size() + 1);
    std::unique_ptr<CLangCriticalSection> made(new CLangCriticalSection(name, key));
    m_spellings.push_back({PaddedSpelling(name), length, made.get()});
    m_sections.push_back(made.release());
    return &m_spellings.back();
  } catch (const std::bad_alloc&) {
    SetVmErrorNumber(error, kErrNoMemory);
    return nullptr;
  }
}

[[gnu::always_inline]] inline CLangCriticalSection* CLangSectionList::pRemembered(
    const SRememberedSection& last, const char16_t* name) const noexcept {
  if (!name) return m_automatic.load(std::memory_order_acquire);
  return last.list == m_identity && bSameSpelling(last.spelling, last.length, name) ? last.section : nullptr;
}

CLangCriticalSection* CLangSectionList::pFindAndRemember(SRememberedSection& last, const char16_t* name,
                                                         bool create, CXError* error) noexcept {
  MainLock lock(m_locks.main);
  if (!name) return pAutomatic(error);
  const SSpelling* spelling = pFind(name, create, error);
  if (!spelling) return nullptr;
  last.list = m_identity;
  last.spelling = spelling->padded.data();
  last.length = spelling->length;
  last.section = spelling->section;
  return spelling->section;
}

bool CLangSectionList::bWaitToEnter(CLangCriticalSection& section, uint32_t thread, CXError* error) noexcept {
  {
    MainLock lock(m_locks.main);
    try {
      if (!section.bMakeWakeUp()) throw std::bad_alloc();
      section.waiting.push_back(thread);
    } catch (const std::bad_alloc&) {
      SetVmErrorNumber(error, kErrNoMemory);
      return false;
    }
    section.AddRef();
  }
  const bool entered = section.bWaitToEnter(thread);
  {
    MainLock lock(m_locks.main);
    auto waiter = std::find(section.waiting.begin(), section.waiting.end(), thread);
    if (waiter != section.waiting.end()) section.waiting.erase(waiter);
  }
  section.Release();
  return entered;
}

bool CLangSectionList::bEnter(const char16_t* name, CXError* error) noexcept {
  SRememberedSection& last = tRemembered;
  if (last.thread) {
    CLangCriticalSection* section = pRemembered(last, name);
    if (section && section->bTryEnter(last.thread)) return true;
  }
  return bEnterSlow(last, name, error);
}

bool CLangSectionList::bLeave(const char16_t* name, CXError* error) noexcept {
  SRememberedSection& last = tRemembered;
  if (last.thread) {
    CLangCriticalSection* section = pRemembered(last, name);
    if (section && section->bLeave(last.thread)) return true;
  }
  return bLeaveSlow(last, name, error);
}

bool CLangSectionList::bEnterSlow(SRememberedSection& last, const char16_t* name, CXError* error) noexcept {
  if (last.thread == 0) last.thread = platform::CurrentThreadId();
  CLangCriticalSection* section = pFindAndRemember(last, name, true, error);
  if (!section) return false;
  return section->bTryEnter(last.thread) || bWaitToEnter(*section, last.thread, error);
}

bool CLangSectionList::bLeaveSlow(SRememberedSection& last, const char16_t* name, CXError* error) noexcept {
  if (last.thread == 0) last.thread = platform::CurrentThreadId();
  CLangCriticalSection* section = pFindAndRemember(last, name, false, error);
  if (!section) return false;
  // Only a holder may leave: the section is the holder's to release.
  if (!section->bLeave(last.thread)) {
    if (error) error->SetError(VmModuleInfo(), kErrSectionNotEntered, section->name.c_str());
    return false;
  }
  return true;
}
