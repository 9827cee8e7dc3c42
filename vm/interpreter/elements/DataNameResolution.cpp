// Names of data files, items and tabs resolved at run time, and the window
// that holds the running code, through the installed run-time name
// services.
#include <atomic>
#include <iterator>

#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "vm/interpreter/loops/DatabaseBrowse.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/members/NameResolution.h"
#include "vm/interpreter/members/RunTimeNames.h"
#include "vm/interpreter/events/WindowsOfValues.h"
#include "vm/types/variablemodel/IVariable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

std::atomic<IRunTimeNameServices*> g_pNameServices{nullptr};

constexpr int32_t kKindOfClass[] = {0, 1, 2, 0, 1, 2, 6, 6};
constexpr int32_t kAnyDataKind = -1;

constexpr char16_t kItemNotFoundDetail[] =
    u"Recuperation d'un ItemData a partir de son nom complet <Fichier>.<Rubrique>";

}  // namespace

void InstallRunTimeNameServices(IRunTimeNameServices* pServices) noexcept { g_pNameServices.store(pServices); }
IRunTimeNameServices* pRunTimeNameServices() noexcept { return g_pNameServices.load(); }

int32_t nKindOfDatabaseClass(int32_t nClass) noexcept {
  return nClass >= 0 && size_t(nClass) < std::size(kKindOfClass) ? kKindOfClass[nClass] : -1;
}

bool CExecContext::bFindItem(const std::u16string& file, const std::u16string& item, bool bMustExist,
                             IVariable** ppObject) noexcept {
  *ppObject = nullptr;
  IDatabaseContext* pDatabase = pEnsureDatabaseContext(this, bMustExist ? &m_clError : nullptr);
  if (!pDatabase) return !bMustExist;
  IRunTimeNameServices* pNames = pRunTimeNameServices();
  if (pNames) {
    if (!bMustExist && !pNames->bKnowsItem(pDatabase, file.c_str(), item.c_str())) return true;
    const int32_t nAnswer = pNames->nItemData(pDatabase, file.c_str(), item.c_str(), ppObject, &m_clError);
    if (nAnswer == kNameLookupFound) return true;
    if (nAnswer == kNameLookupFailed) return false;
    if ((*ppObject = pNames->pMakeItemData(pDatabase, file.c_str(), item.c_str()))) return true;
  } else if (!bMustExist) {
    return true;
  }
  m_clError.SetErrorKeepDetails(VmModuleInfo(), kErrItemNotFound, file.c_str(), item.c_str());
  m_clError.AddText(kItemNotFoundDetail);
  return false;
}

bool CExecContext::bFindDataFile(const std::u16string& name, int32_t nKind, IVariable** ppObject) noexcept {
  *ppObject = nullptr;
  // A name of any kind is sought among the data files only once the
  // project has a database context, which every code of the project shares.
  if (nKind == kAnyDataKind && !m_pDatabaseContext && !bDatabaseContextGiven()) return true;
  IDatabaseContext* pDatabase = pEnsureDatabaseContext(this, &m_clError);
  if (!pDatabase) return false;
  IRunTimeNameServices* pNames = pRunTimeNameServices();
  const int32_t nClass = pNames ? pNames->nDatabaseNameClass(pDatabase, name.c_str()) : -1;
  if (nClass >= 0 && (nKind == kAnyDataKind || nKindOfDatabaseClass(nClass) == nKind)) {
    *ppObject = pNames->pNewDatabaseElement(pDatabase, name.c_str(), nClass);
    return true;
  }
  if (nClass < 0 && nKind == kAnyDataKind) return true;
  SetVmError(&m_clError, kErrUnknownDataFile, name.c_str());
  return false;
}

IVariable* CExecContext::pFindTab(const std::u16string& name) noexcept {
  const int32_t nTab = nTabNumberOfName(name);
  IRunTimeNameServices* pNames = pRunTimeNameServices();
  if (nTab < 0 || !pNames || !m_pCurrentElement) return nullptr;
  return pNames->pTabOfElement(this, m_pCurrentElement, nTab);
}

IVariable* CExecContext::pContainerWindowObject() noexcept {
  IRunTimeNameServices* pNames = pRunTimeNameServices();
  if (!m_pWindowElement || !pNames) return nullptr;
  void* pContainer = pWindowElementOf(*pNames, m_pWindowElement);
  return pNames->pElementObject(this, pContainer ? pContainer : m_pWindowElement, &m_clError);
}
