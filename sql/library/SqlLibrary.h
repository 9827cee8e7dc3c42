#pragma once
// Process-wide state of the SQL engine library: the version handshake with
// its callers, the lock that serialises parsing, the table of the SQL random
// function and the database engine's interface handed over once. One set per
// process, made at library start and cleared at library end.
#include <cstdint>
#include <mutex>

class ISqlLibraryEngine;  // the database engine's services to the SQL engine

namespace sql {

inline constexpr uint32_t kSqlComponent = 28;
inline constexpr uint32_t kDatabaseEngineComponent = 7;
inline constexpr uint32_t kDatabaseEngineVersion = 74;  // answered to the database engine
inline constexpr uint32_t kAccessComponentVersion = 32;  // answered to other database access components

// The handshake: true when the caller is known and its version is recent
// enough; the answered version goes to *answered for a known caller only.
bool bIsCompatible(uint32_t caller, uint32_t version, uint32_t* answered) noexcept;

// Start and end of the library (the entry points' own steps).
bool bStartLibrary(void* module) noexcept;
void EndLibrary() noexcept;
bool bIsStarted() noexcept;

// Held for the whole of one parse.
std::recursive_mutex& LibraryLock() noexcept;

// The engine interface: kept from the first hand-over, never released.
void TakeEngine(ISqlLibraryEngine* engine) noexcept;
ISqlLibraryEngine* Engine() noexcept;

// The additive lagged generator of the SQL random function.
inline constexpr int kRandomWords = 64;
const uint32_t* RandomTable() noexcept;
double dNextRandom() noexcept;

}  // namespace sql
