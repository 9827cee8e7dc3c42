/*
 * Runs the life of a project: it opens library containers into a table, attaches their classes and
 * collections, starts and ends the project, and releases what it holds. Opening finds or makes a
 * table entry, attaching registers classes and runs the attach records, detaching runs the ending
 * code before code and registrations go, and closing empties the slot. CLibraryListLock guards the
 * table but is let go before attach records and ending code run; the changing flag then marks the
 * library as taken. ReleaseProject has to come before ReleaseBase, as in the destructor.
 */
#include "vm/code/project/Project.h"

#include <cstdlib>
#include <utility>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/ModuleMessages.h"
#include "common/files/FileHelpers.h"
#include "common/files/PathHelpers.h"
#include "vm/code/codestore/CodeLocks.h"
#include "vm/code/containers/SharedLibraryContainer.h"
#include "vm/code/project/AttachRecords.h"
#include "vm/code/project/ElementKinds.h"
#include "vm/code/project/ProjectRuntime.h"

namespace {

// Shared by all projects of the process; the increment comes first, so the first serial is 1.
std::atomic<uint32_t> g_projectSerial{0};

constexpr uint32_t kContainerRefused = 0x40;
constexpr uint32_t kContainerSeparateStrings = 0x4000000;
constexpr uint32_t kProjectStartEvent = 0x30002;
constexpr uint32_t kProjectStartValue = 0x30000;

// An unload or a load that meets a library another one is changing.
bool bLibraryBusy(const CProjectLibrary& library, CXError& error) {
  // The answer is false in every case, so callers can report the library and leave in one
  // statement.
  error.SetError(VmModuleInfo(), kErrLibraryInUse, library.container->Path().c_str());
  return false;
}

}  // namespace

// Holds the code lock together with the project's list lock. The methods here nest it, as when
// pOpenProjectLibrary calls pAdoptContainer, so both locks have to let the same thread in again.
CLibraryListLock::CLibraryListLock(const CProject& project) noexcept
    : m_code(CodeLock()), m_list(project.LibrariesLock()) {}

// Only the first character counts: 1 and 10 turn the setting on, while an unset or empty variable
// leaves it off.
bool bLocationsAnywhereSetting() noexcept {
  const char* value = std::getenv("KP_COMPONENT_LOCATIONS_ANYWHERE");
  return value != nullptr && value[0] == '1';
}

// An enclosed project starts without the test run's file. The main source gets plain pointers to
// members of this project, so whoever shares the source must not follow them once the project is
// gone.
CProject::CProject(SProjectEnvironment& environment, CProject* enclosing) noexcept
    : m_environment(environment),
      m_enclosing(enclosing),
      m_serial(++g_projectSerial),
      m_testRun(enclosing ? nullptr : &environment.testRunFile),
      m_classContexts(environment.classContextHost) {
  m_ownLink.project = this;
  m_mainSource = std::make_shared<CCodeSource>();
  m_mainSource->pProject = this;
  m_mainSource->pTypeContext = &m_typeContext;
  m_mainSource->pTypeError = &m_typeContext.PendingError();
  m_mainSource->pRecords = &m_recordTable;
  m_mainSource->pCollections = &m_collectionInstances;
  // The loader captures this project and is usable only while it lives. Its error is local, so the
  // type context learns of a failed load just as false.
  m_typeContext.ClassLibrary().SetCodeLoader([this](CProjectLibrary& library, CLibraryElement& element) {
    CXError error;
    return pElementCode(library, element, error) != nullptr;
  });
  if (ICodeStoreWatcher* watcher = environment.codeStoreWatcher) watcher->CodeStoreOpened(m_codeStore);
}

// The watcher is told while the code store is still whole. The class contexts end after the links
// and the class table have gone, but before the libraries go back.
CProject::~CProject() {
  if (ICodeStoreWatcher* watcher = m_environment.codeStoreWatcher) watcher->CodeStoreClosing(m_codeStore);
  ReleaseProject();
  m_classContexts.EndClassContexts();
  ReleaseBase();
}

// A container has to go back to the list it was opened from, so opening and releasing both ask
// here.
CContainerList& CProject::Containers() noexcept {
  return m_environment.containers ? *m_environment.containers : VmContainerList();
}

