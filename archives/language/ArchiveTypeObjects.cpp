#include "archives/language/ArchiveTypeObjects.h"

#include <new>

namespace archives {

CArchiveObject* CArchiveObject::pCreate() noexcept {
  try {
    return new CArchiveObject(std::make_shared<CArchiveVariable>());
  } catch (...) {
    return nullptr;
  }
}

int32_t CArchiveObject::Release() noexcept {
  const int32_t left = m_references.fetch_sub(1) - 1;
  if (left == 0) delete this;
  return left;
}

CArchivedFileObject* CArchivedFileObject::pCreate() noexcept { return new (std::nothrow) CArchivedFileObject; }

int32_t CArchivedFileObject::Release() noexcept {
  const int32_t left = m_references.fetch_sub(1) - 1;
  if (left == 0) delete this;
  return left;
}

}  // namespace archives
