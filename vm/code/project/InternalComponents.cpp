// Internal components: components compiled into the application and
// described in its project description. A component delivered in a library
// of its own gets a link of kind 202 (component flag set) or 203 bound to
// this project; any other gets a link of kind 201 and a project of its own
// that shares the enclosing project's library, reaches its own (qualified)
// elements there and asks the enclosing project for the rest.
#include <algorithm>

#include "vm/code/containers/SharedLibraryContainer.h"
#include "vm/code/project/Project.h"

namespace {

std::unique_ptr<CProjectComponentLink> NewLink(const CProjectDescription& component, uint32_t kind) {
  auto link = std::make_unique<CProjectComponentLink>();
  link->kind = kind;
  link->name = component.Name();
  link->qualifier = component.Name();
  link->description = const_cast<CProjectDescription*>(&component);
  return link;
}

}  // namespace

bool CProject::bMakeInternalComponents(CProjectDescription& description, CProjectLibrary* library, CXError& error) {
  for (SExternalComponentEntry& entry : description.ExternalComponents())
    for (std::u16string* path : {&entry.libraryPath, &entry.alternatePath, &entry.sourcePath})
      *path = description.TranslatePath(*path);
  if (m_environment.runFlags & kRunTest)
    AddDeclarationsFromDescription(m_environment.vmDescription ? *m_environment.vmDescription : description);
  std::vector<CProjectComponentLink*> made;
  for (const auto& component : description.Components()) {
    bool known = false;
    for (const auto& loaded : m_loadedLinks) known |= bSameText(loaded->name.c_str(), component->Name().c_str());
    if (known || !component->nComponentInUse()) continue;
    std::unique_ptr<CProjectComponentLink> link;
    if (!component->OwnLibrary().empty()) {
      link = NewLink(*component, component->nComponentWord() != 0 ? kLinkInternalLibrary : kLinkInternalOwnLibrary);
      link->project = this;
    } else {
      link = NewLink(*component, kLinkInternalProject);
      if (!bMakeInternalComponentProject(*link, *component, library, error)) return false;
    }
    link->library = library;
    made.push_back(link.get());
    m_knownLinks.push_back(link.get());
    CLibraryListLock lock(*this);  // the dump and the end read them from other threads
    m_loadedLinks.push_back(std::move(link));
  }
  // Every link known before and every new link learn each other.
  auto isNew = [&](CProjectComponentLink* link) { return std::find(made.begin(), made.end(), link) != made.end(); };
  for (CProjectComponentLink* learner : m_knownLinks) {
    CProject* project = learner->project;
    if (!project || project == this) continue;
    for (CProjectComponentLink* link : m_knownLinks) {
      if (link == learner || (!isNew(link) && !isNew(learner))) continue;
      auto& known = project->m_knownLinks;
      if (std::find(known.begin(), known.end(), link) == known.end()) known.push_back(link);
    }
  }
  return true;
}

bool CProject::bMakeInternalComponentProject(CProjectComponentLink& link, CProjectDescription& component,
                                             CProjectLibrary* library, CXError& error) {
  link.ownedProject = std::make_unique<CProject>(m_environment, this);
  CProject& inner = *link.ownedProject;
  link.project = &inner;
  inner.m_internal = true;
  inner.m_name = component.Name();
  inner.m_ownLink.name = component.Name();
  inner.m_ownLink.qualifier = component.Name();
  inner.m_folder = m_folder;
  inner.m_alternateFolder = m_alternateFolder;
  inner.m_description = &component;
  inner.m_projectCodeLoaded = true;  // the project code is the enclosing project's
  CopyLibraryList(inner.m_declarations, m_declarations);
  if (library) {
    // Its own library record on the same container; its main code takes the
    // type records of that library.
    SOpenRequest request;
    request.path = library->container->Path().c_str();
    CSharedLibraryContainer* shared = Containers().pOpenLibraryFile(request, nullptr, error, 0);
    if (!shared) return false;
    CProjectLibrary& own = *inner.pLibraryAt(uint32_t(inner.nAddLibrary(shared, &inner.m_ownLink, library->flags)));
    own.attached = library->attached;
    inner.m_mainSource->pRecords = &own.records;
    return true;
  }
  // Without a library: a copy of this project's records bound to the
  // component's classes, and the test run's information of this project.
  if (!inner.m_recordTable.bBound()) {
    inner.m_recordTable.CopyStoredForm(m_recordTable);
    inner.m_recordTable.Bind(&inner.m_classTable);
  }
  inner.m_mainSource->pRecords = &inner.m_recordTable;
  inner.m_testRun = m_testRun;
  if (m_testRun && m_environment.keepsTestRunComponents) m_environment.testRunComponentProjects.push_back(&inner);
  return true;
}
