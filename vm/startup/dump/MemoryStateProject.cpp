/*
 * Visits a project and, breadth first, the projects its loaded links own, recording an object for
 * each one and then for the elements of its libraries. A growing list serves as the queue, so
 * component projects of any depth are reached without recursion. Running out of memory ends the
 * visit and is noted in the report's error.
 */
#include "vm/startup/dump/MemoryStateProject.h"

#include <vector>

#include "vm/code/containers/SharedLibraryContainer.h"
#include "vm/code/project/Project.h"
#include "vm/code/project/ProjectDescription.h"
#include "vm/startup/dump/MemoryReport.h"
#include "vm/types/values/OperatorErrors.h"

namespace {

// A project's object has no kind of element.
constexpr uint32_t kProjectObjectKind = 0;

uintptr_t nAddress(const void* object) noexcept { return reinterpret_cast<uintptr_t>(object); }

void RecordLibraryElements(CMemoryReport& report, CLibraryContainer& container) noexcept {
  for (uint32_t i = 0; i < container.nElementCount(); ++i) {
    const CLibraryElement* element = container.pElementAt(i);
    if (!element) continue;
    report.RecordObject(nAddress(element), container.nElementKind(element), kElementObjectCategory,
                        kElementObjectTag, container.pszElementName(element));
  }
}

void RecordProject(CMemoryReport& report, CProject& project) noexcept {
  report.RecordObject(nAddress(&project), kProjectObjectKind, kProjectObjectCategory, kProjectObjectTag,
                      project.DescribedName().c_str());
  // Held until the function returns, so the list of libraries stays locked during the whole loop.
  CLibraryListLock lock(project);
  for (const auto& library : project.Libraries())
    if (library && library->container) RecordLibraryElements(report, *library->container);
}

}  // namespace

void RecordProjectObjects(CMemoryReport& report, CProject* project) noexcept {
  if (!project) return;
  // The projects to visit: the project, then its components' own projects.
  std::vector<CProject*> pending;
  try {
    pending.push_back(project);
    // Goes by index and copies the pointer out, since push_back below may move the list's storage.
    for (size_t i = 0; i < pending.size(); ++i) {
      CProject* next = pending[i];
      RecordProject(report, *next);
      for (const auto& link : next->LoadedLinks())
        if (link && link->ownedProject) pending.push_back(link->ownedProject.get());
    }
  } catch (...) {
    // What was recorded before stays in the report; the error tells the caller that it is
    // incomplete.
    SetVmErrorNumber(&report.Error(), kErrNoMemory);
  }
}
