// Properties of variables that name or hold a data source or an object that
// answers properties itself: routed to the data-source service or the object.
#include <atomic>

#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "vm/types/sequences/SequenceContainer.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/types/variablemodel/StorageValues.h"
#include "vm/variables/model/DataSourceProperties.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// Carries property reads and writes to whatever stands behind the variable, chosen by its base
// code. A kVtMemberObject goes to its sequence container, codes 53 to 55 to the property object
// they hold, 70 to the service along with the held object, and the rest to the service by source
// name. Both directions call bFindSourceObject first, then work through a typed value, except for
// the container, which takes the stack entry itself. The service is one shared pointer; while it
// is null, the routes that need it fail.
std::atomic<IDataSourceService*> g_pService{nullptr};

constexpr uint32_t kErrDataSourceRefused = 1066;

// A refusal the service left without an error of its own becomes error
// 1066 with the data source's name.
void ReportSourceRefused(CXError* pError, const CRefString& name, const char16_t* pszLine) {
  // An error already set is more precise and is kept; without a pError there is nothing to fill.
  if (!pError || pError->bIsError()) return;
  SetVmError(pError, kErrDataSourceRefused, name.pszGet());
  if (pszLine) pError->AddText(pszLine);
}

}  // namespace

// Only the pointer is swapped: the former service is not released, and null disconnects the
// service.
void SetDataSourceService(IDataSourceService* pService) noexcept { g_pService.store(pService); }

IDataSourceService* pDataSourceService() noexcept { return g_pService.load(); }

// Must agree with the branches below: a code added here without a branch of its own is treated as
// a named source, yet bFindSourceObject still demands a held object for it.
bool bRoutesPropertiesToSource(uint16_t nCode) noexcept {
  switch (nCode) {
    case 20: case 53: case 54: case 55: case 70: case 113: case 134: return true;
    default: return false;
  }
}

bool CVariable::bSetSourceProperty(const CStackEntry& source, CExecContext* pContext, CXError* pError) noexcept {
  uint16_t nCode = nBaseCode();
  void* pObject = nullptr;
  if (!bFindSourceObject(&pObject, pError)) return false;
  if (nCode == kVtMemberObject) {
    if (static_cast<CSequenceContainer*>(pObject)->bSetProperty(m_nProperty, source, pContext, pError)) return true;
    // The container may refuse without an error; the refusal then names the property and the
    // variable's type.
    if (pError && !pError->bIsError()) ReportPropertyRefused(pError, m_nProperty, m_type);
    return false;
  }
  CStackEntry copy;
  // The conversion runs on a duplicate because source is const and stays the caller's. The
  // duplicate is cleared before the result is tested, so it is dropped on both paths.
  copy.Duplicate(source);
  CTypedValue value;
  bool bConverted = copy.bToTypedValue(&value, 0, pContext, pError);
  copy.Clear(pContext);
  if (!bConverted) return false;
  // Loaded once into a local, so the null test and the call use the same pointer even if the
  // service is replaced meanwhile.
  IDataSourceService* pService = pDataSourceService();
  // The object's own result is returned as it is, with no 1066 added on refusal.
  if (nCode == 53 || nCode == 54 || nCode == 55)
    return static_cast<IPropertyObject*>(pObject)->bSetProperty(m_nElement, m_nProperty, value, pError);
  if (nCode == 70) {
    if (pService && pService->bSetObjectProperty(pObject, m_nProperty, value, pContext, pError)) return true;
    // The held object has no source name here, so the variable's own name goes into the message;
    // the named route below uses the held source name.
    ReportSourceRefused(pError, m_name, u"CVariable::__bSetPropriete sur source de donnees");
    return false;
  }
  CRefString name;
  bGetHeldSourceName(&name);
  if (pService && pService->bSetSourceProperty(name.pszGet(), m_nProperty, value, pContext, pError)) return true;
  ReportSourceRefused(pError, name, u"CVariable::__bSetPropriete sur source de donnees");
  return false;
}

// pOut is filled from the typed value only once the read has succeeded, except for a container,
// which receives pOut directly.
bool CVariable::bGetSourceProperty(CStackEntry* pOut, CExecContext* pContext, CXError* pError) noexcept {
  uint16_t nCode = nBaseCode();
  void* pObject = nullptr;
  if (!bFindSourceObject(&pObject, pError)) return false;
  if (nCode == kVtMemberObject)
    return static_cast<CSequenceContainer*>(pObject)->bReadProperty(m_nProperty, pOut, pContext, pError);
  IDataSourceService* pService = pDataSourceService();
  CTypedValue value;
  bool bDone = false;
  if (nCode == 53 || nCode == 54 || nCode == 55) {
    bDone = static_cast<IPropertyObject*>(pObject)->bGetProperty(m_nElement, m_nProperty, &value, pError);
  } else if (nCode == 70) {
    bDone = pService && pService->bGetObjectProperty(pObject, m_nProperty, &value, pContext, pError);
    if (!bDone) ReportSourceRefused(pError, m_name, u"CVariable::__bGetPropriete sur source de donnees");
  } else {
    CRefString name;
    bGetHeldSourceName(&name);
    bDone = pService && pService->bGetSourceProperty(name.pszGet(), m_nProperty, &value, pContext, pError);
    if (!bDone) ReportSourceRefused(pError, name, u"CVariable::__bGetPropriete sur source de donnees");
  }
  return bDone && pOut->bFromTypedValue(value);
}

// Returns null on failure, including when no service is set; the error then carries the source's
// name but no extra line.
IVariable* CVariable::pGetSourceMember(const char16_t* pszMember, CExecContext* pContext, CXError* pError) noexcept {
  CRefString name;
  bGetHeldSourceName(&name);
  IDataSourceService* pService = pDataSourceService();
  IVariable* pMember = pService ? pService->pSourceMember(name.pszGet(), pszMember, pContext, pError) : nullptr;
  if (!pMember) ReportSourceRefused(pError, name, nullptr);
  return pMember;
}

// The object the variable holds (none for the named data sources; the
// container of a queue, stack or list); without one error 1081.
bool CVariable::bFindSourceObject(void** ppObject, CXError* pError) noexcept {
  uint16_t nCode = nBaseCode();
  // True is returned without writing ppObject. Callers start it at null and do not use it for
  // these two codes, which are reached by name.
  if (nCode == 20 || nCode == 134) return true;
  *ppObject = LoadStorage<void*>(m_pStorage);
  if (*ppObject) return true;
  // An empty storage is an error here, so callers can use the object without testing it again.
  SetVmError(pError, kErrNoDescription, m_name.pszGet());
  return false;
}
