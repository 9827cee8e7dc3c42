#include "drawing/component/DrawingGate.h"

#include <new>

#include "drawing/component/DrawingLibrary.h"

void CDrawingGate::EndDrawingOn(void*) noexcept {}

void* pQueryDrawingObject(uint32_t classId) noexcept {
  return classId == kDrawingGateClass ? static_cast<KelscriptPNT*>(new (std::nothrow) CDrawingGate) : nullptr;
}
