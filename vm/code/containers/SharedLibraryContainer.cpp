/*
 * Opens library containers from a file, a resource, a parent's memory block or a stream, and keeps
 * them in one list with a use count each. The file, resource and embedded openings first search
 * the list and add a use to a match. Otherwise a new container is set up and opened, and pAdopt
 * enters it in the list only after the opening succeeded. A container that fails to open has its
 * error copied to the caller and is then deleted.
 */
#include "vm/code/containers/SharedLibraryContainer.h"

#include <algorithm>
#include <new>

#include "common/errors/ModuleMessages.h"
#include "common/streams/IXStream.h"
#include "common/text/TextCompare.h"
#include "vm/code/containers/ContainerFormat.h"
#include "vm/code/containers/LoadNotification.h"

using namespace kvl;

namespace {

// Has to run before the container is deleted, because the error is copied out of it. With
// setOpenError the code becomes kErrOpenFailed over the copied details; without it the container's
// own code stays.
void ReportOpenFailure(CXError& error, CLibraryContainer& container, const char16_t* path, const char16_t* line,
                       bool setOpenError) {
  error.CopyFrom(container.Error());
  if (setOpenError) error.SetErrorKeepDetails(VmModuleInfo(), kErrOpenFailed, path ? path : u"");
  error.AddFormattedText(line, path ? path : u"");
}

}  // namespace

// Containers still listed are freed whatever their use count.
CContainerList::~CContainerList() {
  for (CSharedLibraryContainer* container : m_containers) delete container;
}

// The list owns the container from here on; its count goes from 0 to 1.
CSharedLibraryContainer* CContainerList::pAdopt(CSharedLibraryContainer* container) noexcept {
  m_containers.push_back(container);
  ++container->m_useCount;
  return container;
}

CSharedLibraryContainer* CContainerList::pOpenLibraryFile(const SOpenRequest& request, void* notifyContext,
                                                          CXError& error, uint32_t loadOption) noexcept {
  const char16_t* path = request.path ? request.path : u"";
  for (auto it = m_containers.rbegin(); it != m_containers.rend(); ++it) {
    CSharedLibraryContainer* c = *it;
    // The position is part of the identity: the same path opened at 0 and at 4096 gives two
    // containers. Those opened from a resource (m_module set) never match.
    if (c->m_openingPosition != request.position || c->m_module || nCompareText(c->Path().c_str(), path, 1) != 0)
      continue;
    // The use is added only after the reopen succeeded, so a failure leaves the count as it was.
    if (!c->bReopen(kReleaseKeepOpen, error)) return nullptr;
    ++c->m_useCount;
    return c;
  }
  auto* c = new (std::nothrow) CSharedLibraryContainer(request.position, (request.flags & kOpenUseArena) != 0);
  if (!c) return nullptr;
  // The request flag can only add bit 0: a loadOption of 4 becomes 5 with it and stays 4 without.
  c->SetLoadOption(loadOption | ((request.flags & kOpenLoadOption) ? 1u : 0u));
  c->SetParent(request.parent, request.parentElement);
  if (!c->bOpenEx(path, request.position, request.flags)) {
    ReportOpenFailure(error, *c, path, u"Chargement de la KVL : %s", true);
    delete c;
    return nullptr;
  }
  // Sent for a new opening only, since a shared container has returned above. The container is not
  // yet in the list while Notify runs.
  if (ILoadNotification* notification = pLoadNotification())
    notification->Notify(notifyContext, kNotifyContainerOpened, path);
  return pAdopt(c);
}

