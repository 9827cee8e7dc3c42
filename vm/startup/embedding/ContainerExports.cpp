// Library containers opened by a host: by wide or 8-bit path, or from a
// module's resources. Each gets a number (from 1) that the channel lists
// and that closes it again; opening a container already open gives its
// number. The containers are handed to the project when it starts.
#include <cstdint>
#include <string>

#include "common/Export.h"
#include "common/errors/CXError.h"
#include "vm/code/containers/ContainerFormat.h"
#include "vm/code/containers/SharedLibraryContainer.h"
#include "vm/startup/embedding/ApiState.h"
#include "vm/startup/library/VirtualMachine.h"

using namespace embedding;

namespace {

constexpr char16_t kResourceType[] = u"RT_KVL";
constexpr int32_t kNoNumber = -1;
constexpr uint32_t kCodePage1252 = 1252;

// The number of a container the API holds (its use released), or a new
// number for it; kNoNumber when the table cannot grow.
int32_t nNumberOf(CSharedLibraryContainer* container, const SOpenedContainer& source) noexcept {
  SApiState& state = ApiState();
  for (size_t i = 0; i < state.containers.size(); ++i) {
    if (state.containers[i].container != container) continue;
    VmContainerList().ReleaseLibrary(container);
    return int32_t(i + 1);
  }
  try {
    state.containers.push_back(source);
    state.containers.back().container = container;
  } catch (...) {
    VmContainerList().ReleaseLibrary(container);
    return kNoNumber;
  }
  return int32_t(state.containers.size());
}

// Lists the opened container on the channel; the first container the
// machine ever opened is remembered.
uint32_t nAdopt(SChannel* channel, CSharedLibraryContainer* container, const SOpenedContainer& source,
                int32_t* number) noexcept {
  if (!container) {
    if (CVM* vm = CVM::pGet()) SetErrorBlock(channel->handle, vm->Error());
    return kApiContainerFailed;
  }
  *number = nNumberOf(container, source);
  if (*number == kNoNumber) return kApiContainerFailed;
  try {
    channel->containers.push_back(*number);
  } catch (...) {
    return kApiContainerFailed;
  }
  SApiState& state = ApiState();
  if (state.firstContainer < 0) state.firstContainer = *number;
  return kApiOk;
}

uint32_t nOpenFile(void* handle, const char16_t* path, int32_t* number) noexcept {
  *number = kNoNumber;
  SChannel* channel = pChannelOf(handle);
  CVM* vm = CVM::pGet();
  if (!channel || !vm || !path) return kApiContainerFailed;
  CApiCall call(channel);
  SOpenRequest request;
  request.path = path;
  request.flags = kvl::kOpenUseArena;
  SOpenedContainer source;
  try {
    source.path = path;
  } catch (...) {
    return kApiContainerFailed;
  }
  return nAdopt(channel, VmContainerList().pOpenLibraryFile(request, nullptr, vm->Error(), 0), source, number);
}

uint32_t nOpenResource(void* handle, void* module, uint32_t resource, int32_t* number) noexcept {
  *number = kNoNumber;
  SChannel* channel = pChannelOf(handle);
  CVM* vm = CVM::pGet();
  if (!channel || !vm) return kApiContainerFailed;
  CApiCall call(channel);
  CSharedLibraryContainer* container =
      VmContainerList().pOpenLibraryResource(nullptr, module, kResourceType, resource, vm->Error());
  SOpenedContainer source;
  source.module = module;
  source.resource = resource;
  return nAdopt(channel, container, source, number);
}

}  // namespace

KP_EXPORT uint32_t nKSEOuvreKVLNum(void* handle, const char16_t* path, int32_t* number) noexcept {
  int32_t opened = kNoNumber;
  const uint32_t result = nOpenFile(handle, path, &opened);
  if (result == kApiOk && number) *number = opened;
  return result;
}

KP_EXPORT uint32_t nKSEOuvreKVL(void* handle, const char16_t* path) noexcept {
  return nKSEOuvreKVLNum(handle, path, nullptr);
}

KP_EXPORT uint32_t nKSEOuvreKVLRes(void* handle, void* module, uint32_t resource) noexcept {
  int32_t number = kNoNumber;
  return nOpenResource(handle, module, resource, &number);
}

KP_EXPORT uint32_t nKSEOuvreKVLEx(void* handle, void* block) noexcept {
  if (!block) return kApiContainerFailed;
  int32_t number = kNoNumber;
  uint32_t result = kApiContainerFailed;
  // Only the binding of the container's elements is offered: a container
  // that carries its own project needs library projects, not made here.
  if ((nReadU32(block, kOpenOptions) & kOpenOptionMask) == kOpenBindElements) {
    const auto* ansi = static_cast<const char*>(pReadPointer(block, kOpenAnsiPath));
    const auto* wide = static_cast<const char16_t*>(pReadPointer(block, kOpenWidePath));
    CRefString converted;
    if (ansi && converted.nAssignMultiByte(ansi, -1, kCodePage1252, 0) == 0) wide = converted.pszGet();
    if (ansi || wide)
      result = nOpenFile(handle, wide, &number);
    else
      result = nOpenResource(handle, pReadPointer(block, kOpenModule), nReadU32(block, kOpenResource), &number);
  }
  Write(block, kOpenNumberOut, number);
  return result;
}

KP_EXPORT void KSEFermeKVLNum(void* handle, int32_t number) noexcept {
  SApiState& state = ApiState();
  SChannel* channel = pChannelOf(handle);
  CApiCall call(channel);
  if (number <= 0 || size_t(number) > state.containers.size()) return;
  SOpenedContainer& opened = state.containers[size_t(number) - 1];
  if (!opened.container) return;
  VmContainerList().ReleaseLibrary(opened.container);
  opened.container = nullptr;
  if (channel) std::erase(channel->containers, number);
}

KP_EXPORT void KSEFermeKVLRes(void* handle, void* module, uint32_t resource) noexcept {
  SApiState& state = ApiState();
  int32_t found = 0;
  {
    CApiCall call(pChannelOf(handle));
    for (size_t i = 0; i < state.containers.size() && !found; ++i) {
      const SOpenedContainer& opened = state.containers[i];
      if (opened.container && opened.path.empty() && opened.module == module && opened.resource == resource)
        found = int32_t(i + 1);
    }
  }
  if (found) KSEFermeKVLNum(handle, found);
}
