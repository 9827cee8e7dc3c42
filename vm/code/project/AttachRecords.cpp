#include "vm/code/project/AttachRecords.h"

#include "vm/code/project/Project.h"
#include "vm/code/project/ProjectRuntime.h"

CAttachRecord* pFindAttachRecord(AttachList& list, CProjectComponentLink* link, bool create) {
  for (const auto& record : list)
    if (record->link == link) return record.get();
  if (!create) return nullptr;
  list.push_back(std::make_unique<CAttachRecord>());
  list.back()->link = link;
  return list.back().get();
}

bool bRunAttachRecords(AttachList& list, CXError& error) {
  for (const auto& record : list) {
    CProject* project = record->link ? record->link->project : nullptr;
    IProjectRuntime* runtime = project ? project->Environment().runtime : nullptr;
    if (!runtime) continue;
    for (const std::u16string& name : record->classes) runtime->ResetStaticPart(*project, name);
    for (const std::u16string& name : record->classes)
      if (!runtime->bCreateStaticPart(*project, name, error)) return false;
  }
  for (const auto& record : list) {
    CProject* project = record->link ? record->link->project : nullptr;
    if (!project) continue;
    for (const SCollectionRequest& request : record->collections)
      if (request.entry && !project->bInstantiateCollection(*request.entry, error)) return false;
  }
  return true;
}
