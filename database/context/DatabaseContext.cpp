#include "database/context/DatabaseContext.h"

#include "database/component/DatabaseModule.h"
#include "database/datasource/DataSource.h"
#include "database/engine/EngineErrors.h"
#include "database/foundation/EngineError.h"
#include "database/localfile/PhysicalFile.h"

CDatabaseContext::CDatabaseContext(CEngineManager& manager, uint32_t number, bool runWithoutInterface)
    : m_manager(manager), m_number(number), m_lastError(DatabaseModuleInfo()),
      m_core(*this, manager, runWithoutInterface) {}

CDatabaseContext::~CDatabaseContext() = default;

CDataSource* CDatabaseContext::pGetOperationSource(const std::u16string& name, int32_t need, bool create,
                                                   const std::u16string& password) {
  CDataSource* source = nullptr;
  if (name.empty()) {
    source = m_core.pGetCurrentDataSource();
    if (!source) RaiseCoreError(kErrNoCurrentSource, 18);
  } else {
    source = m_core.pGetOrOpenDataSource(name, true, password, true, 0);
  }
  if (!password.empty()) source->SetPassword(password);
  if (need != kNeedNoCheck) source->OpenFile(need == kNeedReadWrite || create ? kAccessReadWrite : kAccessRead, create);
  return source;
}

uint32_t CDatabaseContext::SetFileMode(const std::u16string& name, uint32_t mode, uint32_t lockMethod) {
  if ((mode != 1030 && mode != 1031) || (lockMethod != 1020 && lockMethod != 1021)) {
    const std::u16string text = InternalErrorText(kModuleArguments, 1);
    throw _CXErrorModule7(text.c_str(), kErrOptionOutsideMask);
  }
  return name == u"*" ? m_core.nSetDefaultMode(mode, lockMethod) : m_core.nSetFileMode(name, mode, lockMethod);
}
