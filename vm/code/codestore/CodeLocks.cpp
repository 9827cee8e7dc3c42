#include "vm/code/codestore/CodeLocks.h"

std::recursive_mutex& CodeLock() noexcept {
  static std::recursive_mutex lock;
  return lock;
}
