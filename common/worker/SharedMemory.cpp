#include "common/worker/SharedMemory.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/HostText.h"

namespace {

// Shared-memory names are one path component: "/" and the name, with any
// "/" of the name replaced.
std::string HostName(const std::u16string& name) {
  std::string host = "/" + platform::ToHostText(name);
  for (size_t i = 1; i < host.size(); ++i)
    if (host[i] == '/') host[i] = '_';
  return host;
}

}  // namespace

bool CSharedMemory::Map(int descriptor) noexcept {
  struct stat info;
  if (fstat(descriptor, &info) != 0 || info.st_uid != geteuid() || info.st_size <= 0) {
    close(descriptor);
    return false;
  }
  void* view = mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ | PROT_WRITE, MAP_SHARED, descriptor, 0);
  if (view == MAP_FAILED) {
    close(descriptor);
    return false;
  }
  Close();
  mapping_ = descriptor;
  view_ = static_cast<uint8_t*>(view);
  size_ = static_cast<size_t>(info.st_size);
  return true;
}

bool CSharedMemory::bCreate(const std::u16string& name, size_t size) noexcept {
  try {
    int descriptor = shm_open(HostName(name).c_str(), O_RDWR | O_CREAT, 0600);
    if (descriptor < 0) return false;
    struct stat info;
    if (fstat(descriptor, &info) != 0 ||
        (static_cast<size_t>(info.st_size) < size && ftruncate(descriptor, static_cast<off_t>(size)) != 0)) {
      close(descriptor);
      return false;
    }
    return Map(descriptor);
  } catch (...) {
    return false;
  }
}

bool CSharedMemory::bOpenExisting(const std::u16string& name) noexcept {
  try {
    int descriptor = shm_open(HostName(name).c_str(), O_RDWR, 0);
    return descriptor >= 0 && Map(descriptor);
  } catch (...) {
    return false;
  }
}

void CSharedMemory::Close() noexcept {
  if (view_ && munmap(view_, size_) == 0) {
    view_ = nullptr;
    size_ = 0;
  }
  if (mapping_ >= 0) close(mapping_);
  mapping_ = -1;
}

void CSharedMemory::Remove(const std::u16string& name) noexcept {
  try {
    shm_unlink(HostName(name).c_str());
  } catch (...) {
  }
}
