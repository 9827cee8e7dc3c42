#pragma once
#include <cstdint>

#include "platform/Modules.h"

// Records and codes exchanged between the virtual machine and a component
// library. Every record is laid out for the 32-bit data model.

// Codes of the Execution entry point.
enum ExecutionCode : uint32_t {
  kExecGetService = 3053,      // (service number): one of the VM's services
  kExecLibraryUnloaded = 3052, // sent by a library unloaded while attached (0, 2816)
  kExecAttachLegacy = 3984,
  kExecAttach = 3985,          // (attach block)
  kExecDetach = 4875,
  kExecReplaceTextService = 4878,
  kExecChange = 4879,
  kExecCheckElements = 4963,
  kExecSaveState = 5238,
  kExecNotice5684 = 5684,
  kExecNotice5864 = 5864,
};
constexpr uintptr_t kUnloadedWhileAttachedArg = 2816;

// Numbered services of the virtual machine (Execution 3053).
enum VmService : uint32_t {
  kServiceRunMode = 1,
  kServiceLanguage = 2,
  kServiceProductName = 3,
  kServiceFlags = 4,
  kServiceRunMode2 = 5,
  kServiceComponentManager = 7,
  kServiceVersion = 8,
  kServiceTypeRegistry = 9,
  kService10 = 10,
  kServiceTextService = 12,
  kServiceStringAllocator = 13,
  kService14 = 14,
  kService15 = 15,
};

// Commands of CommandeComposante.
enum ComponentCommand : uint32_t {
  kCommandManagerText = 1,
  kCommandMessageCallback = 2,
  kCommandGetMessageText = 3,
  kCommandGetMessageKind = 4,
};

// Class ids of pQueryProxy.
constexpr uint32_t kClassLibraryObject = 60;
constexpr uint32_t kClassConversionObject = 102;

// Given with Execution 3985 to every component library.
struct AttachBlock {
  uint32_t size;  // 20
  platform::ModuleHandle vmModule;
  uint32_t mode;
  uint32_t platform;
  void* manager;  // the component manager, present when size >= 20
};
static_assert(sizeof(AttachBlock) == 20);

// Request block of CommandeComposante 3.
struct MessageTextRequest {
  uint32_t size;  // 20
  uint32_t number;
  char16_t* buffer;
  uint32_t bufferLength;  // in characters
  uint32_t result;        // characters written, without the terminator
};
static_assert(sizeof(MessageTextRequest) == 20);

// A class version a library provides (DeclareProxy).
struct ProvidedProxy {
  uint32_t classId;
  uint16_t versionMajor, versionMinor;
  uint16_t oldestMajor, oldestMinor;
};
static_assert(sizeof(ProvidedProxy) == 12);

// A class version a library requires from another component.
struct RequiredProxy {
  uint32_t componentNumber;
  uint32_t classId;
  uint16_t versionMajor, versionMinor;
};
static_assert(sizeof(RequiredProxy) == 12);

// The virtual machine's message callback handed over with command 2; it
// answers the number of characters written, 0 when it has no text.
using MessageCallbackFn = int32_t (*)(uint32_t number, char16_t* buffer, uint32_t length, void* slot) noexcept;

// Entry points of a component library, as the virtual machine binds them.
using ExecutionFn = uintptr_t (*)(uint32_t code, uintptr_t arg, uintptr_t extra) noexcept;
using CommandeComposanteFn = int32_t (*)(uint32_t command, uintptr_t arg) noexcept;
using InfoComposanteFn = uintptr_t (*)(uint32_t query, uint32_t index) noexcept;
using DeclareProxyFn = void (*)(const ProvidedProxy** provided, uint16_t* providedCount,
                                const RequiredProxy** required, uint16_t* requiredCount) noexcept;
using QueryProxyFn = void* (*)(uint32_t classId) noexcept;
using QueryProxyExFn = void* (*)(uint32_t classId, uintptr_t arg) noexcept;
using InitValueBindingFn = bool (*)(platform::ModuleHandle vmModule, uint32_t level, uint32_t subLevel) noexcept;
