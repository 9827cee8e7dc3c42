// The machine's run-time name services for the names of the database:
// data files and their items named in code are asked of the project's
// database context (its name classes, its item test and its item
// bindings) and stand for nodes that read and write through the engine.
// A window or control that the element services found stands for an
// access node over its control target. Tabs and outside objects are the
// window library's: no such name is found yet. The properties of the data
// sources that variables name are read and written by the same context.
// Installed when the library loads.
#include "common/component/DatabaseContextFace.h"
#include "common/component/DatabaseItemFace.h"
#include "common/errors/CXError.h"
#include "vm/builtins/propertynodes/AccessNodes.h"
#include "vm/builtins/propertynodes/ControlTargets.h"
#include "vm/builtins/propertynodes/DatabaseItemNodes.h"
#include "vm/builtins/propertynodes/ItemValueNodes.h"
#include "vm/builtins/propertynodes/TabPaneNodes.h"
#include "vm/interpreter/componenttypes/ComponentNamedMembers.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/loops/DatabaseBrowse.h"
#include "vm/interpreter/members/RunTimeNames.h"
#include "vm/startup/components/ProjectDatabaseContext.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/variables/model/DataSourceProperties.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// The engine's classes of names that stand for files.
constexpr int32_t kClassFile = 0;

template <class T>
uintptr_t Word(T* p) noexcept {
  return reinterpret_cast<uintptr_t>(p);
}

// The binding of the item as a node: a lookup answer, found with one
// reference in *ppObject; failed with the engine's error in *pError.
int32_t nItemNode(IDatabaseContextFace* pFace, const char16_t* pszFile, const char16_t* pszItem, IVariable** ppObject,
                  CXError* pError) noexcept {
  *ppObject = nullptr;
  if (!pFace || !pszFile || !pszItem) return kNameLookupAbsent;
  IDatabaseItemFace* pBinding = nullptr;
  const uintptr_t nAnswer = nCallContext(pFace, kOpGetItem, Word(pszFile), Word(pszItem), Word(&pBinding));
  if (nAnswer == 0 && pBinding) {
    *ppObject = pNewNamedItemValueNode(pBinding, pFace, pszFile, pszItem);
    if (*ppObject) return kNameLookupFound;
    SetVmError(pError, kErrNoMemory, uint32_t(sizeof(CItemValueNode)));
    return kNameLookupFailed;
  }
  if (nAnswer == 1) return kNameLookupAbsent;
  bTakeContextError(pFace, pError);
  return kNameLookupFailed;
}

// A property of the named element (a data file), read or written by the
// project's context: false without a context or when the engine refuses
// (its error in *pError).
bool bNameProperty(uint32_t nPosition, const char16_t* pszName, int32_t nProperty, const CTypedValue* pValue,
                   CXError* pError) noexcept {
  IDatabaseContextFace* pFace = pProjectDatabaseContext(nullptr);
  return pFace && pszName && pValue && nProperty >= 0 &&
         nCallContext(pFace, nPosition, Word(pszName), uintptr_t(nProperty), Word(pValue), 0, 0, Word(pError)) == 1;
}

// The engine as the element nodes see it: the members of files are their
// items and the elements' properties are those of their names, both asked
// of the project's context.
class CEngineElements final : public IDatabaseElements {
 public:
  bool bReadElementProperty(const char16_t* pszElement, int32_t nId, CTypedValue* pOut, CExecContext*,
                            CXError* pError) noexcept override {
    return bNameProperty(kOpGetNameProperty, pszElement, nId, pOut, pError);
  }
  bool bWriteElementProperty(const char16_t* pszElement, int32_t nId, const CTypedValue& value, CExecContext*,
                             CXError* pError) noexcept override {
    return bNameProperty(kOpSetNameProperty, pszElement, nId, &value, pError);
  }
  int32_t nFindMember(const char16_t* pszElement, const char16_t* pszMember, IVariable** ppOut, CExecContext*,
                      CXError* pError) noexcept override {
    const int32_t nAnswer = nItemNode(pProjectDatabaseContext(nullptr), pszElement, pszMember, ppOut, pError);
    return nAnswer == kNameLookupFound ? kMemberFound : nAnswer == kNameLookupFailed ? kMemberReported : 1;
  }
};

