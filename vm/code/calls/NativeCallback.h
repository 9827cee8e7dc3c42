#pragma once
// Native callbacks: a procedure handed to native code as a C function
// pointer. The pointer is the executable address of a libffi closure that
// gathers the caller's 32-bit arguments into one argument block and hands
// it, with the record, to NativeCallbackEntry, which runs the procedure's
// code module in the execution context that asked for the callback. The
// closure is written into its own page, which becomes executable only once
// it is no longer writable.
#include <cstdint>

class CCodeModule;
class CExecContext;
class CInstance;

// Runs a callback's code module (the interpreter's side): carries the call
// over to the context's thread when the calling thread is another, takes the
// procedure's parameters from the argument block and answers its 32-bit
// result.
class INativeCallbackRunner {
 public:
  virtual uint32_t nRun(CCodeModule* pModule, CExecContext* pContext, CInstance* pInstance,
                        const uint32_t* pArguments, uint32_t nArguments) noexcept = 0;

 protected:
  ~INativeCallbackRunner() = default;
};
// Answers the runner it replaces.
INativeCallbackRunner* SetNativeCallbackRunner(INativeCallbackRunner* pRunner) noexcept;

// Most arguments a callback takes (32-bit words; a 64-bit argument counts two).
constexpr uint32_t kMaxCallbackArguments = 64;

struct SNativeCallback;

// A callback for a procedure taking nArguments words, called with the C
// calling convention. One reference on the instance (when given) is taken.
// Null when no memory is left or nArguments is above the limit.
SNativeCallback* pMakeNativeCallback(CInstance* pInstance, CCodeModule* pModule, CExecContext* pContext,
                                     uint32_t nArguments) noexcept;
// The address native code calls.
void* pCallbackAddress(const SNativeCallback* pCallback) noexcept;
// Frees the callback and gives back its instance reference; native code
// must not call it any more.
void FreeNativeCallback(SNativeCallback* pCallback) noexcept;

// Runs the record's procedure with the argument block (0 without a runner).
uint32_t NativeCallbackEntry(SNativeCallback* pCallback, const uint32_t* pArguments) noexcept;
