#pragma once
// How the engine raises its errors and publishes their numbers. Errors are
// raised by internal identifier, with an internal-error text naming the
// source module and the location of the raise; the language sees each
// identifier under a published number (its error code is that number less
// 70000). The raising functions throw _CXErrorModule7 and never return.
#include <cstdarg>
#include <cstdint>

class CXError;

inline constexpr uint32_t kPublishedOther = 70199;

// The published number of an identifier outside identifier 0's mapping.
uint32_t nPublishedNumberOf(uint32_t identifier) noexcept;
// Identifier 0 is a failed system call, published by its system error code.
uint32_t nMapInternalErrorCode(uint32_t identifier, uint32_t systemError) noexcept;
// The published number of the object without changing it: mapped when the
// object is the engine's own (or carries one of the foreign numbers the
// engine publishes), else its number.
uint32_t nGetPublicErrorCode(const CXError& error) noexcept;
// The same, stored as the object's number with the language's error code.
uint32_t nFixPublicErrorCode(CXError& error) noexcept;
// The identifiers published as the lock error (not 72126).
bool bIsLockErrorIdentifier(uint32_t identifier) noexcept;

// The message inserts are wide texts.
[[noreturn]] void ThrowInternalError(uint32_t module, uint32_t location, uint32_t identifier, ...);
[[noreturn]] void ThrowInternalErrorInfo(int32_t infoType, const void* infoValue, uint32_t module, uint32_t location,
                                         uint32_t identifier, ...);
[[noreturn]] void ThrowEngineError(const char16_t* text, uint32_t identifier, ...);
// Into a caller's error object (nothing for null); answers 0.
int32_t SetInternalError(CXError* error, uint32_t module, uint32_t location, uint32_t identifier, ...) noexcept;
int32_t SetInternalErrorDefault(uint32_t module, uint32_t location, CXError* error) noexcept;
