/*
 * Presents a project and its loaded components as a tree of index entries, each backed by a module
 * that turns the entry's calls into calls on a project. RefreshSubEntries builds the level below a
 * module and recurses into components that own a project. The tree is a snapshot: it follows later
 * loads only when refreshed again. The module methods catch exceptions from the project and answer
 * with a failure value, since they are noexcept.
 */
#include "vm/startup/run/RunProjectIndex.h"

#include "common/binarystream/SizedBlock.h"
#include "common/errors/CXError.h"
#include "vm/code/containers/SharedLibraryContainer.h"
#include "vm/code/project/ElementRequest.h"
#include "vm/code/project/Project.h"
#include "vm/startup/requests/QualifiedElementSearch.h"
#include "vm/variables/serialization/ObjectIdentity.h"

namespace {

// The path of the library's container (empty without one).
std::u16string ContainerPath(const CProjectLibrary* library) {
  return library && library->container ? library->container->Path() : std::u16string();
}

std::u16string FirstLibraryPath(CProject& project) {
  CLibraryListLock lock(project);
  // Libraries without a container are passed over, so the path may come from a later one.
  for (const auto& library : project.Libraries())
    if (library && library->container) return library->container->Path();
  return {};
}

// Steps called without an error object report into one of their own.
CXError& ErrorOf(CXError* pError, CXError& own) noexcept { return pError ? *pError : own; }

}  // namespace

// The project is held by reference and must outlive the module. No sub-entry exists until
// RefreshSubEntries runs.
CProjectModule::CProjectModule(CProject& project, OwnContents ownContents)
    : m_project(project), m_ownContents(std::move(ownContents)) {}

CProjectModule::~CProjectModule() = default;

void CProjectModule::RefreshSubEntries() {
  // Components load on any language thread.
  CLibraryListLock lock(m_project);
  // This destroys the earlier entries, so a pointer obtained from pSubEntry must not be kept
  // across a refresh.
  m_subEntries.clear();
  for (const auto& link : m_project.LoadedLinks()) {
    if (!link || link->kind == kLinkOwnProject) continue;
    // A component with a project of its own is that project's module;
    // the others' module is the project that loaded them.
    CProject* owned = link->ownedProject.get();
    CProject& project = owned ? *owned : m_project;
    SSubEntry sub;
    // The entry keeps a raw pointer to its module; holding the module on the heap keeps that
    // address valid when the vector grows or the pair is moved.
    sub.module = std::make_unique<CProjectModule>(project, [&project](CBinaryStream& stream) {
      project.WriteMemberState(stream);
      return true;
    });
    // Only an owned project is descended into. A module over m_project itself would list the same
    // links again and recurse without end.
    if (owned) sub.module->RefreshSubEntries();
    sub.entry = std::make_unique<CProjectIndexEntry>(int32_t(link->kind), link->name, ContainerPath(link->library),
                                                     sub.module.get());
    if (link->kind == kLinkExternalProject) {
      const uint32_t noDate[4] = {0, 0, 0, 0};
      sub.entry->SetComponentDetails(link->qualifier, noDate);
    }
    m_subEntries.push_back(std::move(sub));
  }
}

bool CProjectModule::bMarkedWithCode() noexcept { return m_project.MainCodeSource() != nullptr; }

std::u16string CProjectModule::EventCode(uint32_t) noexcept { return {}; }

bool CProjectModule::bStartCode(bool, uint32_t, int32_t, CXError* pError) noexcept {
  // With a null pError the details go into this local and are lost on return; the caller then has
  // only the false.
  CXError own;
  try {
    return m_project.bStartExecutionContext(ErrorOf(pError, own));
  } catch (...) {
    return false;
  }
}

bool CProjectModule::bEntryStep(int32_t, CXError*) noexcept { return true; }

bool CProjectModule::bRunRequest(SEntryRequest&, CXError*) noexcept { return false; }

uint64_t CProjectModule::nIdentity() noexcept { return nObjectIdentity(&m_project); }

bool CProjectModule::WriteOwnRecord(CBinaryStream& stream) noexcept {
  try {
    return WriteSubEntries(stream) && m_ownContents(stream);
  } catch (...) {
    return false;
  }
}

bool CProjectModule::WriteSubEntries(CBinaryStream& stream) {
  // With two sub-entries the outer block holds an empty block, kind, block, kind, block, then a 0
  // where a third kind would stand.
  return bWriteSizedBlock(stream, [&] {
    if (!bWriteSizedBlock(stream, [] { return true; })) return false;
    for (const SSubEntry& sub : m_subEntries) {
      const bool written = stream.WriteInt32(uint32_t(sub.entry->nKind())) && bWriteSizedBlock(stream, [&] {
        return stream.WriteInt64(nObjectIdentity(sub.entry.get())) && sub.entry->WriteDumpRecord(stream);
      });
      if (!written) return false;
    }
    return stream.WriteInt32(0);
  });
}

bool CProjectModule::bFirstStartStep(CXError* pError) noexcept {
  CXError own;
  try {
    return m_project.bStartProject(ErrorOf(pError, own));
  } catch (...) {
    return false;
  }
}

bool CProjectModule::bClosingPass(CXError*) noexcept {
  try {
    m_project.ClosingPass();
    return true;
  } catch (...) {
    return false;
  }
}

bool CProjectModule::bCloseCodeModules(CXError* pError) noexcept {
  try {
    // Unlike the start steps, this passes pError on unchanged, null included.
    return m_project.bCloseCodeModules(pError);
  } catch (...) {
    return false;
  }
}

// False comes only from an exception, and pError is left untouched.
bool CProjectModule::bEndStep(CXError*) noexcept {
  try {
    m_project.EndProject();
    return true;
  } catch (...) {
    return false;
  }
}

CProjectIndexEntry* CProjectModule::pSubEntry(size_t nIndex) noexcept {
  return nIndex < m_subEntries.size() ? m_subEntries[nIndex].entry.get() : nullptr;
}

ICachedObject* CProjectModule::pObject(uint32_t nNumber) noexcept { return m_project.pCachedObject(nNumber); }

int32_t CProjectModule::nLoadElement(CElementRequest& request, CXError* pError) noexcept {
  CXError own;
  try {
    return m_project.nLoadProjectElement(request, nullptr, ErrorOf(pError, own));
  } catch (...) {
    return kLookupFailed;
  }
}

int32_t CProjectModule::nSearchElement(CElementRequest& request, CXError* pError) noexcept {
  CXError own;
  try {
    return nSearchQualifiedElement(m_project, request, ErrorOf(pError, own));
  } catch (...) {
    return kLookupFailed;
  }
}

// The module is declared before the entry, so it is built before the entry receives its address
// and destroyed after it. Name and path are read once here; a refresh renews only the sub-entries.
SRunProjectIndex::SRunProjectIndex(CProject& project, CProjectModule::OwnContents ownContents)
    : module(project, std::move(ownContents)),
      entry(kEntryProject, project.DescribedName(), FirstLibraryPath(project), &module) {}
