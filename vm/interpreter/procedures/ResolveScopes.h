#pragma once
// The library (its code index) in which procedure and element names are
// resolved: found by name among the project and the components it uses,
// kept in the context's resolve scope, and the elements found in it.
#include <cstdint>

class CCodeStore;
class CExecContext;

enum : uint32_t {
  kErrNoLibraryOfName = 3103,  // the project has no library of the name
};

// The code index of the library of a name: the project's own for the
// name of the context's link (case ignored), else the one the project
// behind the link finds; null with error 3103 in the context's error when
// there is none.
CCodeStore* pFindLibraryByName(CExecContext* p, const char16_t* pszName) noexcept;

// Names resolve in the library of the name from now on (0 for the
// project's own index, unless an element is asked); with an element name,
// a value object holding that library's element of that name is pushed
// (none: error 1017). 1 done, 0 failed with the error in the context's error.
int32_t nSetResolveScope(CExecContext* p, const char16_t* pszLibrary, const char16_t* pszElement) noexcept;
