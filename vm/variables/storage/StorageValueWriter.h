#pragma once
// The failure of a write into a byte-buffer stream that could not grow, as
// the stream writers of values hand it to their callers.
class CXError;

// A new error object (one reference) for a stream that could not grow.
CXError* pNewStreamFullError() noexcept;
