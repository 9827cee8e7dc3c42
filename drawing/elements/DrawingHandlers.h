#pragma once
// The handlers of the language functions this build offers. Each receives
// the machine's call record, the component's library object and one
// pointer per declared parameter of its syntax (null when the call left it
// out); the templates take the syntax's parameter count.
#include <cstdint>

class CComponentBase;

// End drawing on the current destination, or on the given one.
void EndDrawingHandler(void* call, CComponentBase* library, void** arguments);
void EndDrawingOnHandler(void* call, CComponentBase* library, void** arguments);
// Begin drawing on a destination, with its options when given.
template <uint32_t Count>
void BeginDrawingHandler(void* call, CComponentBase* library, void** arguments);
void RasterModeHandler(void* call, CComponentBase* library, void** arguments);
template <uint32_t Count>
void LineHandler(void* call, CComponentBase* library, void** arguments);
template <uint32_t Count>
void PointHandler(void* call, CComponentBase* library, void** arguments);
template <uint32_t Count>
void PenHandler(void* call, CComponentBase* library, void** arguments);
template <uint32_t Count>
void BrushHandler(void* call, CComponentBase* library, void** arguments);
template <uint32_t Count>
void RectangleHandler(void* call, CComponentBase* library, void** arguments);
template <uint32_t Count>
void EllipseHandler(void* call, CComponentBase* library, void** arguments);
// The gradient rectangle: four corners, two colours, then optionally the
// angle and the middle colours with their positions.
template <uint32_t Count>
void GradientHandler(void* call, CComponentBase* library, void** arguments);
// The polygon of an array of points, then the fill and the line colours.
template <uint32_t Count>
void PolygonArrayHandler(void* call, CComponentBase* library, void** arguments);
// The elliptic segments (elements 16-18) and the fill of an area (19).
void SegmentHandler(void* call, CComponentBase* library, void** arguments);
void FillAreaHandler(void* call, CComponentBase* library, void** arguments);
// A syntax that takes its arguments and does nothing.
void NothingHandler(void* call, CComponentBase* library, void** arguments);
