#include "communication/component/object/LibraryState.h"

#include <cstdlib>
#include <new>

#include "common/component/ComponentGlue.h"

namespace com {

namespace {

constexpr uint32_t kExecNotice3645 = 3645;
constexpr uint32_t kExecNotice3795 = 3795;
constexpr uintptr_t kNoticeArgument = 3584;

platform::ModuleHandle gVmModule = nullptr;
SHttpSettings* gHttp = nullptr;
SFtpSettings* gFtp = nullptr;
std::recursive_mutex* gSocketLock = nullptr;
std::recursive_mutex* gTelephonyLock = nullptr;

template <size_t N>
void FreeTexts(char16_t* (&texts)[N]) noexcept {
  for (char16_t*& text : texts) {
    std::free(text);
    text = nullptr;
  }
}

uintptr_t nNotice(uint32_t code, uintptr_t value) noexcept {
  CComponentLink* link = component::Link();
  return link && link->vmExecution ? link->vmExecution(code, 0, kNoticeArgument) : value;
}

}  // namespace

bool bSetVmModule(platform::ModuleHandle module) noexcept {
  gVmModule = module;
  return true;
}

platform::ModuleHandle VmModule() noexcept { return gVmModule; }

void StartLibrary() noexcept {
  if (!gHttp) gHttp = new (std::nothrow) SHttpSettings;
  if (!gFtp) gFtp = new (std::nothrow) SFtpSettings;
}

void EndLibrary() noexcept {
  if (gHttp) FreeTexts(gHttp->texts);
  if (gFtp) FreeTexts(gFtp->texts);
  delete gHttp;
  delete gFtp;
  gHttp = nullptr;
  gFtp = nullptr;
}

SHttpSettings* pHttpSettings() noexcept { return gHttp; }
SFtpSettings* pFtpSettings() noexcept { return gFtp; }

void CreateDeviceLocks() noexcept {
  if (!gSocketLock) gSocketLock = new (std::nothrow) std::recursive_mutex;
  if (!gTelephonyLock) gTelephonyLock = new (std::nothrow) std::recursive_mutex;
}

void DeleteDeviceLocks() noexcept {
  delete gSocketLock;
  gSocketLock = nullptr;
  delete gTelephonyLock;
  gTelephonyLock = nullptr;
}

std::recursive_mutex* pSocketLock() noexcept { return gSocketLock; }
std::recursive_mutex* pTelephonyLock() noexcept { return gTelephonyLock; }

uintptr_t nNoticeToVm3645(uintptr_t value) noexcept { return nNotice(kExecNotice3645, value); }
uintptr_t nNoticeToVm3795(uintptr_t value) noexcept { return nNotice(kExecNotice3795, value); }

}  // namespace com
