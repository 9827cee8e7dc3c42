#include "controls/objectmodel/containers/SipBinding.h"

void SipBinding::Load() noexcept {
  *this = SipBinding{};
  module = platform::LoadModule(u"coredll.dll");
  if (!module) return;
  SipEnumIM = platform::GetModuleExport(module, "SipEnumIM");
  SipGetCurrentIM = platform::GetModuleExport(module, "SipGetCurrentIM");
  SipGetInfo = platform::GetModuleExport(module, "SipGetInfo");
  SipSetCurrentIM = platform::GetModuleExport(module, "SipSetCurrentIM");
  SipShowIM = platform::GetModuleExport(module, "SipShowIM");
}

void SipBinding::Free() noexcept {
  if (module) platform::FreeModule(module);
  *this = SipBinding{};
}
