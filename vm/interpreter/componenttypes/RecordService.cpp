#include "vm/interpreter/componenttypes/RecordService.h"

#include "common/component/DatabaseContextFace.h"
#include "common/errors/CXError.h"
#include "vm/interpreter/componenttypes/ComponentTypeClasses.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/ComponentClass.h"
#include "vm/variables/instancevalues/InstanceValueHost.h"

namespace {

// The record transfer of the table position between the file of the name
// and the record object.
bool bTransfer(uint32_t nPosition, void* pRecord, const char16_t* pszFile, CExecContext* pContext,
               CXError* pError) noexcept {
  auto* pDatabase = pContext ? static_cast<IDatabaseContextFace*>(pContext->GetDatabaseContext(pError)) : nullptr;
  if (!pRecord || !pDatabase) return false;
  return nCallContext(pDatabase, nPosition, reinterpret_cast<uintptr_t>(pszFile), reinterpret_cast<uintptr_t>(pRecord),
                      reinterpret_cast<uintptr_t>(pError)) != 0;
}

class CRecordService final : public IInstanceValueHost {
 public:
  bool bRecordFromText(CInstance* pRecord, const char16_t* pszText, CExecContext* pContext,
                       CXError* pError) noexcept override {
    return bTransfer(kOpCopyRecordFromSource, pComponentTypeObject(pRecord), pszText, pContext, pError);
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

void* pRecordVariableObject(const CStackEntry& slot) noexcept {
  CInstance* pInstance = pComponentInstanceOfSlot(slot);
  return pInstance && pInstance->bIsComponentClass(kRecordClass) ? pComponentTypeObject(pInstance) : nullptr;
}

bool bStoreRecordIntoFile(void* pRecord, const char16_t* pszFile, CExecContext* pContext, CXError* pError) noexcept {
  return bTransfer(kOpCopyRecordToSource, pRecord, pszFile, pContext, pError);
}
