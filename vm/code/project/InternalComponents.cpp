// Internal components: components compiled into the application and
// described in its project description. A component delivered in a library
// of its own gets a link of kind 202 (component flag set) or 203 bound to
// this project; any other gets a link of kind 201 and a project of its own
// that shares the enclosing project's library, reaches its own (qualified)
// elements there and asks the enclosing project for the rest.
#include <algorithm>

#include "vm/code/containers/SharedLibraryContainer.h"
#include "vm/code/project/AttachRecords.h"
#include "vm/code/project/Project.h"

bool CProject::bMakeInternalComponents(CProjectDescription& description, CProjectLibrary* library, CXError& error) {
  for (SExternalComponentEntry& entry : description.ExternalComponents())
    for (std::u16string* path : {&entry.libraryPath, &entry.alternatePath, &entry.sourcePath})
      *path = description.TranslatePath(*path);
  std::vector<CProjectComponentLink*> made;
  for (const auto& component : description.Components()) {
    bool known = false;
    for (const auto& loaded : m_loadedLinks) known |= bSameText(loaded->name.c_str(), component->Name().c_str());
    if (known) continue;
    auto link = std::make_unique<CProjectComponentLink>();
    link->name = component->Name();
    link->qualifier = component->Name();
    link->description = component.get();
    if (!component->OwnLibrary().empty()) {
      link->kind = component->nComponentFlag() != 0 ? kLinkInternalLibrary : kLinkInternalOwnLibrary;
      link->library = library;
      link->project = this;
      made.push_back(link.get());
      m_knownLinks.push_back(link.get());
      m_loadedLinks.push_back(std::move(link));
      continue;
    }
    link->kind = kLinkInternalProject;
    link->ownedProject = std::make_unique<CProject>(m_environment, this);
    CProject& inner = *link->ownedProject;
    link->project = &inner;
    inner.m_internal = true;
    inner.m_name = component->Name();
    inner.m_ownLink.name = component->Name();
    inner.m_ownLink.qualifier = component->Name();
    inner.m_folder = m_folder;
    inner.m_alternateFolder = m_alternateFolder;
    inner.m_description = component.get();
    inner.m_projectCodeLoaded = true;  // the project code is the enclosing project's
    CopyLibraryList(inner.m_declarations, m_declarations);
    if (library) {
      SOpenRequest request;
      request.path = library->container->Path().c_str();
      CSharedLibraryContainer* shared = Containers().pOpenLibraryFile(request, nullptr, error, 0);
      if (!shared) return false;
      const int32_t index = inner.nAddLibrary(shared, &inner.m_ownLink, library->flags);
      inner.m_libraries[index]->attached = library->attached;
    }
    made.push_back(link.get());
    m_knownLinks.push_back(link.get());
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

bool CProject::bAttachInternalComponents(CProjectLibrary& library, AttachList& records, CXError& error) {
  for (const auto& link : m_loadedLinks) {
    if (link->kind != kLinkInternalProject || link->loaded || !link->project) continue;
    CProject& inner = *link->project;
    CProjectLibrary* own = nullptr;
    for (const auto& candidate : inner.m_libraries)
      if (candidate && candidate->container == library.container) own = candidate.get();
    if (!own || own->attached) continue;
    CAttachRecord& record = *pFindAttachRecord(records, &inner.m_ownLink, true);
    inner.RegisterLibraryClasses(*own, record);
    std::vector<SCollectionEntry*> requests;
    if (!inner.bLoadLibraryCollections(*own, requests, error)) return false;
    for (SCollectionEntry* entry : requests) record.collections.push_back({entry->source->name, entry});
    own->attached = true;
  }
  return true;
}
