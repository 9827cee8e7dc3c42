#include "vm/variables/storage/ElementObject.h"

#include "vm/types/classes/ObjectRef.h"

int32_t ReleaseElementObject(CElementObject* object, CExecContext* context) noexcept {
  if (!object) return 0;
  const int32_t left = object->m_nRefCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (left == 0) {
    object->Finish(context);
    delete object;
  }
  return left;
}

namespace {

// References of kind 31 count the element objects they hold; those have no
// data of their own.
constexpr SHeldObjectOps kElementObjectOps{
    [](void* object) noexcept { static_cast<CElementObject*>(object)->AddRef(); },
    [](void* object, CExecContext* context) noexcept {
      ReleaseElementObject(static_cast<CElementObject*>(object), context);
    },
    nullptr, nullptr};
[[maybe_unused]] const bool gbOpsInstalled = (SetHeldObjectOps(kRefElementObject, &kElementObjectOps), true);

}  // namespace
