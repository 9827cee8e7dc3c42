#pragma once
// The engine errors of failed calls of an access provider (another
// database system's client library): the provider's error kind chooses the
// engine error, and the provider's name, code and texts go with it.
#include <cstdint>
#include <string>

class CConnectionDescription;

// What a provider reports of its last failure.
struct SProviderError {
  bool failed = false;  // a failure is recorded
  uint32_t kind = 0;
  int32_t nativeCode = 0;
  std::u16string message;
  std::u16string fileName;  // information item 6, when named
  std::u16string itemName;  // information item 7, when named
};

// Kinds 1-7 give 72802-72808, 8 gives 72815, 10 gives 72816, any other
// 72801; no failure recorded gives 72810. Never returns.
[[noreturn]] void ThrowConnectionError(const SProviderError* error, const CConnectionDescription& connection);
// Internal error 72336 naming the provider, with the file name.
[[noreturn]] void ThrowConnectionInternalError(const CConnectionDescription& connection, const std::u16string& fileName,
                                               uint32_t module, uint32_t line);
// The engine error of a provider error kind.
uint32_t nConnectionErrorOfKind(uint32_t kind) noexcept;
