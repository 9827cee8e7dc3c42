#include "vm/types/values/BindOwnValueOperations.h"

#include "common/values/ValueOperationLink.h"
#include "vm/types/values/ValueExports.h"

void BindOwnValueOperations() noexcept {
  // Bound through the link's own function types, so a signature that drifts
  // from the exports no longer compiles.
  SValueOperationLink link;
  link.pConversion = &nConversionDepassementExt;
  link.pFinConversion = &FinConversion;
  link.pDivision = &nDivisionEx;
  BindValueOperations(link);
}