// The properties of the data sources that variables name, asked of the
// project's context; data-source objects, assignments to a data source and
// its members are not answered here.
class CDataSourceProperties final : public IDataSourceService {
 public:
  bool bSetSourceProperty(const char16_t* pszName, int32_t nProperty, const CTypedValue& value, CExecContext*,
                          CXError* pError) noexcept override {
    return bNameProperty(kOpSetNameProperty, pszName, nProperty, &value, pError);
  }
  bool bGetSourceProperty(const char16_t* pszName, int32_t nProperty, CTypedValue* pOut, CExecContext*,
                          CXError* pError) noexcept override {
    return bNameProperty(kOpGetNameProperty, pszName, nProperty, pOut, pError);
  }
  bool bSetObjectProperty(void*, int32_t, const CTypedValue&, CExecContext*, CXError*) noexcept override {
    return false;
  }
  bool bGetObjectProperty(void*, int32_t, CTypedValue*, CExecContext*, CXError*) noexcept override { return false; }
  bool bAssignToSource(const char16_t*, const CStackEntry&, bool, CExecContext*, CXError*) noexcept override {
    return false;
  }
  bool bSourceObject(const char16_t*, CStackEntry*, CExecContext*, CXError*) noexcept override { return false; }
};

class CDatabaseNameServices final : public IRunTimeNameServices {
 public:
  IVariable* pElementObject(CExecContext*, void* pElement, CXError* pError) noexcept override {
    ILanguageTarget* pTarget = pNewControlTarget(pElement);
    IVariable* pNode = pTarget ? pWrapByFamily(pTarget, pError) : nullptr;
    if (!pNode && pElement) SetVmError(pError, kErrNoMemory, uint32_t(sizeof(CAccessNode)));
    return pNode;
  }
  uint32_t nElementKind(void*) noexcept override { return 0; }
  void* pParentElement(void*) noexcept override { return nullptr; }
  // The panes are the planes of the window the running code belongs to
  // (the element itself outside a window).
  IVariable* pTabOfElement(CExecContext* pContext, void* pElement, int32_t nTab) noexcept override {
    void* pWindow = pContext && pContext->m_pWindowElement ? pContext->m_pWindowElement : pElement;
    CXError error;
    return pNewTabPaneNode(pElementObject(pContext, pWindow, &error), nTab);
  }
  IVariable* pExternalObject(CExecContext*, const char16_t*, int32_t) noexcept override { return nullptr; }
  int32_t nProjectNameKind(CExecContext*, const char16_t*) noexcept override { return 0; }

  int32_t nDatabaseNameClass(IDatabaseContext* pDatabase, const char16_t* pszName) noexcept override {
    IDatabaseContextFace* pFace = pDatabase ? pDatabase->pEngineContext() : nullptr;
    return pFace && pszName ? int32_t(nCallContext(pFace, kOpClassifyName, Word(pszName))) : -1;
  }
  IVariable* pNewDatabaseElement(IDatabaseContext* pDatabase, const char16_t* pszName, int32_t nClass) noexcept override {
    static CEngineElements engine;
    IDatabaseElements* pEngine = pDatabase && pDatabase->pEngineContext() ? &engine : nullptr;
    return nClass == kClassFile ? pNewFileItemNode(pszName, nClass, pEngine) : pNewItemNode(pszName, nClass, pEngine);
  }
  bool bKnowsItem(IDatabaseContext* pDatabase, const char16_t* pszFile, const char16_t* pszItem) noexcept override {
    IDatabaseContextFace* pFace = pDatabase ? pDatabase->pEngineContext() : nullptr;
    return pFace && pszFile && pszItem && nCallContext(pFace, kOpIsItemOfFile, Word(pszFile), Word(pszItem));
  }
  int32_t nItemData(IDatabaseContext* pDatabase, const char16_t* pszFile, const char16_t* pszItem, IVariable** ppObject,
                    CXError* pError) noexcept override {
    return nItemNode(pDatabase ? pDatabase->pEngineContext() : nullptr, pszFile, pszItem, ppObject, pError);
  }
  IVariable* pMakeItemData(IDatabaseContext*, const char16_t*, const char16_t*) noexcept override { return nullptr; }
  IVariable* pNewItemReference(IDatabaseContext*, const char16_t*, const char16_t*) noexcept override {
    return nullptr;
  }

};

}  // namespace

__attribute__((constructor)) void InstallDatabaseNameServices() {
  static CDatabaseNameServices services;
  InstallRunTimeNameServices(&services);
  static CDataSourceProperties properties;
  SetDataSourceService(&properties);
  SetComponentItemNodeMaker(pNewItemValueNode);
  SetComponentItemBindingReader(ppItemNodeBinding);
}