CSharedLibraryContainer* CContainerList::pOpenLibraryResource(const void* callerKey, const void* module,
                                                              const char16_t* type, uint32_t identifier,
                                                              CXError& error) noexcept {
  const char16_t* shownType = type ? type : u"";
  for (auto it = m_containers.rbegin(); it != m_containers.rend(); ++it) {
    CSharedLibraryContainer* c = *it;
    // All four must agree, so callers with different keys get separate containers for the same
    // resource.
    if (c->m_module == module && c->m_callerKey == callerKey && c->m_resourceId == identifier &&
        nCompareText(c->m_resourceType.c_str(), shownType, 3) == 0) {
      ++c->m_useCount;
      return c;
    }
  }
  auto* c = new (std::nothrow) CSharedLibraryContainer(0, false);
  if (!c) return nullptr;
  c->m_callerKey = callerKey;
  c->m_module = module;
  c->m_resourceType = shownType;
  c->m_resourceId = identifier;
  if (!c->bOpenResource(module, shownType, identifier)) {
    if (c->Error().bIsError()) ReportOpenFailure(error, *c, u"", u"Chargement de la KVL dans les ressources", false);
    delete c;
    return nullptr;
  }
  return pAdopt(c);
}

CSharedLibraryContainer* CContainerList::pOpenEmbeddedComponent(const SOpenRequest& request,
                                                                CXError& error) noexcept {
  // This way the notice carries a null context and no load option is passed.
  if (request.path && *request.path) return pOpenLibraryFile(request, nullptr, error, 0);
  for (auto it = m_containers.rbegin(); it != m_containers.rend(); ++it) {
    CSharedLibraryContainer* c = *it;
    if (c->pParent() != request.parent || c->m_openingPosition != request.position) continue;
    if (!c->bReopen(kReleaseKeepOpen, error)) return nullptr;
    ++c->m_useCount;
    return c;
  }
  auto* c = new (std::nothrow) CSharedLibraryContainer(request.position, false);
  if (!c) return nullptr;
  c->SetParent(request.parent, request.parentElement);
  // Only a parent read from memory (a resource) can lend its block; a
  // parent that opened a file itself has none.
  const uint8_t* block = request.parent ? request.parent->pMemoryBlock() : nullptr;
  bool opened = block && c->bOpenOnMemory(block, request.parent->nMemorySize(), request.position,
                                          kOpenNoSecondAttempt);
  if (!opened) {
    // Without a block nothing was tried and the container holds no error, so one is set for
    // ReportOpenFailure to copy.
    if (!c->Error().bIsError()) c->Error().SetError(VmModuleInfo(), kErrOpenFailed, u"");
    ReportOpenFailure(error, *c, u"",
                      u"Chargement d'un composant integre dans une KVL incluse dans les ressources de l'application",
                      false);
    delete c;
    return nullptr;
  }
  return pAdopt(c);
}

// The list is not searched: each call makes a new container, even for the same stream.
CSharedLibraryContainer* CContainerList::pOpenLibraryStream(IXStream* stream, CXError& error) noexcept {
  auto* c = new (std::nothrow) CSharedLibraryContainer(0, false);
  if (!c) return nullptr;
  if (!c->bOpenOnStream(stream)) {  // no stream is a stream that cannot be read
    // The container's own reference to the stream goes with it; the
    // caller's stays the caller's.
    ReportOpenFailure(error, *c, u"", u"Chargement de la KVL par stream", true);
    delete c;
    return nullptr;
  }
  return pAdopt(c);
}

CSharedLibraryContainer* CContainerList::pShare(CSharedLibraryContainer* container) noexcept {
  // Only pointers are compared, so one that is not in the list is answered with null and never
  // dereferenced.
  if (std::find(m_containers.begin(), m_containers.end(), container) == m_containers.end()) return nullptr;
  ++container->m_useCount;
  return container;
}

void CContainerList::ReleaseLibrary(CSharedLibraryContainer* container) noexcept {
  auto it = std::find(m_containers.begin(), m_containers.end(), container);
  if (it == m_containers.end()) return;
  if (--container->m_useCount > 0) return;
  // Taken out before closing, so a search made during CloseAll cannot find a container about to be
  // freed.
  m_containers.erase(it);
  container->CloseAll();
  delete container;
}

CContainerList& VmContainerList() noexcept {
  // Built on the first call.
  static CContainerList list;
  return list;
}
