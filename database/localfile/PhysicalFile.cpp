#include "database/localfile/PhysicalFile.h"

#include "database/descriptions/FileDescription.h"
#include "database/localfile/LocalFileErrors.h"

CPhysicalFile::CPhysicalFile(const std::u16string& path, int32_t kind) : m_name(path), m_kind(kind) {
  if (m_name.size() > kMaxPathLength) return;
  const size_t last = m_name.find_last_of(u"\\/");
  if (last != std::u16string::npos) m_folder = m_name.substr(0, last + 1);
}

CPhysicalFile::~CPhysicalFile() {
  if (m_description) m_description->Release();
}

void CPhysicalFile::Initialize(CFileDescription* description) {
  CFileLock lock(*this);
  if (description) description->AddRef();
  if (m_description) m_description->Release();
  m_description = description;
}

void CPhysicalFile::ReOpen(bool, uint32_t access) { Open(access, nullptr, kOpenReopen); }

int32_t CPhysicalFile::Release() noexcept {
  const int32_t left = --m_refCount;
  if (left <= 0) delete this;
  return left;
}

void CPhysicalFile::Lock() {
  m_lock.lock();
  // The thread already owns the lock: keep one level of ownership only.
  if (m_lockCount > 0) m_lock.unlock();
  ++m_lockCount;
}

void CPhysicalFile::Unlock() noexcept {
  if (--m_lockCount == 0) m_lock.unlock();
}

void CPhysicalFile::RaiseUnsupported() { throw _CXErrorModule7(u"##InternalError##", kErrUnsupportedOperation); }

void CPhysicalFile::GetIdentifierRange(int64_t* first, int64_t* last) {
  *first = 0;
  *last = 0;
}

void CPhysicalFile::ReserveIdentifiers(int64_t, int64_t* first, int64_t* last) {
  *first = 0;
  *last = 0;
}
