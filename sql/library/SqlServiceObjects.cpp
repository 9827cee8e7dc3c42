#include "sql/library/SqlServiceObjects.h"

#include <new>

#include "sql/library/SqlLibrary.h"

namespace sql {

uint32_t CSqlServiceObject::nComponentNumber() noexcept { return kSqlComponent; }

void CSqlManagerObject::SetEngine(ISqlLibraryEngine* engine) noexcept { TakeEngine(engine); }

// Request descriptions belong to the execution layer, which is not part of
// this library yet: none is made.
CSqlRequestDescription* CSqlManagerObject::pNewRequestDescription() noexcept { return nullptr; }

void CSqlManagerObject::Destroy(uint32_t flags) noexcept {
  if (flags & 1) delete this;
}

void* CSqlFilterManagerObject::pNewFilter() noexcept { return nullptr; }
void* CSqlFilterManagerObject::pNewFilterWith(int32_t, int32_t) noexcept { return nullptr; }
CSqlRequestDescription* CSqlFilterManagerObject::pNewRequestDescription() noexcept { return nullptr; }

void CSqlFilterManagerObject::Destroy(uint32_t flags) noexcept {
  if (flags & 1) delete this;
}

void CSqlQueryManagerObject::Destroy(uint32_t flags) noexcept {
  if (flags & 1) delete this;
}

void* pNewServiceObject(uint32_t kind) noexcept {
  switch (kind) {
    case kKindQueryManager:
      return static_cast<CSqlServiceObject*>(new (std::nothrow) CSqlQueryManagerObject);
    case kKindFilterManager:
      return static_cast<CSqlServiceObject*>(new (std::nothrow) CSqlFilterManagerObject);
    case kKindSqlManager:
      return static_cast<CSqlServiceObject*>(new (std::nothrow) CSqlManagerObject);
    default:
      return nullptr;  // 6 comes with the execution layer; 5 and the rest are not served
  }
}

}  // namespace sql
