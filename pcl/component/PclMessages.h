#pragma once
// The PCL component's messages and its identity for its error objects.
#include <cstdint>

#include "common/component/MessageTable.h"

struct ModuleInfo;

enum PclMessage : uint32_t {
  kMsgNoPortOpen = 3873,         // (port name)
  kMsgNoMemory = 25193,
  kMsgInfraredOpenFailed = 25299,
  kMsgNoInfraredDevice = 25300,
  kMsgInfraredConnectFailed = 25301,  // (device name, device id)
  kMsgTcpOpenFailed = 25302,     // (port name)
  kMsgReadFailed = 28003,        // (port name)
  kMsgWriteFailed = 28008,       // (port name)
};

// Error 4 of the component's table: a write without an open port.
inline constexpr uint32_t kErrorNoPortOpen = 4;
inline constexpr uint32_t kPclComponentNumber = 44;

const CMessageTable& PclMessageTable() noexcept;
bool bLookUpPclMessage(MessageLookup* request) noexcept;
const ModuleInfo* PclModuleInfo() noexcept;
