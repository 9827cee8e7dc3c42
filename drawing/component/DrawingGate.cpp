/*
 * Ends drawing on a destination through the current library object, and creates the gate or the
 * factory by class id.
 */
#include "drawing/component/DrawingGate.h"

#include <new>

#include "common/component/DrawingInterfaces.h"
#include "drawing/component/DrawingFactory.h"
#include "drawing/component/DrawingLibrary.h"

void CDrawingGate::EndDrawingOn(void* destination) noexcept {
  CDrawingLibrary* library = CDrawingLibrary::pCurrent();
  // The test of destination matters: EndDrawing takes null to mean the current destination and
  // would end that one instead.
  if (library && destination) library->EndDrawing(static_cast<IDrawingDestination*>(destination));
}

void* pQueryDrawingObject(uint32_t classId) noexcept {
  if (classId == kEndDrawingGateClass) return static_cast<KelscriptPNT*>(new (std::nothrow) CDrawingGate);
  if (classId == kDrawingFactoryClass) return static_cast<IDrawingObjectFactory*>(new (std::nothrow) CDrawingFactory);
  return nullptr;
}
