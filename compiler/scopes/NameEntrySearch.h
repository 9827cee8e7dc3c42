#pragma once
// The search of a scope's names by what the caller asks for: the
// declarations in force where it stands, those declared for other lines or
// configurations, or the names of the scope's own elements.
#include <cstdint>

class CCompileEnvironment;
class CNameTable;
struct CNameEntry;
struct CNameKey;

// The classes of names a search accepts.
enum : int32_t {
  kNamesInForce = 0,     // declarations in force at the line, and other names
  kNamesOutOfRange = 1,  // declarations of other lines or configurations
  kNamesOfElements = 2,  // the scope's element names (kind 113)
};

// The newest entry of the key that the class accepts, or null. Names of
// kinds 53 and 114 are never found. A local or a loop's own variable is in
// force when the line lies between its first and last lines (either -1:
// every line) and the configurations the compilation targets all lie in
// the ones it exists in (0: all).
CNameEntry* pFindNameEntry(CNameTable& table, const CCompileEnvironment& environment, CNameKey& key, int32_t line,
                           int32_t nameClass) noexcept;
