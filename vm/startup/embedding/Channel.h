#pragma once
// The machine's side of a host handle: the channel. It keeps the result
// records with the texts their pointers point into, the context and
// element overrides, the library containers opened through the handle,
// and writes results and errors into the blocks the host hung on it.
#include <cstdint>
#include <vector>

#include "common/strings/CRefString.h"
#include "vm/startup/embedding/HostLayout.h"

class CContextCodeHost;
class CExecContext;
class CXError;
struct SThreadRecord;
struct CStackEntry;

namespace embedding {

// Channel flags. A channel made for a thread only (kChannelThreadOnly)
// goes with the thread binding.
enum : uint32_t {
  kChannelStartedMachine = 0x1,
  kChannelAttached = 0x2,
  kChannelThread = 0x4,
  kChannelThreadOnly = 0x8,
};

// One result record and the strings that own its texts.
struct SResultRecord {
  uint8_t bytes[kResultRecordSize] = {};
  CRefString ansi;
  CRefString wide;
  CRefString buffer;

  void Clear() noexcept;
  void SetInt32(uint16_t kind, int32_t value) noexcept;
  void SetWideText(const CRefString& text) noexcept;
};

struct SChannel {
  explicit SChannel(void* handle, uint32_t flags) noexcept : handle(handle), flags(flags) {}

  void* handle;
  uint32_t flags;
  SResultRecord first;
  std::vector<SResultRecord> extra;
  CExecContext* contextOverride = nullptr;
  void* elementOverride = nullptr;
  std::vector<int32_t> containers;  // numbers opened through the handle
  // A thread channel's record, its context (one reference; the context
  // override while the host leaves it) and the context's code host.
  SThreadRecord* threadRecord = nullptr;
  CExecContext* threadContext = nullptr;
  CContextCodeHost* threadCodeHost = nullptr;
  // Deliveries of host text in progress on the channel, and whether its
  // handle ended meanwhile (the last delivery frees it then); both under
  // the lock of the channel list.
  uint32_t deliveries = 0;
  bool ended = false;
  // A thread binding's context whose binding ended while deliveries held
  // the override: the delivery that puts it back gives its reference back
  // instead; under the lock of the channel list.
  CExecContext* endedOverride = nullptr;

  void ClearResults() noexcept;
  // The value becomes record 0 (a list of values fills the extra records
  // too); false when it cannot be represented.
  bool bSetResult(const CStackEntry& value) noexcept;
  // Copies the records to the host's array, at most its capacity, and
  // clears the rest of it; false when results did not fit.
  bool bCopyToHost() noexcept;
  void ClearHostResults() noexcept;
};

// The channel a handle holds (null before start).
SChannel* pChannelOf(void* handle) noexcept;
// The host's error block (null when the host gave none).
void* pErrorBlockOf(void* handle) noexcept;
// Whether an error is pending: the code, read as signed, above 0.
bool bErrorPending(void* handle) noexcept;
// Frees both messages and zeroes the code and the pointers (the display
// mode stays).
void ResetErrorBlock(void* handle) noexcept;
// The same for the block of a handle that has no channel yet, whose
// pointers are the host's and are not freed.
void ClearNewErrorBlock(void* handle) noexcept;
// Resets the block, then stores the error's number and a copy of its
// message.
void SetErrorBlock(void* handle, const CXError& error) noexcept;
void SetErrorBlock(void* handle, int32_t code, const char16_t* message) noexcept;
// Makes the 8-bit or the wide message from the other form when it is empty.
bool bMakeAnsiMessage(void* handle) noexcept;
bool bMakeWideMessage(void* handle) noexcept;

// Fills one record from a value; false when it cannot be represented.
bool bRecordFromEntry(const CStackEntry& value, SResultRecord* record) noexcept;

}  // namespace embedding