// A path that starts with a dot is resolved against the project folder, a bare file name is looked
// for in that folder, and any other path is returned as given. The result is used only if the file
// exists; otherwise the caller gets its path back. With the folder C:\App, Tools.dll gives
// C:\App\Tools.dll when that file is there.
std::u16string CProject::pFullLibraryPath(const std::u16string& path) const {
  char16_t out[kPathBuffer] = {};
  // An empty folder gives an empty base; a lone backslash would mean the root of the drive.
  const std::u16string base = m_folder.empty() ? m_folder : m_folder + u"\\";
  if (!path.empty() && path[0] == u'.') {
    if (ResolveRelativePath(out, path.c_str(), base.c_str()) && bFileExists(out)) return out;
    return path;
  }
  // A file name that begins where the path begins means that the path has no folder part.
  if (pszFindFileName(path.c_str()) == path.c_str()) {
    const std::u16string inFolder = base + path;
    if (inFolder.size() <= kPathChars && bFileExists(inFolder.c_str())) return inFolder;
  }
  return path;
}

// Takes over the caller's use of the container; the table gives it back when the library is closed
// or the project released.
int32_t CProject::nAddLibrary(CSharedLibraryContainer* container, CProjectComponentLink* link, uint32_t flags) {
  auto library = std::make_unique<CProjectLibrary>();
  library->container = container;
  library->link = link;
  library->flags = flags;
  return nRegisterLibrary(std::move(library));
}

// Entries are held by unique_ptr, so the pointer survives growth of the table but not the closing
// of that library. An emptied slot gives null, as an index out of range does.
CProjectLibrary* CProject::pLibraryAt(uint32_t index) const noexcept {
  CLibraryListLock lock(*this);
  return index < m_libraries.size() ? m_libraries[index].get() : nullptr;
}

// Null gives -1 even when the table has empty slots, which would otherwise match it.
int32_t CProject::nIndexOfLibrary(const CProjectLibrary* library) const noexcept {
  CLibraryListLock lock(*this);
  for (size_t i = 0; i < m_libraries.size(); ++i)
    if (library && m_libraries[i].get() == library) return int32_t(i);
  return -1;
}

// Emptied slots are used again from index 1 on, slot 0 is not. With slot 1 empty among three, the
// new library gets index 1; with none empty it gets index 3.
int32_t CProject::nRegisterLibrary(std::unique_ptr<CProjectLibrary> library) {
  CLibraryListLock lock(*this);
  library->records.Bind(&m_classTable);
  m_texts.LibraryAdded();
  for (size_t i = 1; i < m_libraries.size(); ++i) {
    if (m_libraries[i]) continue;
    m_libraries[i] = std::move(library);
    return static_cast<int32_t>(i);
  }
  m_libraries.push_back(std::move(library));
  return static_cast<int32_t>(m_libraries.size() - 1);
}

// One lock spans the search and the adoption, so two threads that open the same path cannot both
// add an entry.
CProjectLibrary* CProject::pOpenProjectLibrary(const std::u16string& path, bool& alreadyAttached, CXError& error) {
  const std::u16string full = pFullLibraryPath(path);
  CLibraryListLock lock(*this);
  for (const auto& library : m_libraries) {
    if (!library || !bSameText(library->container->Path().c_str(), full.c_str())) continue;
    alreadyAttached = library->attached;
    return library.get();
  }
  SOpenRequest request;
  request.path = full.c_str();
  CSharedLibraryContainer* container = Containers().pOpenLibraryFile(request, nullptr, error, 0);
  return container ? pAdoptContainer(container, full.c_str(), alreadyAttached, error) : nullptr;
}

