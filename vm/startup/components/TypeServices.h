#pragma once
// The machine's type services for components: the two forms of element
// link objects (made by the built-in layer, which installs their makers at
// library start), a type by name and the rebasing of element paths. The
// operations keep their positions in the table.
#include <cstdint>

#include "common/strings/CRefString.h"

class CValueType;
class CXError;

// Makers of the link objects: the bare form for an object that only takes
// part as a partner, the bound form whose own element the source yields.
struct SElementLinkMakers {
  void* (*pfnBare)(void* pSource) noexcept = nullptr;
  void* (*pfnBound)(void* pSource) noexcept = nullptr;
};
void SetElementLinkMakers(const SElementLinkMakers& makers) noexcept;

class ITypeServices {
 public:
  // 0: the type of a descriptor, created (and its component loaded) when
  // needed; 1: the type of a name; null when none.
  virtual const CValueType* pFindTypeByDescriptor(const char16_t* pszDescriptor, CXError* pError) noexcept = 0;
  virtual const CValueType* pFindTypeByName(const char16_t* pszName) noexcept = 0;
  // 2, 3: a new link object (count 1), null when none can be made.
  virtual void* pNewBareLink(void* pSource) noexcept = 0;
  virtual void* pNewBoundLink(void* pSource) noexcept = 0;
  virtual const CValueType* pGetTypeByName(const char16_t* pszName, CXError* pError) noexcept = 0;  // 4
  virtual void RebasePath(CRefString* pOut, const char16_t* pszPath, const char16_t* pszPrefix,
                          const char16_t* pszReplacement) noexcept = 0;                        // 5
  virtual int32_t nQuery6() noexcept { return 0; }                                              // 6
  // 7: a conversion's result code as an error, with the type codes of the
  // two operands (-1: not given); answers the code to go on with.
  virtual int32_t nReportConversionResult(CXError* pError, int32_t nResult, int32_t nType1,
                                          int32_t nType2) noexcept = 0;

 protected:
  ~ITypeServices() = default;
};

// The machine's one type-services object.
ITypeServices& VmTypeServices() noexcept;
