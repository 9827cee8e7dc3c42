#pragma once
// The SQL library's module description: its error identifiers with their
// message numbers and levels, its file name and version.
#include <cstdint>

class CXError;
struct ModuleInfo;

namespace sql {

// Errors the library raises outside the SQL status block.
enum SqlErrorId : uint32_t {
  kErrSqlInternal = 28000001,
  kErrSqlLexical = 28000002,
};

const ModuleInfo* SqlModuleInfo() noexcept;

// Throws a copy of an error the engine reported as an error of the library.
[[noreturn]] void ThrowAsSqlError(const CXError& error);

}  // namespace sql
