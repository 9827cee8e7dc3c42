// The special events of a component project, passed to the handlers its
// component record gives and to those of its libraries' components.
#include <algorithm>
#include <iterator>
#include <new>
#include <utility>
#include <vector>

#include "vm/code/containers/ContainerFormat.h"
#include "vm/code/project/Project.h"

namespace {

// The place of a special event in the handler table; -1 for another event.
int32_t nEventPlace(uint32_t event) noexcept {
  const auto* found = std::find(std::begin(kvl::kSpecialKinds), std::end(kvl::kSpecialKinds), event);
  return found == std::end(kvl::kSpecialKinds) ? -1 : int32_t(found - std::begin(kvl::kSpecialKinds));
}

}  // namespace

bool CProject::bSetComponentEventHandler(uint32_t event, IComponentEventHandler* handler) noexcept {
  const int32_t place = nEventPlace(event);
  if (place < 0) return false;
  m_componentEventHandlers[place] = handler;
  return true;
}

void CProject::OnComponentEvent(uint32_t event) noexcept {
  const int32_t place = nEventPlace(event);
  if (place < 0) return;
  if (IComponentEventHandler* handler = m_componentEventHandlers[place]) handler->OnEvent(*this, event);
  BroadcastToLibraries(event);
}

void CProject::BroadcastToLibraries(uint32_t event) noexcept {
  const int32_t place = nEventPlace(event);
  if (place < 0) return;
  // The handlers are gathered under the list's lock and called after it,
  // as a library's own code never runs under it.
  std::vector<std::pair<IComponentEventHandler*, CProject*>> handlers;
  try {
    CLibraryListLock lock(*this);
    for (const auto& library : m_libraries) {
      CProject* component = library->link ? library->link->project : nullptr;
      if (!component || component == this) continue;
      if (IComponentEventHandler* handler = component->m_componentEventHandlers[place]) {
        handlers.emplace_back(handler, component);
      }
    }
  } catch (const std::bad_alloc&) {
    return;
  }
  for (const auto& [handler, component] : handlers) handler->OnEvent(*component, event);
}
