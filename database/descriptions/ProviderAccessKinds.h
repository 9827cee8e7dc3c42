#pragma once
// The access kind that the engine manager is asked for to serve a
// connection's provider type: each access provider has its own kind.
#include <cstdint>

inline constexpr int32_t kNoAccessKind = -1;

// kNoAccessKind for the native engine, the engine's client/server access
// and any unknown type.
int32_t nProviderAccessKind(uint32_t providerType) noexcept;
