#pragma once
// The listing of the project's element names (element 77): a call with
// the kinds (and a prefix) starts a listing and answers its first name,
// each call without them answers the next one.
#include <cstdint>

#include "vm/builtins/tables/BuiltinTables.h"

class CProjectDescription;
class CVMLibraryObject;

// What starts a listing: the kind flags as the program gives them (each
// flag asks for a kind of element: windows, reports, queries...), the
// prefix written before each name and the run mode, which gives the
// platform's window kinds.
struct SElementListingRequest {
  int32_t kinds = 0;
  const char16_t* pszPrefix = nullptr;
  int32_t runMode = 0;
};

// With a request, lists the elements of the project (and of its
// sub-projects) into the object's name list; answers the next name of the
// listing, the empty text past its end or before any listing.
const char16_t* pNextElementName(CVMLibraryObject& object, const CProjectDescription* project,
                                 const SElementListingRequest* request) noexcept;

SBuiltinFamily ElementListingFamily() noexcept;