// The caller's use of the container passes to this method: each way out either gives it back or
// leaves it in the table. The name serves only for the error text.
CProjectLibrary* CProject::pAdoptContainer(CSharedLibraryContainer* container, const char16_t* name,
                                           bool& alreadyAttached, CXError& error) {
  CLibraryListLock lock(*this);
  if (container->bHasFlag(kContainerRefused)) {
    Containers().ReleaseLibrary(container);
    return nullptr;
  }
  // The same container can arrive under another path, which the text comparison in
  // pOpenProjectLibrary does not notice, so this one goes by address.
  for (const auto& library : m_libraries) {
    if (!library || library->container != container) continue;
    Containers().ReleaseLibrary(container);  // the table holds its use already
    alreadyAttached = library->attached;
    return library.get();
  }
  // A file cut short is damaged even when its directory reads.
  const bool testRun = (m_environment.runFlags & kRunTest) != 0;
  // Checked before the library is added, so a damaged container gets no table entry. In a test run
  // the project's own list is the reference, and a library already declared there can pass its
  // path on to the new record.
  if (!container->bDataWithinFile() ||
      !bReadLibraryListOf(m_declarations, *container, testRun ? &m_declarations : nullptr)) {
    Containers().ReleaseLibrary(container);
    error.SetError(VmModuleInfo(), kErrElementLoad, name);
    return nullptr;
  }
  alreadyAttached = false;
  return pLibraryAt(uint32_t(nAddLibrary(container, &m_ownLink, kLibraryFromFile)));
}

CProjectLibrary* CProject::pOpenAndAttachLibrary(const std::u16string& path, CXError& error) {
  return pAttachLibraryOf([&](bool& attached) { return pOpenProjectLibrary(path, attached, error); }, error);
}

CProjectLibrary* CProject::pOpenAndAttachResourceLibrary(const void* module, const char16_t* type,
                                                         uint32_t identifier, CXError& error) {
  return pAttachLibraryOf(
      [&](bool& attached) -> CProjectLibrary* {
        CSharedLibraryContainer* container =
            Containers().pOpenLibraryResource(nullptr, module, type, identifier, error);
        if (!container) {
          // An error that the opening has already set is kept; otherwise the resource type takes
          // the place of a file name in the message.
          if (!error.bIsError()) error.SetError(VmModuleInfo(), kErrElementLoad, type);
          return nullptr;
        }
        return pAdoptContainer(container, type, attached, error);
      },
      error);
}

// Opens and marks the library under one lock, attaches it after letting that lock go, and takes
// the lock again to clear the mark. A library found attached is answered at once. After a failed
// attach the entry is closed again, as far as code still held allows.
CProjectLibrary* CProject::pAttachLibraryOf(const std::function<CProjectLibrary*(bool&)>& open, CXError& error) {
  CProjectLibrary* library = nullptr;
  {
    CLibraryListLock lock(*this);
    bool attached = false;
    library = open(attached);
    // One being loaded or unloaded elsewhere is not answered meanwhile.
    if (library && library->changing) return bLibraryBusy(*library, error), nullptr;
    if (!library || attached) return library;
    // Set before the lock is let go, so that another thread finding this library is turned away
    // instead of attaching it too.
    library->changing = true;
  }
  const bool attached = bAttachLibrary(*library, error);
  CLibraryListLock lock(*this);
  library->changing = false;
  if (attached) return library;
  for (uint32_t i = 0; i < m_libraries.size(); ++i) {
    if (m_libraries[i].get() != library) continue;
    // The close gets an error of its own, so that the reason for the failed attach is not
    // overwritten.
    CXError ignored;
    if (i == 0) {  // the first library is never closed by index
      m_texts.ForgetLibrary(library->container);
      Containers().ReleaseLibrary(library->container);
      m_libraries[0].reset();
    } else {
      bCloseLibrary(i, ignored);
    }
  }
  return nullptr;
}

// Only names that the class table accepts enter the record, so the record does not claim a class
// whose registration was declined.
void CProject::RegisterLibraryClasses(CProjectLibrary& library, CAttachRecord& record) {
  const std::u16string& qualifier = record.link ? record.link->qualifier : m_ownLink.qualifier;
  library.container->nEnumerateKind(
      [&](const char16_t* name, uint32_t) {
        if (m_classTable.bRegister(name, &library)) record.classes.emplace_back(name);
      },
      qualifier.c_str(), kKindClass, 0);
}

// These classes are registered with a null library, since they come from the description and not
// from a container.
void CProject::RegisterDescriptionClasses(const CProjectDescription& description, CAttachRecord& record) {
  description.ForEachElementOfKind(true, kKindClass, [&](const std::u16string& name, uint32_t) {
    if (m_classTable.bRegister(name, nullptr)) record.classes.push_back(name);
  });
}

