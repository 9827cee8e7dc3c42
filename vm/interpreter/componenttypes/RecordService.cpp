#include "vm/interpreter/componenttypes/RecordService.h"

#include "common/component/DatabaseContextFace.h"
#include "common/errors/CXError.h"
#include "vm/interpreter/componenttypes/ComponentTypeClasses.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/variables/instancevalues/InstanceValueHost.h"

namespace {

class CRecordService final : public IInstanceValueHost {
 public:
  bool bRecordFromText(CInstance* pRecord, const char16_t* pszText, CExecContext* pContext,
                       CXError* pError) noexcept override {
    void* pObject = pComponentTypeObject(pRecord);
    auto* pDatabase = pContext ? static_cast<IDatabaseContextFace*>(pContext->pDatabaseService(pError)) : nullptr;
    if (!pObject || !pDatabase) return false;
    return nCallContext(pDatabase, kOpCopyRecordFromSource, reinterpret_cast<uintptr_t>(pszText),
                        reinterpret_cast<uintptr_t>(pObject), reinterpret_cast<uintptr_t>(pError)) != 0;
  }
  bool bRecordIdentity(CInstance*, std::u16string*, int32_t*, std::u16string*) noexcept override { return false; }
  bool bConvertFrom(CInstance*, const CStackEntry&, CExecContext*, CXError*) noexcept override { return false; }
  int32_t nCopyStructure(CInstance*, const CStackEntry&, uint32_t, bool*, CExecContext*, CXError*) noexcept override {
    return 0;
  }
};

}  // namespace

IInstanceValueHost* pRecordServiceHost() noexcept {
  static CRecordService service;
  return &service;
}
