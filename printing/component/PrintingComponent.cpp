/*
 * Creates a new printing object for its one class id and answers null for any other id.
 */
#include "printing/component/PrintingComponent.h"

#include "common/component/PrintingObject.h"
#include "printing/object/PrintingObject.h"

namespace printing {

void* pQueryPrintingObject(uint32_t classId) noexcept {
  return classId == kPrintingObjectClass ? static_cast<IPrintingObject*>(CPrintingObject::pCreate()) : nullptr;
}

}  // namespace printing
