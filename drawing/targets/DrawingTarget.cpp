/*
 * Ends a target with its last reference and finds pixels through the bitmap its device context
 * holds at the call.
 */
#include "drawing/targets/DrawingTarget.h"

#include "platform/gdi/Dc.h"
#include "platform/gdi/Objects.h"

using namespace platform::gdi;

int32_t CTargetBase::Release() noexcept {
  // Kept in a local because DestroyAndFree deletes the object.
  const int32_t count = --m_references;
  if (count == 0) DestroyAndFree();
  return count;
}

Hgdi CDCTarget::LockBitmap() noexcept { return CurrentObject(m_dc, OBJ_BITMAP); }

void* CDCTarget::GetBits() noexcept {
  const Hgdi bitmap = LockBitmap();
  BitmapRecord record{};
  if (!bitmap || ObjectInfo(bitmap, sizeof record, &record) != int32_t(sizeof record)) return nullptr;
  return reinterpret_cast<void*>(uintptr_t(record.bits));
}

void CDCTarget::GetSize(int32_t* width, int32_t* height) noexcept {
  // Either pointer may be null; -1 is reported without measuring.
  if (width) *width = -1;
  if (height) *height = -1;
}
