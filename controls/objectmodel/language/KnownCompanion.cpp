#include "controls/objectmodel/language/KnownCompanion.h"

#include <mutex>

namespace {

std::mutex gLock;
CKnownCompanion* gpFirst = nullptr;

}  // namespace

CKnownCompanion::CKnownCompanion() noexcept {
  std::lock_guard<std::mutex> guard(gLock);
  next_ = gpFirst;
  if (next_) next_->previous_ = this;
  gpFirst = this;
}

CKnownCompanion::~CKnownCompanion() {
  std::lock_guard<std::mutex> guard(gLock);
  if (previous_) previous_->next_ = next_;
  else gpFirst = next_;
  if (next_) next_->previous_ = previous_;
}

bool bIsKnownCompanion(const void* handle) noexcept {
  if (!handle) return false;
  std::lock_guard<std::mutex> guard(gLock);
  for (const CKnownCompanion* p = gpFirst; p; p = p->next_)
    if (static_cast<const ILanguageCompanion*>(p) == handle) return true;
  return false;
}
