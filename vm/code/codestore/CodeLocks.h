#pragma once
// The virtual machine's process-wide lock around compiled code: module names
// and lines are read under it.
#include <mutex>

std::recursive_mutex& CodeLock() noexcept;
