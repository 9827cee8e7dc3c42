// What the data source of a data file answers of its file: the
// properties its physical file answers, the file's version word and its
// number range, and whether the bounds of its filter are in force.
#include "database/datasource/FileDataSource.h"
#include "database/datasource/FilterBounds.h"
#include "database/datasource/GuardedCall.h"
#include "database/localfile/LocalFile.h"

namespace {

// The context setting handed with property 7: this context keeps none.
constexpr int32_t kProperty7Setting = 0;

// The physical file's answer, with the file opened for reading first when
// it is not open; a failed open is the caller's error.
template <typename Answer>
bool bFileAnswer(CFileDataSource& source, CXError* error, Answer answer) {
  // A closed source takes its file again first.
  if (!Guarded(error, [&] {
        source.OpenPhysicalFileIfClosed();
        return true;
      }))
    return false;
  CPhysicalFile* file = source.pGetPhysicalFile();
  CFileLock lock(*file);
  const bool open = Guarded(error, [&] {
    source.OpenFile(kAccessRead, false);
    return true;
  });
  return open && answer(*file);
}

}  // namespace

bool CFileDataSource::bGetProperty1(int32_t selector, CTypedValue* out, CXError* error) {
  return bFileAnswer(*this, error, [&](CPhysicalFile& file) {
    return file.bGetFileProperty1(LogicalName(), selector, out, error);
  });
}

bool CFileDataSource::bGetProperty2(int32_t selector, CTypedValue* out, CXError* error) {
  return bFileAnswer(*this, error, [&](CPhysicalFile& file) {
    return file.bGetFileProperty2(LogicalName(), selector, out, error);
  });
}

bool CFileDataSource::bGetProperty65(int32_t selector, CTypedValue* out, CXError* error) {
  return bFileAnswer(*this, error, [&](CPhysicalFile& file) {
    return file.bGetFileProperty65(LogicalName(), selector, out, error);
  });
}

bool CFileDataSource::bGetProperty84(int32_t selector, CTypedValue* out, CXError* error) {
  return bFileAnswer(*this, error, [&](CPhysicalFile& file) {
    return file.bGetFileProperty84(LogicalName(), selector, out, error);
  });
}

bool CFileDataSource::bGetProperty99(int32_t selector, CTypedValue* out, CXError* error) {
  return bFileAnswer(*this, error, [&](CPhysicalFile& file) {
    return file.bGetFileProperty99(LogicalName(), selector, out, error);
  });
}

bool CFileDataSource::bGetProperty100(int32_t selector, CTypedValue* out, CXError* error) {
  return bFileAnswer(*this, error, [&](CPhysicalFile& file) {
    return file.bGetFileProperty100(LogicalName(), selector, out, error);
  });
}

bool CFileDataSource::bGetProperty7(int32_t selector, CTypedValue* out, CXError* error) {
  return bFileAnswer(*this, error, [&](CPhysicalFile& file) {
    return file.bGetFileProperty7(LogicalName(), kProperty7Setting, selector, out, error);
  });
}

uint32_t CFileDataSource::nGetFileVersion() {
  OpenFileLazily(0);
  CFileLock lock(File());
  OpenFile(kAccessRead, false);
  return File().nGetFileVersion();
}

int32_t CFileDataSource::nSetNumberRange(int64_t first, int64_t last) {
  File().SetNumberRange(first, last);
  return 0;
}

void CFileDataSource::GetNumberRange(int64_t* first, int64_t* last) { File().GetIdentifierRange(first, last); }

void CFileDataSource::ReserveNumbers(int64_t count, int64_t* first, int64_t* last) {
  File().ReserveIdentifiers(count, first, last);
}

std::shared_ptr<const CFilterBounds> CFileDataSource::pGetFilterBoundsInForce() const {
  CFileLock lock(File());
  if (m_currentKey < 0 || size_t(m_currentKey) >= m_keys.size()) return nullptr;
  const bool inForce = m_scanActive || m_conditionOn || m_keys[size_t(m_currentKey)].filtered;
  return inForce ? pGetFilterBounds() : nullptr;
}