CProjectLibrary* CProject::pLibraryOfContainer(const CLibraryContainer* container) const noexcept {
  CLibraryListLock lock(*this);
  for (const auto& library : m_libraries)
    if (library && library->container == container) return library.get();
  return nullptr;
}

// The links' pre-attach steps come first, then the project's own classes, the links' post-attach
// steps and finally the collections. A null library attaches the description instead. The first
// failure ends the run and leaves what is registered so far in place; for a library,
// bAttachLibrary then undoes it.
bool CProject::bRunAttachSteps(CProjectLibrary* library, AttachList& records, CXError& error) {
  CAttachRecord& own = *pFindAttachRecord(records, &m_ownLink, true);
  for (const auto& link : m_loadedLinks)
    if (!(library ? link->bPreAttachLibrary(*library, records, error) : link->bPreAttachDescription(records, error)))
      return false;
  if (library)
    RegisterLibraryClasses(*library, own);
  else if (m_description)
    RegisterDescriptionClasses(*m_description, own);
  for (const auto& link : m_loadedLinks)
    if (!(library ? link->bPostAttachLibrary(*library, records, error) : link->bPostAttachDescription(records, error)))
      return false;
  if (library) {
    std::vector<SCollectionEntry*> requests;
    if (!bLoadLibraryCollections(*library, m_ownLink.qualifier, requests, error)) return false;
    for (SCollectionEntry* entry : requests) own.collections.push_back({entry->source->name, entry});
  } else if (m_description && !bLoadDescriptionCollections(*m_description, own, error)) {
    return false;
  }
  return true;
}

// The project code and the attach steps run under the lock, the collected records after it. The
// library counts as attached only when all of them have succeeded; one already attached answers
// true at once.
bool CProject::bAttachLibrary(CProjectLibrary& library, CXError& error) {
  AttachList records;
  bool projectCodeLoaded = false;
  bool attached = false;
  {
    CLibraryListLock lock(*this);
    if (library.attached) return true;
    // A library whose close was refused for a class in use still has its
    // classes: they go first, so the attach reads them afresh, or the
    // attach is refused as the close was.
    if (!m_classTable.ClassesOf(&library).empty() && !bReleaseDetached(library, error)) return false;
    library.records.Bind(&m_classTable);
    // Noted before the load below can change it, so that UndoAttach can put the old state back.
    projectCodeLoaded = m_projectCodeLoaded;
    attached = bLoadProjectCodeOfLibrary(library, error);
    if (attached) {
      // The attach steps see whether the container keeps its code strings apart.
      const uint32_t saved = m_attachStringWord;
      // The word belongs to the project and not to this attach, so the saved value returns on
      // success and failure alike.
      m_attachStringWord = library.container->bHasFlag(kContainerSeparateStrings) ? 0 : 1;
      attached = bRunAttachSteps(&library, records, error);
      m_attachStringWord = saved;
    }
  }
  attached = attached && bRunAttachRecords(records, error);
  if (attached) {
    CLibraryListLock lock(*this);
    library.attached = true;
    return true;
  }
  UndoAttach(library, projectCodeLoaded);
  return false;
}

void CProject::UndoAttach(CProjectLibrary& library, bool projectCodeLoaded) {
  // The code the attach read goes back, and is read again by the next one.
  std::vector<std::u16string> classes;
  {
    CLibraryListLock lock(*this);
    CXError ignored;
    bFreeLibraryCode(library, ignored);
    m_projectCodeLoaded = projectCodeLoaded;
    // Copied while the table still lists them: the resets below run without the lock and need the
    // names, and RemoveLibrary comes last.
    classes = m_classTable.ClassesOf(&library);
  }
  // The statics its classes set up before the failure end with it, and
  // their descriptions go: none of its classes stays registered, and a
  // later attach reads them afresh.
  IProjectRuntime* runtime = m_environment.runtime;
  if (runtime)
    for (const std::u16string& name : classes) runtime->ResetStaticPart(*this, name);
  CLibraryListLock lock(*this);
  for (const std::u16string& name : classes) m_typeContext.ClassLibrary().Catalog().ForgetClass(name.c_str());
  m_classTable.RemoveLibrary(&library);
}

