/*
 * Keeps the listener in one atomic pointer, which one thread may swap while others are writing;
 * the environment is consulted for each text that finds no listener.
 */
#include "platform/DebugOutput.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/HostText.h"

namespace platform {

namespace {

std::atomic<DebugOutputListener> gListener{nullptr};

bool bStandardErrorWanted() noexcept {
  const char* setting = std::getenv("KP_DEBUG_OUTPUT");
  return setting && std::strcmp(setting, "1") == 0;
}

}  // namespace

void OutputDebugStringW(const char16_t* text) noexcept {
  if (!text) return;
  // Loading once into a local means a concurrent SetDebugOutputListener(nullptr) cannot clear the
  // pointer between the test and the call.
  if (DebugOutputListener listener = gListener.load()) {
    listener(text);
    return;
  }
  if (!bStandardErrorWanted()) return;
  try {
    std::string host = ToHostText(text);
    std::fwrite(host.data(), 1, host.size(), stderr);
  } catch (...) {
    // Without memory for the host text the line is dropped, as unheard output is.
  }
}

DebugOutputListener SetDebugOutputListener(DebugOutputListener listener) noexcept {
  return gListener.exchange(listener);
}

}  // namespace platform
