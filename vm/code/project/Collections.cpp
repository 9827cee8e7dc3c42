// Collections of procedures: the project's registry of them, their loading
// from the libraries, and their instances, whose initialisation and ending
// code run when a library is attached and when it is detached or the
// project ends.
#include "common/binarystream/BinaryStream.h"
#include "common/errors/ModuleMessages.h"
#include "vm/code/codestore/CollectionInstances.h"
#include "vm/code/containers/SharedLibraryContainer.h"
#include "vm/code/project/AttachRecords.h"
#include "vm/code/project/ElementKinds.h"
#include "vm/code/project/Project.h"
#include "vm/code/project/ProjectRuntime.h"
#include "vm/types/values/OperatorErrors.h"

namespace {

// The entry of the collection's code of that identifier, or none.
CCodeEntry* pCollectionCode(CCodeStore& store, const std::u16string& name, uint32_t codeId) {
  for (size_t i = 0; i < store.nEntryCount(); ++i) {
    CCodeEntry* entry = store.pEntryAt(i);
    if (entry->nCodeId == codeId && entry->nCodeSize != 0 && bSameText(entry->OwnerText().c_str(), name.c_str()))
      return entry;
  }
  return nullptr;
}

void Conflict(IProjectRuntime* runtime, uint32_t number, const std::u16string& name, const std::u16string& first,
              const std::u16string& second) {
  if (!runtime || !runtime->bReportsLoadConflicts()) return;
  CXError notice;
  if (number == kErrCollectionTwice)
    notice.SetError(VmModuleInfo(), number, name.c_str(), first.c_str(), second.c_str());
  else
    notice.SetError(VmModuleInfo(), number, name.c_str(), second.c_str());
  runtime->Notice(notice);
}

}  // namespace

SCollectionEntry* CProject::pFindCollection(const std::u16string& name) {
  const std::u16string folded = FoldedName(name.c_str());
  for (const auto& entry : m_collections)
    if (entry->source && entry->source->foldedName == folded) return entry.get();
  return nullptr;
}

std::shared_ptr<SCollectionRecord> SCollectionEntry::Record() {
  if (!m_record) {
    m_record = std::make_shared<SCollectionRecord>();
    m_record->name = source->name;
    m_record->foldedName = source->foldedName;
    m_record->pLibrary = library;
  }
  return m_record;
}

int32_t CProject::nLoadCollectionFromLibrary(CProjectLibrary& library, const std::u16string& requested,
                                             const std::u16string& qualifier, SCollectionEntry** out,
                                             CXError& error) {
  CLibraryContainer& container = *library.container;
  CLibraryElement* element =
      container.pFindElement(requested.c_str(), nullptr, nullptr, qualifier.c_str(), kKindCollection, true);
  if (!element) return 2;
  const std::u16string name = element->name;
  SCollectionEntry* entry = pFindCollection(name);
  *out = entry;
  if (entry && entry->library) {
    Conflict(m_environment.runtime, kErrCollectionTwice, name, entry->library->container->Path(), container.Path());
    return 1;
  }
  if (entry && !(entry->flags & 1)) {
    Conflict(m_environment.runtime, kErrCollectionConflict, name, u"", container.Path());
    return 1;
  }
  std::shared_ptr<CCodeSource> source;
  if (auto known = m_elementCode.find(element); known != m_elementCode.end()) {
    source = known->second;
  } else {
    CBinaryStream code;
    if (element->blockASize == 0 || !container.bReadBlockA(element, code)) {
      error.SetError(VmModuleInfo(), kErrCodeLoad, name.c_str());
      error.AddText(u"Chargement d'une collection depuis une KVL");
      return 0;
    }
    source = pCreateCodeSource(code, name, u"", true, &library, false, error);
    if (!source) return 0;
    source->nKind = kKindCollection;
    m_elementCode[element] = source;
  }
  if (entry) {  // an entry still open to a library takes this one
    entry->source = source;
    entry->library = &library;
    return 1;
  }
  auto made = std::make_unique<SCollectionEntry>();
  made->source = source;
  made->library = &library;
  *out = made.get();
  m_collections.push_back(std::move(made));
  return 1;
}