// The check and the finish hold the lock, the ending code between them runs without it. A refused
// check has changed nothing, and after a failure in the ending code the library still counts as
// attached.
bool CProject::bDetachLibrary(CProjectLibrary& library, CXError& error) {
  {
    CLibraryListLock lock(*this);
    if (!bMayDetach(library, error)) return false;
  }
  if (!bRunEndingCode(library, error)) return false;
  CLibraryListLock lock(*this);
  return bFinishDetach(library, error);
}

bool CProject::bMayDetach(CProjectLibrary& library, CXError& error) {
  // A class in use keeps the library as it is: nothing has ended yet. Nor
  // does code of the library that runs elsewhere.
  if (bLibraryClassInUse(library) || bLibraryCodeInUse(library)) return bLibraryBusy(library, error);
  return true;
}

// Without a runtime no class counts as in use.
bool CProject::bLibraryClassInUse(CProjectLibrary& library) {
  CLibraryListLock lock(*this);
  IProjectRuntime* runtime = m_environment.runtime;
  for (const std::u16string& name : m_classTable.ClassesOf(&library))
    if (runtime && runtime->bClassInUse(*this, name)) return true;
  return false;
}

bool CProject::bRunEndingCode(CProjectLibrary& library, CXError& error) {
  // The library's code instances run their ending code and its classes'
  // statics end (while their code is there).
  if (!bEndCollections(&library, error)) return false;
  std::vector<std::u16string> classes;
  {
    CLibraryListLock lock(*this);
    // Copied under the lock so that the runtime can be called without it.
    classes = m_classTable.ClassesOf(&library);
  }
  // The answers are dropped and no error is passed, so one class that fails to end does not hold
  // up the others.
  if (IProjectRuntime* runtime = m_environment.runtime)
    for (const std::u16string& name : classes) runtime->bEndStatic(*this, name, nullptr);
  return true;
}

bool CProject::bFinishDetach(CProjectLibrary& library, CXError& error) {
  m_collectionInstances.Destroy(&library);
  std::erase_if(m_collections, [&](const auto& entry) { return entry->library == &library; });
  // Ended, the library is detached even when its ending code made an
  // instance of one of its classes or took up some of its code: what is
  // held stays with the library until it is let go.
  library.attached = false;
  // False here does not mean still attached: the flag is already down, and a later bCloseLibrary
  // goes straight to bReleaseDetached.
  return bReleaseDetached(library, error);
}

// Can be called again until nothing is held. A class in use stops it before anything changes; code
// in use stops it only after the classes have gone, and the next call then has just the code left
// to free.
bool CProject::bReleaseDetached(CProjectLibrary& library, CXError& error) {
  CLibraryListLock lock(*this);
  // A class in use keeps its description and the library's code.
  if (bLibraryClassInUse(library)) return bLibraryBusy(library, error);
  // The classes go with their descriptions: a library opened again reads
  // its classes afresh.
  for (const std::u16string& name : m_classTable.ClassesOf(&library))
    m_typeContext.ClassLibrary().Catalog().ForgetClass(name.c_str());
  // Has to follow the loop, which still needs ClassesOf to list the classes.
  m_classTable.RemoveLibrary(&library);
  return bFreeLibraryCode(library, error);
}

// Goes on after a refusal so that as much code as possible is freed. With three loaded elements
// and one of them held, two leave the map, the third only loses its names, and the answer is
// false.
bool CProject::bFreeLibraryCode(CProjectLibrary& library, CXError& error) {
  CLibraryListLock lock(*this);
  bool freed = true;
  CLibraryContainer& container = *library.container;
  for (uint32_t i = 0; i < container.nElementCount(); ++i) {
    auto found = m_elementCode.find(container.pElementAt(i));
    if (found == m_elementCode.end()) continue;
    const uint32_t slot = found->second->nBufferSlot;
    if (m_codeStore.bFreeBuffer(slot)) {
      m_elementCode.erase(found);
      continue;
    }
    m_codeStore.WithdrawNamesOfBuffer(slot);
    freed = false;
  }
  if (!freed) error.SetError(VmModuleInfo(), kErrLibraryInUse, container.Path().c_str());
  return freed;
}

