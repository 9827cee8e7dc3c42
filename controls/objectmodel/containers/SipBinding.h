#pragma once
// The input-panel functions of the device, bound by name at run time from
// "coredll.dll"; a missing library or function leaves its entry null, and
// callers test each entry before they use it.
#include "platform/Modules.h"

struct SipBinding {
  platform::ModuleHandle module = nullptr;
  void* SipEnumIM = nullptr;
  void* SipGetCurrentIM = nullptr;
  void* SipGetInfo = nullptr;
  void* SipSetCurrentIM = nullptr;
  void* SipShowIM = nullptr;

  void Load() noexcept;
  // Frees the library and clears every entry.
  void Free() noexcept;
};
