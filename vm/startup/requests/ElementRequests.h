#pragma once
// Elements that components ask the machine for by their names: the running
// project's element search, the machine's error object telling why one is
// not given.
#include <cstdint>

class CBinaryStream;
class CProject;
class CXError;

enum : uint32_t { kErrExecutionPartNotFound = 1025 };

// The project's element of those names (either may be null) and kind, in
// the nation's language, its execution part read into destination when one
// is given; the flags are the project search's. Null when found; else error,
// filled: the search's own failure, or 1025 with the name when no library
// holds the element (or there is no project).
CXError* pRequestElementByNames(CProject* project, uint32_t nation, CXError& error, const char16_t* logicalName,
                                const char16_t* physicalName, CBinaryStream* destination, uint32_t kind,
                                uint32_t flags) noexcept;
