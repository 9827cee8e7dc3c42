/*
 * Keeps one process-wide manager pointer behind a mutex. Parsing takes its own reference under the
 * lock and works outside it, so replacing the manager meanwhile neither waits for the parse nor
 * frees the manager in use.
 */
#include "vm/variables/serialization/XmlManagerGate.h"

#include <mutex>

namespace {

std::mutex gGateLock;
IXmlManager* gpManager = nullptr;

}  // namespace

void SetXmlManagerGate(void* pManager) noexcept {
  auto* pNew = static_cast<IXmlManager*>(pManager);
  std::lock_guard<std::mutex> lock(gGateLock);
  // Taken before the old reference goes, so setting the manager already kept cannot drop its last
  // reference.
  if (pNew) pNew->AddRef();
  if (gpManager) gpManager->Release();
  gpManager = pNew;
}

void AdoptXmlManagerGate(void* pManager) noexcept {
  SetXmlManagerGate(pManager);
  if (pManager) static_cast<IXmlManager*>(pManager)->Release();
}

bool bHasXmlManager() noexcept {
  std::lock_guard<std::mutex> lock(gGateLock);
  return gpManager != nullptr;
}

IXmlDocument* pParseXmlBuffer(const void* pBytes, uint32_t nLength, CXError* pError) noexcept {
  IXmlManager* pManager = nullptr;
  {
    std::lock_guard<std::mutex> lock(gGateLock);
    pManager = gpManager;
    if (pManager) pManager->AddRef();
  }
  if (!pManager) return nullptr;
  IXmlDocument* pDocument = pManager->pParseBuffer(pBytes, nLength, 0, pError);
  pManager->Release();
  return pDocument;
}
