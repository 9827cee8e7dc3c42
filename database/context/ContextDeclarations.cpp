// Files the analysis does not describe, declared under a logical name:
// from a description file, or from a data file that describes itself;
// a declaration cancelled, its file closed first; and the physical name a
// file is given.
#include "database/context/ContextOptions.h"
#include "database/context/DatabaseContext.h"
#include "database/datasource/DataSource.h"
#include "database/engine/EngineErrors.h"

namespace {

constexpr uint32_t kLastDeclareMode = 3;
constexpr uint32_t kDefaultDeclareMode = 2;

}  // namespace

bool CDatabaseContext::DeclareWithMode(const std::u16string& name, const std::u16string& descriptionFile,
                                       const std::u16string& path, const std::u16string& password, uint32_t mode) {
  FramedCall call;
  call.fileName = pszErrorFileName(name, nullptr);
  return bRunFramed(call, [&] {
    if (mode > kLastDeclareMode) RefuseOption(46);
    m_core.DeclareFromDescriptionFile(descriptionFile, password, name, path);
    return true;
  });
}

bool CDatabaseContext::DeclareFile(const std::u16string& name, const std::u16string& descriptionFile,
                                   const std::u16string& path, const std::u16string& password) {
  return DeclareWithMode(name, descriptionFile, path, password, kDefaultDeclareMode);
}

bool CDatabaseContext::DeclareFileEx(const std::u16string& name, const std::u16string& descriptionFile,
                                     const std::u16string& path, const std::u16string& password, uint32_t mode) {
  return DeclareWithMode(name, descriptionFile, path, password, mode == 0 ? kDefaultDeclareMode : mode);
}

bool CDatabaseContext::DeclareExternalFile(const std::u16string& path, const std::u16string& name,
                                           const std::u16string& password) {
  FramedCall call;
  call.fileName = pszErrorFileName(name, nullptr);
  return bRunFramed(call, [&] {
    m_core.SetCurrentDataSource(m_core.pDeclareExternalFile(path, name, password));
    return true;
  });
}

bool CDatabaseContext::CancelDeclaration(const std::u16string& name) {
  FramedCall call;
  call.fileName = pszErrorFileName(name, nullptr);
  return bRunFramed(call, [&] {
    CDataSource* current = m_core.pGetCurrentDataSource();
    if (name.empty() && !current) RaiseCoreError(kErrNoCurrentSource, 47);
    const std::u16string declared = name.empty() ? current->LogicalName() : name;
    if (CDataSource* open = m_core.pFindOpenDataSource(declared)) m_core.CloseDataSource(open);
    m_core.ForgetDeclaredName(declared);
    return true;
  });
}

bool CDatabaseContext::ChangeName(const std::u16string& name, const std::u16string& physicalName) {
  FramedCall call;
  call.fileName = pszErrorFileName(name, nullptr);
  return bRunFramed(call, [&] {
    m_core.pGetFileSettings(name, nullptr, true, true)->SetPhysicalName(physicalName);
    return true;
  });
}
