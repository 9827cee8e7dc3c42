#include "controls/objectmodel/language/KnownCompanion.h"

#include "controls/objectmodel/language/ILanguageObject.h"

#include <mutex>
#include <unordered_set>

namespace {

std::mutex gLock;
std::unordered_set<const void*>& Registered() noexcept {
  static std::unordered_set<const void*> registered;
  return registered;
}

const void* pHandleOf(const CKnownCompanion* companion) noexcept {
  return static_cast<const ILanguageCompanion*>(companion);
}

}  // namespace

ILanguageObject* CKnownCompanion::pFindByName(const char16_t* name, uint32_t kind) noexcept {
  ILanguageObject* object = pObject();
  return object ? object->pFindByName(name, kind) : nullptr;
}

CKnownCompanion::~CKnownCompanion() {
  std::lock_guard<std::mutex> guard(gLock);
  Registered().erase(pHandleOf(this));
}

bool bRegisterCompanion(const CKnownCompanion* companion) noexcept {
  std::lock_guard<std::mutex> guard(gLock);
  try {
    Registered().insert(pHandleOf(companion));
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool bIsKnownCompanion(const void* handle) noexcept {
  if (!handle) return false;
  std::lock_guard<std::mutex> guard(gLock);
  return Registered().count(handle) != 0;
}
