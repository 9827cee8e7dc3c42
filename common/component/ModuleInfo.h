#pragma once
#include <cstdint>

struct gstErrorDef;  // one entry of a module's error definition table (errors/CXError.h)

// What a message lookup finds for a message number of a module's table.
struct MessageLookup {
  uint32_t number = 0;            // in: the message number
  const uint8_t* text = nullptr;  // out: the stored (scrambled) text
  uint32_t storedBytes = 0;       // out: its length in bytes
  uint32_t charSize = 0;          // out: 2 for UTF-16 text, 1 for UTF-8 text
  uint32_t kind = 0;              // out: the 2-bit message kind
};

using MessageLookupFn = bool (*)(MessageLookup* request) noexcept;

// Describes one deliverable to its error objects and to the component glue.
// Every deliverable defines one constant instance named gstModuleInfo.
struct ModuleInfo {
  const gstErrorDef* errorTable;
  uint32_t errorCount;
  uint32_t componentNumber;
  const char16_t* fileName;  // "kp200vm.dll", "kp200mdl.dll", ...
  const char16_t* version;   // "20.0.146.0", ...
  MessageLookupFn messageLookup;
  bool (*start)(void* module) noexcept;  // the module's bInitLibrary
  void (*end)() noexcept;                // the module's TermLibrary
  uint32_t flags;                        // 1
  void* (*objectQuery)(uint32_t classId) noexcept;  // the module's pQueryProxy
  void* reserved;
  uintptr_t (*information)(uint32_t query, uint32_t index) noexcept;  // InfoComposante
};
