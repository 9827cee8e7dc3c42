// Declarations of external components that do not come from a library's
// list: those of a project description and those the launcher hands over.
#include "vm/code/project/Project.h"

void CProject::AddDeclarationsFromDescription(const CProjectDescription& description) {
  for (const SExternalComponentEntry& entry : description.ExternalComponents()) {
    if (!entry.used || pFindComponentDeclaration(entry.name)) continue;
    auto record = std::make_unique<LibraryRecord>();
    record->name = entry.name;
    ParseIdentity(entry.identityText, record->identity);
    record->path = entry.libraryPath;
    record->number = entry.onDemand;
    record->thirdText = entry.declaredVersion;
    m_declarations.push_back(std::move(record));
  }
}

void CProject::DeclareComponent(const SComponentDeclarationText& component) {
  auto record = std::make_unique<LibraryRecord>();
  record->name = component.name;
  record->secondText = component.alternatePath;
  record->path = component.libraryPath;
  record->thirdText = component.declaredVersion;
  record->number = component.onDemand;
  record->flags = component.flags;
  m_declarations.push_back(std::move(record));
}
