#include "vm/code/conversions/ContextTemporaries.h"

#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "vm/code/conversions/ElementServices.h"

namespace {

// A text, one reference to an object handle, a typed value, or an object
// of the machine's own.
struct STemporary {
  CRefString text;
  void* pObject = nullptr;
  std::unique_ptr<CTypedValue> pValue;
  std::shared_ptr<void> pOwned;
};

// Contexts carry no list of their own: the lists are kept by context here.
struct STemporaries {
  std::mutex lock;
  std::map<CExecContext*, std::vector<STemporary>> lists;
};

STemporaries& Temporaries() {
  static STemporaries* pTemporaries = new STemporaries;  // outlives every context
  return *pTemporaries;
}

bool bKeep(CExecContext* pContext, STemporary&& temporary) noexcept {
  STemporaries& t = Temporaries();
  try {
    std::lock_guard<std::mutex> guard(t.lock);
    t.lists[pContext].push_back(std::move(temporary));
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

bool bKeepTemporary(CExecContext* pContext, const CRefString& text) noexcept {
  return bKeep(pContext, STemporary{text, nullptr});
}

bool bKeepTemporaryObject(CExecContext* pContext, void* pObject) noexcept {
  return bKeep(pContext, STemporary{CRefString(), pObject});
}

bool bKeepTemporaryOwned(CExecContext* pContext, std::shared_ptr<void> pOwned) noexcept {
  STemporary temporary;
  temporary.pOwned = std::move(pOwned);
  return bKeep(pContext, std::move(temporary));
}

CTypedValue* pNewTemporaryValue(CExecContext* pContext) noexcept {
  STemporary temporary;
  temporary.pValue.reset(new (std::nothrow) CTypedValue);
  CTypedValue* pValue = temporary.pValue.get();
  return pValue && bKeep(pContext, std::move(temporary)) ? pValue : nullptr;
}

void ReleaseContextTemporaries(CExecContext* pContext) noexcept {
  STemporaries& t = Temporaries();
  std::vector<STemporary> released;
  {
    std::lock_guard<std::mutex> guard(t.lock);
    auto it = t.lists.find(pContext);
    if (it == t.lists.end()) return;
    released.swap(it->second);
    t.lists.erase(it);
  }
  // Outside the lock: releasing an object may run code that keeps others.
  for (const STemporary& temporary : released)
    if (temporary.pObject) ElementServices().ReleaseObject(temporary.pObject);
}

uint32_t nContextTemporaryCount(CExecContext* pContext) noexcept {
  STemporaries& t = Temporaries();
  std::lock_guard<std::mutex> guard(t.lock);
  auto it = t.lists.find(pContext);
  return it == t.lists.end() ? 0 : uint32_t(it->second.size());
}
