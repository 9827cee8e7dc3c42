#include "archives/language/ArchiveTypeObjects.h"

#include <new>

#include "archives/objects/Archive.h"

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

CArchivedFileObject* CArchiveObject::pFileAt(int32_t place, int32_t* code) const noexcept {
  *code = !m_variable->pArchive() ? kVariableNoArchive
          : place < 0 || uint32_t(place) >= m_variable->nGetFileCount() ? int32_t(kArchiveNotFound)
                                                                         : 0;
  if (*code != 0) return nullptr;
  CArchivedFileObject* file = CArchivedFileObject::pCreate();
  if (!file) {
    *code = kArchiveNoMemory;
    return nullptr;
  }
  file->Value().Bind(m_variable, place);
  return file;
}

CArchivedFileObject* CArchivedFileObject::pCreate() noexcept { return new (std::nothrow) CArchivedFileObject; }

int32_t CArchivedFileObject::Release() noexcept {
  const int32_t left = m_references.fetch_sub(1) - 1;
  if (left == 0) delete this;
  return left;
}

}  // namespace archives
