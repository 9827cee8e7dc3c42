#pragma once
// Elements a host names by a property request: a name, the indexes or
// the text subscript that narrow it, a sub-element, a position and, for the
// property exports, the property of the element that is read or written.
#include <cstdint>

class CExecContext;
class CXError;
class IVariable;
class CTypedValue;
struct CStackEntry;

struct KSEPropertyRequest {
  IVariable* pElement = nullptr;  // the element found (output, one reference)
  const char16_t* pszName = nullptr;
  int32_t nPosition = -1;  // -1: none
  uint32_t nIndexCount = 0;  // 0 to 2
  int32_t anIndexes[2] = {0, 0};
  uint32_t nSubElement = 0;  // 0: none
  uint32_t nSubIndexCount = 0;  // 0 to 2
  int32_t anSubIndexes[2] = {0, 0};
  const char16_t* pszSubscript = nullptr;  // used when there are no indexes
  int32_t nProperty = -1;  // -1: the element's own value
};

// Finds the record's element in the context, the window being the context's
// current one for the time of the call (then put back): the name looked up,
// narrowed by its indexes (or its text subscript), then by its property.
// Answers 0 with the element in the record; 14 when the name gives no
// element (error 1017 with the name); 10 when the lookup or a narrowing
// fails, and for a sub-element or a position, which no element of this
// machine answers. The error goes into pError (the context's own is then
// reset), or stays in the context's when pError is the context's or null.
uint32_t ResolveElementPath(CExecContext* pContext, KSEPropertyRequest* pRecord, void* pWindow,
                            CXError* pError) noexcept;

// Resolves the record as ResolveElementPath does, reads the element's value
// into the dead slot pDestination and, when pTyped is given, converts it
// into that typed value; 8 when the read or the conversion fails (the slot
// dead again). The record's element is given back before answering.
uint32_t ReadElementPath(CExecContext* pContext, KSEPropertyRequest* pRecord, CTypedValue* pTyped,
                         CStackEntry* pDestination, void* pWindow, CXError* pError) noexcept;
