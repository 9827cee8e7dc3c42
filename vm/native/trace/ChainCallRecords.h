#pragma once
// The call records of the calls the timing member of a context's chain
// traces: a start record before the call and an end record after it, on
// the log output of the open recorder, numbered by the machine's call
// counter. (A call that the call instruction making it has recorded
// already, with its entry and exit records, passes the timing member
// untraced.)
#include <cstdint>

class ICallTracer;

// The kinds of the two records (the byte after the head).
enum : uint8_t { kChainCallStart = 1, kChainCallEnd = 2 };

// The tracer installed at library start for the timing members.
ICallTracer& ChainCallRecorder() noexcept;
