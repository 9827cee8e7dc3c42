/*
 * Keeps strings alive per execution context in one process-wide map, guarded by a single mutex.
 * Keeping a text appends a reference to the context's list, and releasing takes the whole list out
 * at once.
 */
#include "vm/conversions/ContextTemporaries.h"

#include <map>
#include <mutex>
#include <vector>

#include "common/strings/CRefString.h"

namespace {

// Contexts carry no list of their own: the lists are kept by context here.
struct STemporaries {
  std::mutex lock;
  std::map<CExecContext*, std::vector<CRefString>> lists;
};

STemporaries& Temporaries() {
  static STemporaries* pTemporaries = new STemporaries;  // outlives every context
  return *pTemporaries;
}

}  // namespace

bool bKeepTemporary(CExecContext* pContext, const CRefString& text) noexcept {
  STemporaries& t = Temporaries();
  // The function is noexcept, so an exception from the lock or from growing the map or list must
  // end here as false.
  try {
    std::lock_guard<std::mutex> guard(t.lock);
    t.lists[pContext].push_back(text);
    return true;
  } catch (...) {
    return false;
  }
}

void ReleaseContextTemporaries(CExecContext* pContext) noexcept {
  STemporaries& t = Temporaries();
  // Declared outside the locked scope so that the strings are destroyed after the mutex is free,
  // which keeps the locked part short.
  std::vector<CRefString> released;
  {
    std::lock_guard<std::mutex> guard(t.lock);
    auto it = t.lists.find(pContext);
    if (it == t.lists.end()) return;
    released.swap(it->second);
    // Erasing the entry, not just emptying it, means a later context at the same address starts
    // without a list.
    t.lists.erase(it);
  }
}

uint32_t nContextTemporaryCount(CExecContext* pContext) noexcept {
  STemporaries& t = Temporaries();
  std::lock_guard<std::mutex> guard(t.lock);
  auto it = t.lists.find(pContext);
  return it == t.lists.end() ? 0 : uint32_t(it->second.size());
}
