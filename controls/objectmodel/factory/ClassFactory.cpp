/*
 * Gives the host a reference-counted factory that offers no interface and creates nothing. The
 * count starts at zero, so the maker takes the first reference, and the release that brings it
 * back to zero deletes the object.
 */
#include "controls/objectmodel/factory/ClassFactory.h"

#include <new>

int32_t CClassFactory::QueryInterface(const void*, void** out) noexcept {
  if (out) *out = nullptr;
  return kNoInterface;
}

uint32_t CClassFactory::AddRef() noexcept { return references_.fetch_add(1, std::memory_order_relaxed) + 1; }

uint32_t CClassFactory::Release() noexcept {
  const uint32_t left = references_.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (left == 0) delete this;
  return left;
}

int32_t CClassFactory::CreateInstance(void*, const void*, void**) noexcept { return kNoInterface; }

int32_t CClassFactory::LockServer(int32_t) noexcept { return 0; }

IClassFactory* pNewClassFactory() noexcept {
  auto* factory = new (std::nothrow) CClassFactory;
  if (factory) factory->AddRef();
  return factory;
}
