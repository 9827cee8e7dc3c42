// Per-library helpers of the element lookup: the calling thread's preferred
// library list, the special elements of the libraries, the nested
// containers and the element walk over every library.
#include <algorithm>

#include "vm/code/containers/ContainerFormat.h"
#include "vm/code/containers/ElementWalk.h"
#include "vm/code/containers/SharedLibraryContainer.h"
#include "vm/code/project/ElementEnumerator.h"
#include "vm/code/project/ElementKinds.h"
#include "vm/code/project/Project.h"

namespace {

// One list per thread, so a preference set for a lookup does not reach lookups on other threads.
thread_local std::vector<uint32_t> t_preferredLibraries;

}  // namespace

void SetPreferredLibraries(std::vector<uint32_t> indexes) { t_preferredLibraries = std::move(indexes); }

const std::vector<uint32_t>& PreferredLibraries() noexcept { return t_preferredLibraries; }

// A kind outside kSpecialKinds leaves the list untouched. The places hold plain pointers and the
// lock ends on return, so they are good only while their library stays open.
void CProject::CollectSpecialElements(uint32_t kind, std::vector<SLibraryPlace>& list) const {
  if (std::find(std::begin(kvl::kSpecialKinds), std::end(kvl::kSpecialKinds), kind) == std::end(kvl::kSpecialKinds))
    return;
  CLibraryListLock lock(*this);
  for (const auto& library : m_libraries) {
    // A closed library leaves an empty slot behind, so that the indexes of the others do not move.
    if (!library) continue;
    CLibraryContainer& container = *library->container;
    for (uint32_t i = 0; i < container.nElementCount(); ++i) {
      CLibraryElement* element = container.pElementAt(i);
      if (element->kind != kind) continue;
      list.push_back({library.get(), &container, element, 0});
      break;  // one per container
    }
  }
}

// Collects first and adds afterwards, so bAddItem runs outside the lock that the collecting
// overload takes.
void CProject::CollectSpecialElements(uint32_t kind, CElementEnumerator& items) const {
  std::vector<SLibraryPlace> places;
  CollectSpecialElements(kind, places);
  for (const SLibraryPlace& place : places) items.bAddItem(place.container, place.element, 0);
}

bool CProject::bFindNestedContainer(const std::u16string& name, SLibraryPlace& place) const {
  CLibraryListLock lock(*this);
  for (const auto& library : m_libraries) {
    if (!library) continue;
    CLibraryContainer& container = *library->container;
    for (uint32_t i = 0; i < container.nElementCount(); ++i) {
      CLibraryElement* element = container.pElementAt(i);
      // An element without a main part is passed over because the place below is built from the
      // first one.
      if (element->kind != kKindNestedContainer || (element->flags & kvl::kElementHidden) || element->mainCount == 0 ||
          !bSameText(element->name, name.c_str()))
        continue;
      place = {library.get(), &container, element, container.nAbsolute(element->mainParts[0].offset)};
      return true;
    }
  }
  return false;
}

// Answers kWalkAbort when the visitor aborts, otherwise 1, also when there is no library at all.
// The lock is held for the whole walk, so the visitor's code runs under it.
uint32_t CProject::nForEachLibrary(IElementVisitor& visitor) const {
  CLibraryListLock lock(*this);
  for (const auto& library : m_libraries) {
    if (!library) continue;
    // A finished walk (0) goes on with the next library; only the visitor's
    // abort stops.
    if (library->container->nWalkElements(&visitor) == kWalkAbort) return kWalkAbort;
  }
  return 1;
}
