#pragma once
// Drawing objects behind GDI handles: pens, brushes, bitmaps, fonts, regions
// and palettes, and the stock objects that every device context starts with.
//
//   CreatePen / CreatePenIndirect        CreatePen
//   CreateSolidBrush / CreateBrushIndirect / CreatePatternBrush
//                                        CreateSolidBrush, CreateBrush, CreatePatternBrush
//   GetStockObject                       StockObject
//   DeleteObject                         DeleteObject
//   GetObjectW / GetObjectType           ObjectInfo, ObjectType
//   CreateRectRgn / CombineRgn / ...     platform/gdi/Clip.h
//   CreateFontIndirectW                  platform/gdi/Text.h
//   CreateBitmap / CreateDIBSection      platform/gdi/Bitmaps.h
#include <cstdint>

#include "platform/Export.h"
#include "platform/gdi/Records.h"

namespace platform::gdi {

KP_PLATFORM_API Hgdi CreatePen(uint32_t style, int32_t width, ColourRef colour) noexcept;
KP_PLATFORM_API Hgdi CreateSolidBrush(ColourRef colour) noexcept;
// BS_SOLID, BS_NULL and BS_PATTERN (hatch = the pattern bitmap) brushes.
KP_PLATFORM_API Hgdi CreateBrush(const LogBrush& brush) noexcept;
KP_PLATFORM_API Hgdi CreatePatternBrush(Hgdi bitmap) noexcept;
KP_PLATFORM_API Hgdi StockObject(int32_t which) noexcept;

// Stock objects are never deleted (true); an object selected into a device
// context is not deleted (false).
KP_PLATFORM_API bool DeleteObject(Hgdi object) noexcept;

// The OBJ_ type of an object or DC; 0 for an unknown handle.
KP_PLATFORM_API uint32_t ObjectType(uint32_t handle) noexcept;

// GetObjectW: copies up to `size` bytes of the object's record (LogPen,
// LogBrush, BitmapRecord, LogFont, a palette's entry count as uint16) and
// answers the bytes copied, or the record size when `buffer` is null; 0 for
// an unknown handle (error 6).
KP_PLATFORM_API int32_t ObjectInfo(Hgdi object, int32_t size, void* buffer) noexcept;

// The colour of a solid brush or a pen; kInvalidColour for other handles.
KP_PLATFORM_API ColourRef ObjectColour(Hgdi object) noexcept;

// Live objects that are not stock objects (for leak checks).
KP_PLATFORM_API size_t LiveObjectCount() noexcept;

}  // namespace platform::gdi
