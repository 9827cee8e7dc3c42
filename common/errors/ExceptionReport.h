#pragma once
// The report of a processor exception caught while language code runs. On
// this host a processor exception arrives as a signal; whoever handles the
// signal makes the record and asks for the report.
#include <cstdint>
#include <string>

class CXError;

// The least of an exception the report needs: its code and the address of the
// faulting instruction.
struct SExceptionRecord {
  uint32_t code;
  uintptr_t address;
};

enum : uint32_t {
  kExceptionMisalignment = 0x80000002,
  kExceptionAccessViolation = 0xC0000005,
  kExceptionIllegalInstruction = 0xC000001D,
  kExceptionIntegerDivideByZero = 0xC0000094,
  kExceptionStackOverflow = 0xC00000FD,
};

// The exception code of a signal and its si_code; stackGuardFault tells that
// the fault hit the guard area of the faulting thread's stack. 0 for a signal
// that is no processor exception.
uint32_t ExceptionCodeFromSignal(int signal, int signalCode, bool stackGuardFault) noexcept;

// Fills the error for a caught processor exception: error 1121 of the virtual
// machine naming the module that holds the exception address, and the
// technical details (module, version, base, exception text, address).
// shortForm (may be null) receives "name.ext (base), version, version VI",
// or "???" when no loaded module holds the address.
void FormatExceptionReport(uint32_t exceptionCode, const SExceptionRecord* record, std::u16string* shortForm,
                           CXError* error) noexcept;
