#pragma once
// The version handshake of the engine with the libraries it loads or that
// load it: the SQL library (kind 28) and the kinds 11, 401 and 404.
#include <cstdint>

// Writes the engine's version for the caller's kind into answered and tells
// whether the caller's version goes with it; an unknown kind is refused and
// answered is left as it was.
bool bIsEngineCompatible(uint32_t caller, uint32_t version, uint32_t* answered) noexcept;
