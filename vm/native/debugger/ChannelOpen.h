#pragma once
// Opening the channel of a debugged run: the development environment
// leaves the socket parameters in a named shared-memory block
// ("DBGSOC:" host "," port "," text A "," text B); the machine reads them
// and connects. Only a block of the user who runs the application is
// trusted, and only a loopback host is connected to unless the settings
// name the host.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Synchronization.h"
#include "vm/native/debugger/SocketChannel.h"

class CXError;

namespace debuglink {

struct SSocketParams {
  std::u16string host;
  int32_t port = 0;
  std::u16string textA;
  std::u16string textB;
};

struct SDebugLinkParams {
  std::u16string baseName;  // of the shared memory ("_MEM" is appended)
  platform::ObjectHandle memory = platform::kNoObject;
  const uint8_t* view = nullptr;
  uint32_t viewSize = 0;
  std::unique_ptr<CSocketDebugChannel> channel;  // set on success
  std::u16string textA;
  std::u16string textB;
  int32_t port = 0;
  bool noSharedMemory = false;  // the block could not be opened
  // The host the settings allow besides the loopback (empty: none).
  std::u16string allowedHost;
  // Connection tries of the channel.
  uint32_t attempts = 20;
  uint32_t retryMs = 1000;
  ~SDebugLinkParams();
};

// Answers of nOpenDebugChannel.
enum : int32_t { kOpenConnected = 0, kOpenNoSharedMemory = 1, kOpenFailed = 2 };

// The socket parameters after "DBGSOC": ':' must follow at once; every
// field after the host is optional; the port is read as a decimal number
// (trailing characters ignored).
bool bParseSocketParams(const std::u16string& text, SSocketParams* params) noexcept;
// Whether the host may be connected to: an address of the loopback, or
// the host the settings name (case ignored).
bool bHostAllowed(const std::u16string& host, uint32_t address, const std::u16string& allowedHost) noexcept;

int32_t nOpenDebugChannel(SDebugLinkParams& params, CXError& error) noexcept;

}  // namespace debuglink
