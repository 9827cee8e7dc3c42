#pragma once
// The language's waiting and synchronisation calls, as the built-in
// functions make them: one routine per operation over the machine's thread
// list and its registry of named semaphores and signals. Each routine first
// makes sure the process locks exist, waits (where it may) through the wait
// loop of the calling thread, which shows it waiting meanwhile, and hands
// the registry's errors to the call's error object. Time-outs are the
// machine's: hundredths of a second, -1 without limit.
#include <cstdint>

class CVM;
class CXError;

// The stop of a thread by name: "." ends the program, the empty name or
// the caller's own stops the caller. 1 when the thread ended within the
// time-out or there is no such thread, else 0.
int32_t nThreadRequest(CVM& vm, const char16_t* name, int32_t timeout, CXError* error) noexcept;
// Waits for the calling thread's own signal (made on first use, so that a
// wait before any signal waits); true when it came.
bool bWaitThreadSignal(CVM& vm, int32_t timeout) noexcept;
// A semaphore that starts with maximum - taken counts free; errors 2915
// (name in use), 2916 (refused by the system) and 1063 (no memory).
bool bCreateSemaphore(CVM& vm, const char16_t* name, int32_t maximum, int32_t taken, uint32_t flags,
                      CXError* error) noexcept;
// Takes one count of the semaphore (an unknown name makes one of one count);
// true when taken within the time-out.
bool bWaitSemaphore(CVM& vm, const char16_t* name, int32_t timeout, CXError* error) noexcept;
// Mode 1 stays set until reset, other modes clear when a waiter passes; it
// starts set when initiallyClear is 0. Errors 2912, 2913 and 1063.
bool bCreateSignal(CVM& vm, const char16_t* name, int32_t mode, int32_t initiallyClear, uint32_t flags,
                   CXError* error) noexcept;
// Waits for the signal (an unknown name makes one, automatic and clear);
// true when it was set within the time-out.
bool bWaitSignal(CVM& vm, const char16_t* name, int32_t timeout, CXError* error) noexcept;
