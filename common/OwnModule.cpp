#include "common/OwnModule.h"

platform::ModuleHandle OwnModuleHandle() {
  static const platform::ModuleHandle own = platform::ModuleContainingAddress(reinterpret_cast<const void*>(&OwnModuleHandle));
  return own;
}
