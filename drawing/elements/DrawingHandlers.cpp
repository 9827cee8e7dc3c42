#include "drawing/elements/DrawingHandlers.h"

#include <cstdint>
#include <cstring>

#include "drawing/component/DrawingLibrary.h"

void EndDrawingHandler(void*, CComponentBase*, void**) {}

void RasterModeHandler(void*, CComponentBase* library, void** arguments) {
  if (!library || !arguments || !arguments[0]) return;
  int32_t mode;
  std::memcpy(&mode, arguments[0], sizeof mode);
  static_cast<CDrawingLibrary*>(library)->SetRasterMode(mode);
}

void NothingHandler(void*, CComponentBase*, void**) {}
