#include "vm/startup/requests/QualifiedElementSearch.h"

#include <string>

#include "vm/code/containers/SharedLibraryContainer.h"
#include "vm/code/project/ElementRequest.h"
#include "vm/code/project/Project.h"
#include "vm/code/project/ProjectTexts.h"

namespace {

// Where a qualified name points: the project that searches and the one
// library it searches.
struct SSearchPlace {
  CProject* project = nullptr;
  CProjectComponentLink* link = nullptr;
  CProjectLibrary* library = nullptr;
};

CProjectLibrary* pProjectLibraryNamed(CProject& project, const std::u16string& name) {
  CLibraryContainer* container = project.Texts().pLibraryNamed(name);
  if (!container) return nullptr;
  CLibraryListLock lock(project);
  for (const auto& library : project.Libraries())
    if (library && library->container == container) return library.get();
  return nullptr;
}

// The library of that name, else the component of that name with its own
// library; no project when the name names neither.
SSearchPlace PlaceNamed(CProject& project, const std::u16string& name) {
  if (CProjectLibrary* library = pProjectLibraryNamed(project, name)) return {&project, &project.OwnLink(), library};
  CProjectComponentLink* link = project.pFindComponentLink(name);
  if (!link || !link->project) return {};
  return {link->project, &link->project->OwnLink(), link->library};
}

// The search of the whole name in the project; a name it does not find is
// searched again in its sub-projects (depth first), the first that finds
// it or fails answering.
int32_t nSearchWholeName(CProject& project, CElementRequest& request, CXError& error) {
  const CElementRequest asked = request;
  int32_t answer = project.nLoadProjectElement(request, &project.OwnLink(), error);
  if (answer != kLookupNotHere) return answer;
  project.ForEachComponentProject(
      [&](CProject& subProject) {
        if (answer != kLookupNotHere) return;
        CElementRequest inSubProject = asked;
        answer = subProject.nLoadProjectElement(inSubProject, &subProject.OwnLink(), error);
        if (answer != kLookupNotHere) request = std::move(inSubProject);
      },
      false);
  return answer;
}

}  // namespace

int32_t nSearchQualifiedElement(CProject& project, CElementRequest& request, CXError& error) {
  const std::u16string& name = request.logicalName;
  const size_t dot = name.rfind(u'.');
  if (dot == std::u16string::npos || dot == 0 || dot + 1 == name.size())
    return nSearchWholeName(project, request, error);
  const SSearchPlace place = PlaceNamed(project, name.substr(0, dot));
  if (!place.project) return nSearchWholeName(project, request, error);
  CElementRequest inPlace = request;
  inPlace.logicalName = name.substr(dot + 1);
  inPlace.restriction = place.library;
  const int32_t answer = place.project->nLoadProjectElement(inPlace, place.link, error);
  // What the search found goes back to the request; its names stay.
  inPlace.logicalName = request.logicalName;
  inPlace.restriction = request.restriction;
  request = std::move(inPlace);
  return answer;
}
