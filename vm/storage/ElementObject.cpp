/*
 * Drops one reference to an element object, and finishes and deletes it at zero.
 */
#include "vm/storage/ElementObject.h"

int32_t ReleaseElementObject(CElementObject* object, CExecContext* context) noexcept {
  if (!object) return 0;
  // The count left is kept locally, because the object may be gone before the return.
  const int32_t left = object->m_nRefCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (left == 0) {
    object->Finish(context);
    delete object;
  }
  return left;
}