// Changes nothing, unlike bFreeLibraryCode, so bMayDetach can ask before anything has ended.
// Elements without loaded code are passed over.
bool CProject::bLibraryCodeInUse(CProjectLibrary& library) const {
  CLibraryListLock lock(*this);
  CLibraryContainer& container = *library.container;
  for (uint32_t i = 0; i < container.nElementCount(); ++i) {
    auto found = m_elementCode.find(container.pElementAt(i));
    if (found != m_elementCode.end() && m_codeStore.bBufferInUse(found->second->nBufferSlot)) return true;
  }
  return false;
}

bool CProject::bCloseLibrary(uint32_t index, CXError& error) {
  CProjectLibrary* library = nullptr;
  {
    CLibraryListLock lock(*this);
    // Index 0, an index out of range and an emptied slot all count as closed already and answer
    // true.
    library = index >= 1 ? pLibraryAt(index) : nullptr;
    if (!library) return true;
    if (library->changing) return bLibraryBusy(*library, error);
    library->changing = true;
  }
  // A library whose code is still held stays open until it is let go.
  const bool freed = library->attached ? bDetachLibrary(*library, error) : bReleaseDetached(*library, error);
  CLibraryListLock lock(*this);
  library->changing = false;
  if (!freed) return false;
  // The texts are forgotten while the container is still held. The slot is emptied and not erased,
  // because erasing it would shift the indexes of the libraries behind it.
  m_texts.ForgetLibrary(library->container);
  Containers().ReleaseLibrary(library->container);
  m_libraries[index].reset();
  return true;
}

void CProject::TakeFolderOf(const std::u16string& path) {
  if (!m_folder.empty()) return;
  char16_t folder[kPathBuffer] = {};
  char16_t file[kPathBuffer] = {};
  SplitFolderAndFile(path.c_str(), folder, file);
  m_folder = folder;
  while (!m_folder.empty() && m_folder.back() == u'\\') m_folder.pop_back();
}

bool CProject::bLoadFromFile(const std::u16string& path, uint32_t language, CXError& error) {
  // Has to come first, since the opening below looks for relative paths in this folder.
  TakeFolderOf(path);
  bool attached = false;
  CProjectLibrary* library = pOpenProjectLibrary(path, attached, error);
  return library && bLoadProjectFromLibrary(*library, language, error) && bLoadDeclaredComponents(error);
}

bool CProject::bStartProject(CXError& error) {
  if (m_started) return true;
  // Set before the steps run, so a call made from within them returns at once. The steps run once,
  // whatever their outcome.
  m_started = true;
  if (!bRunStartSteps(error)) return false;
  return !m_observer || m_observer->bProjectStarted(*this, error);
}

// Without a runtime there is nothing to run, which counts as success; the neighbouring start steps
// keep the same rule.
bool CProject::bRunLibraryInitCode(CXError& error) {
  IProjectRuntime* runtime = m_environment.runtime;
  return !runtime || runtime->bRunLibraryInitCode(*this, error);
}

bool CProject::bStartExecutionContext(CXError& error) {
  IProjectRuntime* runtime = m_environment.runtime;
  return !runtime ||
         (runtime->bStartExecutionContext(*this, kProjectStartValue, error) && runtime->bRunPending(*this, 2, error));
}

// The first class that fails ends the loop; those before it stay initialised.
bool CProject::bInitialiseClasses(CXError& error) {
  IProjectRuntime* runtime = m_environment.runtime;
  for (const std::u16string& name : m_classTable.Names())
    if (runtime && !runtime->bInitialiseClass(*this, name, error)) return false;
  return true;
}

// Goes from the last loaded link to the first. The test before the decrement keeps the unsigned
// index from wrapping: three links give 2, 1, 0.
bool CProject::bRunLinksStartStep(uint32_t step, CXError& error) {
  for (size_t i = m_loadedLinks.size(); i-- > 0;)
    if (!m_loadedLinks[i]->bRunStartStep(step, error)) return false;
  return true;
}