bool CProject::bLoadLibraryCollections(CProjectLibrary& library, const std::u16string& qualifier,
                                       std::vector<SCollectionEntry*>& requests, CXError& error) {
  std::vector<std::u16string> names;
  library.container->nEnumerateKind([&](const char16_t* name, uint32_t) { names.emplace_back(name); },
                                    qualifier.c_str(), kKindCollection, 0);
  for (const std::u16string& name : names) {
    SCollectionEntry* entry = nullptr;
    if (nLoadCollectionFromLibrary(library, name, qualifier, &entry, error) != 1) return false;
    if (!bHasCollectionInstance(name)) requests.push_back(entry);
  }
  return true;
}

bool CProject::bInstantiateCollection(SCollectionEntry& entry, CXError& error) {
  if (bHasCollectionInstance(entry.source->name)) return true;
  if (!m_collectionInstances.pAdd(entry.Record(), 0)) {
    SetVmErrorNumber(&error, kErrNoMemory);
    return false;
  }
  CCodeEntry* code = pCollectionCode(m_codeStore, entry.source->name, kCodeCollectionInit);
  IProjectRuntime* runtime = m_environment.runtime;
  return !code || !runtime || runtime->bRunCode(*this, *code, error);
}

bool CProject::bEndCollections(CProjectLibrary* library, CXError& error) {
  IProjectRuntime* runtime = m_environment.runtime;
  for (size_t i = m_collectionInstances.nCount(); i-- > 0;) {
    CCollectionInstance& instance = *m_collectionInstances.pAt(i);
    if (!CCollectionInstances::bOfLibrary(instance, library) || instance.bEnded) continue;
    instance.bEnded = true;
    CCodeEntry* code = pCollectionCode(m_codeStore, instance.name, kCodeCollectionEnd);
    if (code && runtime && !runtime->bRunCode(*this, *code, error)) return false;
  }
  return true;
}

int32_t CProject::nLoadCollectionFromDescription(const std::u16string& name, SCollectionEntry** out,
                                                 CProjectComponentLink* link, CXError& error) {
  if (SCollectionEntry* known = pFindCollection(name)) {
    *out = known;
    return 1;
  }
  SDescriptionElement* element = nullptr;
  const int32_t found = nDescriptionElementByName(name, &element, link, nullptr, error);
  if (found == kLookupFailed) return 0;
  if (found != 0 && found != 4) return 2;
  if (!element->cache.codeSource) {
    CElementRequest request;
    InitNamedElementRequest(request, element->name, element->path, kKindCollection, 0);
    if (nLoadProjectElement(request, link, error) == kLookupFailed || !request.codeSource) {
      error.SetErrorKeepDetails(VmModuleInfo(), kErrCodeLoad, name.c_str());
      error.AddText(u"Chargement d'une collection depuis l'element du projet");
      return 0;
    }
    element->cache.codeSource = request.codeSource;
  }
  std::shared_ptr<CCodeSource> source = element->cache.codeSource;
  if (source->name.empty()) {  // code read from an element file carries no name
    source->name = element->name;
    source->foldedName = FoldedName(element->name.c_str());
  }
  auto made = std::make_unique<SCollectionEntry>();
  made->source = source;
  *out = made.get();
  m_collections.push_back(std::move(made));
  return 1;
}

bool CProject::bLoadDescriptionCollections(const CProjectDescription& description, CAttachRecord& record,
                                           CXError& error) {
  std::vector<std::u16string> names;
  description.ForEachElementOfKind(false, kKindCollection,
                                   [&](const std::u16string& name, uint32_t) { names.push_back(name); });
  for (const std::u16string& name : names) {
    SCollectionEntry* entry = nullptr;
    const int32_t answer = nLoadCollectionFromDescription(name, &entry, record.link, error);
    if (answer == 0) return false;
    if (answer == 1 && !bHasCollectionInstance(name)) record.collections.push_back({name, entry});
  }
  return true;
}

bool CProject::bHasCollectionInstance(const std::u16string& name) const {
  return m_collectionInstances.pFind(name) != nullptr;
}

bool CProject::bAttachDescription(CXError& error) {
  AttachList records;
  return bRunAttachSteps(nullptr, records, error) && bRunAttachRecords(records, error);
}
