#include "launcher/program/SingleInstance.h"

#include <atomic>
#include <csignal>
#include <unistd.h>

#include "launcher/program/InstanceWindow.h"
#include "launcher/program/Launcher.h"
#include "launcher/program/LauncherMessages.h"
#include "platform/LastError.h"
#include "platform/SharedMemory.h"

namespace launcher {

namespace {

constexpr uint32_t kInstanceMemorySize = 4;
constexpr uint32_t kErrorAlreadyExists = 183;

std::atomic_ref<uint32_t> InstanceProcessId(void* view) { return std::atomic_ref<uint32_t>(*static_cast<uint32_t*>(view)); }

bool bProcessRuns(uint32_t processId) {
  return processId != 0 && (kill(pid_t(processId), 0) == 0 || errno == EPERM);
}

}  // namespace

std::u16string InstanceName(std::u16string_view modulePath) {
  const size_t nameStart = modulePath.find_last_of(u"\\/") + 1;  // npos + 1 is 0
  std::u16string name(modulePath.substr(nameStart));
  for (char16_t& c : name) {
    if (c >= u'a' && c <= u'z') c = char16_t(c - u'a' + u'A');
    if (c == u'.') c = u'_';
  }
  return name;
}

bool bSingleInstance(LauncherObject& launcher, int32_t* exitCode) {
  if (launcher.record.severalInstances != 0) return true;
  const std::u16string name = InstanceName(launcher.modulePath);
  const platform::ObjectHandle memory = platform::CreateSharedMemory(name, kInstanceMemorySize);
  const bool existed = memory != platform::kNoObject && platform::GetLastError() == kErrorAlreadyExists;
  void* view = memory != platform::kNoObject ? platform::MapSharedMemory(memory, true) : nullptr;
  if (!view) {
    // Without the memory the start goes on unguarded.
    if (memory != platform::kNoObject) platform::CloseObject(memory);
    return true;
  }
  const uint32_t own = uint32_t(getpid());
  uint32_t first = InstanceProcessId(view).load();
  // A first instance that ended without closing (a crash) leaves its id
  // behind: the new start takes its place. A running one is brought
  // forward when it shows its application window.
  if (existed && first != own && bProcessRuns(first)) {
    RestoreCursor(launcher);
    platform::UnmapSharedMemory(view);
    platform::CloseObject(memory);
    if (!bBringInstanceForward(first)) ShowLauncherError(launcher, kMessageSeveralInstances);
    *exitCode = kExitFailed;
    return false;
  }
  InstanceProcessId(view).store(own);
  launcher.instanceMemory = memory;
  launcher.instanceView = view;
  return true;
}

void ReleaseInstanceObjects(LauncherObject& launcher) {
  if (launcher.instanceView) platform::UnmapSharedMemory(launcher.instanceView);
  if (launcher.instanceMemory != platform::kNoObject) platform::CloseObject(launcher.instanceMemory);
  launcher.instanceView = nullptr;
  launcher.instanceMemory = platform::kNoObject;
}

}  // namespace launcher
