#include "drawing/targets/DrawingTarget.h"

#include "platform/gdi/Dc.h"
#include "platform/gdi/Objects.h"

using namespace platform::gdi;

Hgdi CDCTarget::LockBitmap() noexcept { return CurrentObject(m_dc, OBJ_BITMAP); }

void* CDCTarget::GetBits() noexcept {
  const Hgdi bitmap = LockBitmap();
  BitmapRecord record{};
  if (!bitmap || ObjectInfo(bitmap, sizeof record, &record) != int32_t(sizeof record)) return nullptr;
  return reinterpret_cast<void*>(uintptr_t(record.bits));
}
