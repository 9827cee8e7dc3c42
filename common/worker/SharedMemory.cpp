/*
 * Creating and opening both end in Map, which takes over the handle and keeps it with its view
 * until Close.
 */
#include "common/worker/SharedMemory.h"

#include "platform/SharedMemory.h"

bool CSharedMemory::Map(platform::ObjectHandle mapping) noexcept {
  if (mapping == platform::kNoObject) return false;
  void* view = platform::MapSharedMemory(mapping, true);
  if (!view) {
    // The handle belongs to Map by now, so a failed view must close it; a block held before stays
    // mapped.
    platform::CloseObject(mapping);
    return false;
  }
  Close();
  mapping_ = mapping;
  view_ = static_cast<uint8_t*>(view);
  size_ = platform::SharedMemorySize(mapping);
  return true;
}

bool CSharedMemory::bCreate(const std::u16string& name, size_t size) noexcept {
  // The cast below would cut a larger size to 32 bits.
  if (size > UINT32_MAX) return false;
  return Map(platform::CreateSharedMemory(name, static_cast<uint32_t>(size)));
}

bool CSharedMemory::bOpenExisting(const std::u16string& name) noexcept {
  return Map(platform::OpenSharedMemory(name));
}

void CSharedMemory::Close() noexcept {
  if (view_ && platform::UnmapSharedMemory(view_)) {
    view_ = nullptr;
    size_ = 0;
  }
  if (mapping_ != platform::kNoObject) platform::CloseObject(mapping_);
  mapping_ = platform::kNoObject;
}
