#pragma once
// The communication library's process-wide state, one set per loaded
// library and shared by every component object: the machine's module
// handle, the HTTP and FTP settings blocks made when the library is loaded,
// and the two locks of the socket and telephony globals, made by the first
// component object and deleted by the last.
#include <cstdint>
#include <mutex>

#include "platform/Modules.h"

namespace com {

// Read by the HTTP code under its lock.
struct SHttpSettings {
  std::recursive_mutex lock;
  char16_t* texts[4] = {};
  int32_t port = 80;
  int32_t timeout = 200000;
  int32_t words[7] = {};
};

// Read by the FTP code under its lock.
struct SFtpSettings {
  std::recursive_mutex lock;
  int32_t word = 0;
  char16_t* texts[3] = {};
  int32_t port = 21;
  int32_t last = 0;
};

// Keeps the machine's module handle; answers true.
bool bSetVmModule(platform::ModuleHandle module) noexcept;
platform::ModuleHandle VmModule() noexcept;

// bInitLibrary's and TermLibrary's own steps: the settings blocks (either
// stays null when memory runs out).
void StartLibrary() noexcept;
void EndLibrary() noexcept;
SHttpSettings* pHttpSettings() noexcept;
SFtpSettings* pFtpSettings() noexcept;

// The locks of the socket and telephony globals (null outside the life of
// the component objects).
void CreateDeviceLocks() noexcept;
void DeleteDeviceLocks() noexcept;
std::recursive_mutex* pSocketLock() noexcept;
std::recursive_mutex* pTelephonyLock() noexcept;

// Notices to the machine through its Execution entry (codes 3645 and
// 3795, arguments 0 and 3584): the machine's answer, or `value` when the
// library is not attached.
uintptr_t nNoticeToVm3645(uintptr_t value) noexcept;
uintptr_t nNoticeToVm3795(uintptr_t value) noexcept;

}  // namespace com
