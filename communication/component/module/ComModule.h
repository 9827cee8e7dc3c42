#pragma once
// The communication component's identity (component 10, module tag COM) for
// its error objects and the component glue, its error numbers, and the
// message table its errors take their texts from.
#include <cstdint>

struct ModuleInfo;
class CMessageTable;

constexpr uint32_t kComComponentNumber = 10;

const ModuleInfo* ComModuleInfo() noexcept;
const CMessageTable& ComMessageTable() noexcept;

// The message number of an error that has no message of the common series
// (the socket, secure-channel and Bluetooth errors have theirs): the table
// stores 16-bit numbers, so these keep theirs 90000 lower.
constexpr uint32_t nComMessageOf(uint32_t error) noexcept { return error > 0xFFFF ? error - 90000 : error; }

// Errors the component reports by name (every row is in ComErrorRows.h).
enum ComError : uint32_t {
  kComErrFileNotOpened = 100016,
  kComErrProgressCallFailed = 100019,
  kComErrNoMemory = 100020,
  kComErrStoppedByProgress = 100021,
  kComErrProgressResult = 100022,
  kComErrNoCurrentMessage = 100041,
  kComErrSessionNotOpen = 100045,
  kComErrFileNotRead = 100063,
  kComErrUnknownSocket = 100086,
  kComErrEmptySocketName = 100087,
  kComErrSocketNameUsed = 100088,
  kComErrPortOutOfRange = 100091,
  kComErrThreadNotStarted = 100094,
  kComErrNoRecipient = 100103,
  kComErrTimeOut = 100121,
  kComErrValueNotPositive = 100123,
  kComErrFileMissing = 100155,
  kComErrFileSizeUnknown = 100156,
  kComErrRefusedByHook = 100900,
  kComErrUnknownCheckMode = 101400,
  kComErrNotOnThisPlatform = 101708,
  kComErrNotAvailable = 101722,
  kComErrRecipientCount = 101757,
  // Wrong arguments and handles, whatever the function.
  kComErrWrongHandleKind = 101800,
  kComErrTextTooLong = 101801,
};