bool CProject::bRunStartSteps(CXError& error) {
  IProjectRuntime* runtime = m_environment.runtime;
  if (!runtime) return true;
  if (!runtime->bRunProjectEvent(*this, kProjectStartEvent, error)) return false;
  runtime->nResetContext(*this, 1);
  // The order matters and is not numeric: link step 1 comes before the classes are initialised,
  // then follow steps 2, 4 and 3. The first failure skips the rest.
  return bRunLibraryInitCode(error) && bRunLinksStartStep(1, error) && bInitialiseClasses(error) &&
         bRunLinksStartStep(2, error) && bRunLinksStartStep(4, error) && bRunLinksStartStep(3, error);
}

// Takes over the caller's reference without adding one. With a place out of range nothing is
// stored or released, so the object stays with the caller.
void CProject::SetCachedObject(uint32_t place, ICachedObject* object) noexcept {
  if (place >= m_cachedObjects.size()) return;
  // The new object is in place before the old one is released, so code run by that release does
  // not find the old one here.
  if (ICachedObject* old = std::exchange(m_cachedObjects[place], object)) old->Release();
}

// The flag only keeps a nested call out; it is cleared at the end, so a later call runs the pass
// again. Component projects end after this one's own classes, the last loaded first.
void CProject::EndProject() {
  if (m_ending) return;
  m_ending = true;
  ClosingPass();
  bCloseCodeModules(nullptr);
  for (size_t i = m_loadedLinks.size(); i-- > 0;)
    if (CProject* component = m_loadedLinks[i]->ownedProject.get()) component->EndProject();
  m_ending = false;
}

void CProject::ClosingPass() {
  for (ICachedObject*& object : m_cachedObjects)
    if (ICachedObject* old = std::exchange(object, nullptr)) old->Release();
  CXError ignored;
  bEndCollections(nullptr, ignored);
}

bool CProject::bCloseCodeModules(CXError* error) {
  bool closed = true;
  // Every class ends, so that nothing stays held; the first failure is told.
  if (IProjectRuntime* runtime = m_environment.runtime)
    for (const std::u16string& name : m_classTable.Names())
      closed = runtime->bEndStatic(*this, name, closed ? error : nullptr) && closed;
  // Emptied even after a failure, so a second call finds no class to end again.
  m_classTable.Clear();
  return closed;
}

void CProject::ReleaseProject() {
  if (m_released) return;
  m_released = true;
  // The observer hears of the release while links and classes are still there. Its pointer is
  // cleared before the call, so nothing the observer does can notify it twice.
  if (IProjectObserver* observer = std::exchange(m_observer, nullptr)) observer->ProjectReleased(*this);
  for (size_t i = m_loadedLinks.size(); i-- > 0;) {
    // Each link is told and destroyed before the one loaded ahead of it, so a link can still rely
    // on earlier ones while it ends.
    m_loadedLinks[i]->EndNotice();
    m_loadedLinks[i].reset();
  }
  m_loadedLinks.clear();
  // These are plain pointers, some to links destroyed just above, so they must not be followed
  // before this clears them.
  m_knownLinks.clear();
  m_declarations.clear();
  m_collections.clear();
  m_languageParts.clear();
  m_classTable.Clear();
}

// Goes over the cached objects again, for those set after the closing pass or when EndProject did
// not run.
void CProject::ReleaseBase() {
  for (ICachedObject*& object : m_cachedObjects)
    if (ICachedObject* old = std::exchange(object, nullptr)) old->Release();
  m_collectionInstances.Destroy(nullptr);
  CLibraryListLock lock(*this);
  m_fileCache.clear();
  // The map is keyed by elements of the containers, so it is emptied before those containers are
  // released below.
  m_elementCode.clear();
  m_codeSources.clear();
  m_mainSource.reset();
  m_description = nullptr;
  for (auto& library : m_libraries)
    if (library) Containers().ReleaseLibrary(library->container);
  m_libraries.clear();
  // The environment's list holds plain pointers and outlives this project, so the entry has to go
  // with it.
  if (m_testRun) std::erase(m_environment.testRunComponentProjects, this);
}
