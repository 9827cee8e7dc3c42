#include "controls/objectmodel/containers/SipBinding.h"

#include "platform/ModuleFunctions.h"

void SipBinding::Load() noexcept {
  *this = SipBinding{};
  module = platform::LoadModule(u"coredll.dll");
  if (!module) return;
  SipEnumIM = platform::GetProcAddressA(module, "SipEnumIM");
  SipGetCurrentIM = platform::GetProcAddressA(module, "SipGetCurrentIM");
  SipGetInfo = platform::GetProcAddressA(module, "SipGetInfo");
  SipSetCurrentIM = platform::GetProcAddressA(module, "SipSetCurrentIM");
  SipShowIM = platform::GetProcAddressA(module, "SipShowIM");
}

void SipBinding::Free() noexcept {
  if (module) platform::FreeLibrary(module);
  *this = SipBinding{};
}
