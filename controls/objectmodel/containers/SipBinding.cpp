#include "controls/objectmodel/containers/SipBinding.h"

#include "platform/ModuleFunctions.h"

void SipBinding::Load() noexcept {
  *this = SipBinding{};
  module = platform::LoadModule(u"coredll.dll");
  if (!module) return;
  SipEnumIM = platform::GetProcAddress(module, "SipEnumIM");
  SipGetCurrentIM = platform::GetProcAddress(module, "SipGetCurrentIM");
  SipGetInfo = platform::GetProcAddress(module, "SipGetInfo");
  SipSetCurrentIM = platform::GetProcAddress(module, "SipSetCurrentIM");
  SipShowIM = platform::GetProcAddress(module, "SipShowIM");
}

void SipBinding::Free() noexcept {
  if (module) platform::FreeLibrary(module);
  *this = SipBinding{};
}
