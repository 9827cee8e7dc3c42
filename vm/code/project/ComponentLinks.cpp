// The operations of a project's component links: the attach steps, the
// start steps, the end notice and the state they write into the project's
// state image.
#include "common/binarystream/BinaryStream.h"
#include "vm/code/containers/SharedLibraryContainer.h"
#include "vm/code/project/Project.h"

bool CProjectComponentLink::bInternal() const noexcept {
  return kind == kLinkInternalProject || kind == kLinkInternalLibrary || kind == kLinkInternalOwnLibrary;
}

bool CProjectComponentLink::bPrepare(CXError&) const { return kind != kLinkInternalProject || project; }

CProjectLibrary* CProjectComponentLink::pAttachTarget(CProjectLibrary& library) const {
  if (!bInternal() || loaded || !project) return nullptr;
  CProjectLibrary* own = project->pLibraryOfContainer(library.container);
  // A component project attaches its own library of the container once.
  if (!own || (kind == kLinkInternalProject && own->attached)) return nullptr;
  return own;
}

bool CProjectComponentLink::bPreAttachLibrary(CProjectLibrary& library, AttachList& records, CXError&) {
  if (CProjectLibrary* own = pAttachTarget(library))
    project->RegisterLibraryClasses(*own, *pFindAttachRecord(records, this, true));
  return true;
}

bool CProjectComponentLink::bPostAttachLibrary(CProjectLibrary& library, AttachList& records, CXError& error) {
  CProjectLibrary* own = pAttachTarget(library);
  if (!own) return true;
  std::vector<SCollectionEntry*> requests;
  if (!project->bLoadLibraryCollections(*own, qualifier, requests, error)) return false;
  CAttachRecord& record = *pFindAttachRecord(records, this, true);
  for (SCollectionEntry* entry : requests) record.collections.push_back({entry->source->name, entry});
  if (kind == kLinkInternalProject) own->attached = true;
  return true;
}

bool CProjectComponentLink::bPreAttachDescription(AttachList& records, CXError&) {
  if (!bInternal() || kind == kLinkInternalLibrary || loaded || !project || !description) return true;
  project->RegisterDescriptionClasses(*description, *pFindAttachRecord(records, this, true));
  return true;
}

bool CProjectComponentLink::bPostAttachDescription(AttachList& records, CXError& error) {
  if (!bInternal() || kind == kLinkInternalLibrary || loaded || !project || !description) return true;
  return project->bLoadDescriptionCollections(*description, *pFindAttachRecord(records, this, true), error);
}

bool CProjectComponentLink::bRunStartStep(uint32_t step, CXError& error) {
  // Only an internal component with a project of its own has start steps.
  if (kind != kLinkInternalProject || !ownedProject) return true;
  CProject& component = *ownedProject;
  if (step == 1) return component.bRunLibraryInitCode(error);
  if (step == 2) return component.bInitialiseClasses(error);
  return component.bRunLinksStartStep(step, error);
}

void CProjectComponentLink::EndNotice() noexcept {
  if (kind != kLinkInternalProject || !ownedProject) return;
  ownedProject.reset();
  project = nullptr;
}

int32_t CProjectComponentLink::nSaveState(CBinaryStream& stream, CXError& error) {
  stream.WriteStringRecord(name);
  stream.WriteStringRecord(qualifier);
  if (kind != kLinkInternalProject || !ownedProject) return 0;
  return ownedProject->nSaveState(stream, error);
}
