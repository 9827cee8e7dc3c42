#pragma once
// The PCL component's messages and its identity for its error objects.
#include <cstdint>

#include "common/component/MessageTable.h"

class CXError;
struct ModuleInfo;

enum PclMessage : uint32_t {
  kMsgPrintingStopped = 3850,
  kMsgPrinterNotReady = 3851,
  kMsgPageTooComplex = 3852,
  kMsgUnknownPrinterModel = 3872,  // (model name)
  kMsgNoPortOpen = 3873,         // (port name)
  kMsgPageBitmapFailed = 3909,
  kMsgNoPageSetup = 3932,
  kMsgBarcodeFailed = 4850,
  kMsgNoBarcodeGate = 4851,
  kMsgNoMemory = 25193,
  kMsgInfraredOpenFailed = 25299,
  kMsgNoInfraredDevice = 25300,
  kMsgInfraredConnectFailed = 25301,  // (device name, device id)
  kMsgTcpOpenFailed = 25302,     // (port name)
  kMsgReadFailed = 28003,        // (port name)
  kMsgWriteFailed = 28008,       // (port name)
};

// The component's error table: every failure is one of these.
enum PclError : uint32_t {
  kErrorPrintingStopped = 0,   // kit result 21
  kErrorPrinterNotReady = 1,   // kit result 6
  kErrorPageTooComplex = 2,    // kit result 26
  kErrorUnknownPrinterModel = 3,
  kErrorNoPortOpen = 4,
  kErrorPageBitmapFailed = 5,
  kErrorNoPageSetup = 6,
  kErrorBarcodeFailed = 7,
  kErrorNoBarcodeGate = 8,
};
inline constexpr uint32_t kPclComponentNumber = 44;

const CMessageTable& PclMessageTable() noexcept;
bool bLookUpPclMessage(MessageLookup* request) noexcept;
const ModuleInfo* PclModuleInfo() noexcept;
// The common out-of-memory error, in this component's name.
void SetPclOutOfMemory(CXError* error) noexcept;
