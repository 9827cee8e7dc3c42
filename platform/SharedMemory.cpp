#include "platform/SharedMemory.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <map>
#include <mutex>
#include <string>

#include "platform/HostText.h"
#include "platform/KernelObjects.h"
#include "platform/LastError.h"

namespace platform {

namespace {

class SharedSegment : public KernelObject {
 public:
  SharedSegment(int fd, uint32_t size, std::string hostName, bool created)
      : KernelObject(ObjectKind::kSharedMemory), fd_(fd), size_(size), hostName_(std::move(hostName)),
        created_(created) {}
  ~SharedSegment() override {
    close(fd_);
    if (created_) shm_unlink(hostName_.c_str());
  }
  int Fd() const { return fd_; }
  uint32_t Size() const { return size_; }

 private:
  int fd_;
  uint32_t size_;
  std::string hostName_;
  bool created_;
};

// "/kp-<uid>-<hex of the UTF-8 name>": no slashes or dots reach the host,
// and each user has names of their own.
bool HostSegmentName(std::u16string_view name, std::string* hostName) {
  if (name.empty()) {
    SetLastError(kErrorInvalidParameter);
    return false;
  }
  static constexpr char kDigits[] = "0123456789abcdef";
  *hostName = "/kp-" + std::to_string(geteuid()) + "-";
  for (unsigned char byte : ToHostText(name)) {
    *hostName += kDigits[byte >> 4];
    *hostName += kDigits[byte & 15];
  }
  if (hostName->size() - 1 > NAME_MAX) {
    SetLastError(kErrorInvalidName);
    return false;
  }
  return true;
}

// A segment that exists already is used only when it is this user's and no
// one else may write it; answers its size.
bool IsTrusted(int fd, uint32_t* size) {
  struct stat status {};
  if (fstat(fd, &status) != 0) {
    SetLastErrorFromErrno(errno);
    return false;
  }
  if (status.st_uid != geteuid() || (status.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    SetLastError(kErrorAccessDenied);
    return false;
  }
  *size = status.st_size > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(status.st_size);
  return true;
}

// Opens an existing segment, growing it to `minimumSize`.
std::shared_ptr<KernelObject> OpenExisting(const std::string& hostName, uint32_t minimumSize) {
  int fd = shm_open(hostName.c_str(), O_RDWR | O_CLOEXEC, 0);
  if (fd < 0) {
    SetLastErrorFromErrno(errno);
    return nullptr;
  }
  uint32_t size = 0;
  if (!IsTrusted(fd, &size)) {
    close(fd);
    return nullptr;
  }
  if (size < minimumSize) {
    if (ftruncate(fd, minimumSize) != 0) {
      SetLastErrorFromErrno(errno);
      close(fd);
      return nullptr;
    }
    size = minimumSize;
  }
  return std::make_shared<SharedSegment>(fd, size, hostName, false);
}

std::shared_ptr<KernelObject> CreateOrOpen(const std::string& hostName, uint32_t size) {
  int fd = shm_open(hostName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (errno != EEXIST) {
      SetLastErrorFromErrno(errno);
      return nullptr;
    }
    auto existing = OpenExisting(hostName, size);
    if (existing) SetLastError(kErrorAlreadyExists);
    return existing;
  }
  if (ftruncate(fd, size) != 0) {
    SetLastErrorFromErrno(errno);
    close(fd);
    shm_unlink(hostName.c_str());
    return nullptr;
  }
  return std::make_shared<SharedSegment>(fd, size, hostName, true);
}

std::mutex gViewsLock;
std::map<void*, uint32_t> gViews;  // start -> length

}  // namespace

ObjectHandle CreateSharedMemory(std::u16string_view name, uint32_t size) noexcept {
  try {
    std::string hostName;
    if (size == 0) {
      SetLastError(kErrorInvalidParameter);
      return kNoObject;
    }
    if (!HostSegmentName(name, &hostName)) return kNoObject;
    return OpenOrCreateNamed(name, ObjectKind::kSharedMemory, [&] { return CreateOrOpen(hostName, size); });
  } catch (...) {
    SetLastError(kErrorNotEnoughMemory);
    return kNoObject;
  }
}

ObjectHandle OpenSharedMemory(std::u16string_view name) noexcept {
  try {
    std::string hostName;
    if (!HostSegmentName(name, &hostName)) return kNoObject;
    ObjectHandle handle =
        OpenOrCreateNamed(name, ObjectKind::kSharedMemory, [&] { return OpenExisting(hostName, 0); });
    if (handle != kNoObject) SetLastError(kErrorSuccess);
    return handle;
  } catch (...) {
    SetLastError(kErrorNotEnoughMemory);
    return kNoObject;
  }
}

uint32_t SharedMemorySize(ObjectHandle memory) noexcept {
  auto segment = FindObjectAs<SharedSegment>(memory, ObjectKind::kSharedMemory);
  return segment ? segment->Size() : 0;
}

void* MapSharedMemory(ObjectHandle memory, bool writable) noexcept {
  try {
    auto segment = FindObjectAs<SharedSegment>(memory, ObjectKind::kSharedMemory);
    if (!segment) return nullptr;
    if (segment->Size() == 0) {
      SetLastError(kErrorInvalidParameter);
      return nullptr;
    }
    int protection = PROT_READ | (writable ? PROT_WRITE : 0);
    void* view = mmap(nullptr, segment->Size(), protection, MAP_SHARED, segment->Fd(), 0);
    if (view == MAP_FAILED) {
      SetLastErrorFromErrno(errno);
      return nullptr;
    }
    std::lock_guard lock(gViewsLock);
    gViews[view] = segment->Size();
    return view;
  } catch (...) {
    SetLastError(kErrorNotEnoughMemory);
    return nullptr;
  }
}

bool UnmapSharedMemory(void* view) noexcept {
  std::lock_guard lock(gViewsLock);
  auto found = gViews.find(view);
  if (found == gViews.end()) {
    SetLastError(kErrorInvalidParameter);
    return false;
  }
  munmap(found->first, found->second);
  gViews.erase(found);
  return true;
}

}  // namespace platform
