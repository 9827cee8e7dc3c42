/*
 * Holds one counted reference to the XML manager behind a mutex and gives callers references of
 * their own.
 */
#include "sql/library/SqlXmlGate.h"

#include <mutex>

#include "xml/document/XmlNativeInterfaces.h"

namespace sql {
namespace {

std::mutex& GateLock() noexcept {
  static std::mutex lock;
  return lock;
}

IXmlManager*& Kept() noexcept {
  static IXmlManager* manager = nullptr;
  return manager;
}

}  // namespace

void SetXmlManager(IXmlManager* manager) noexcept {
  // Counted before the old one is released, so setting the kept manager again cannot drop its last
  // reference.
  if (manager) manager->AddRef();
  IXmlManager* old = nullptr;
  {
    std::lock_guard<std::mutex> guard(GateLock());
    old = Kept();
    Kept() = manager;
  }
  if (old) old->Release();
}

IXmlManager* pTakeXmlManager() noexcept {
  std::lock_guard<std::mutex> guard(GateLock());
  // Counted under the lock, so a concurrent SetXmlManager cannot release it first.
  if (Kept()) Kept()->AddRef();
  return Kept();
}

}  // namespace sql
