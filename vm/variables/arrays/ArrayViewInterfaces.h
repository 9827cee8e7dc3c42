#pragma once
// The method interfaces of array views, bound as those of arrays: each
// binding makes a new view on the member's description and stored elements,
// which the bound interface holds. A view never changes its size, so the
// interfaces that add or delete elements are refused with error 2326.
#include <cstdint>

#include "vm/variables/arrays/CollectionInterfaces.h"

class CArrayDescription;

// The binders answer 1 on success, 0 on failure (error set); a holder
// releases the interface it held before.
// A: counting rows and list assignment; one or two dimensions (2310).
int32_t nBindViewInfo(CArrayDescription* pDescription, uint8_t* pElements, ICollectionInfo** ppHolder,
                      CXError* pError) noexcept;
// D: element objects; one dimension required (2309).
int32_t nBindViewReader(CArrayDescription* pDescription, uint8_t* pElements, IElementReader** ppHolder,
                        CXError* pError) noexcept;
// C, E and F (adding, inserting, deleting elements or rows): always 0 with error 2326.
int32_t nBindViewResizing(CXError* pError) noexcept;
