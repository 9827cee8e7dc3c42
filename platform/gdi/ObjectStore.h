/*
 * Defines the records that GDI handles resolve to: a common base with a type tag, and a derived
 * record for each object kind. Objects enter one shared slot table through AddObject and come back
 * as shared pointers, so an object stays alive while a caller holds it, even once its handle is
 * removed. FindObjectOf is the typed way in, and its cast rests on every constructor here setting
 * the matching tag.
 */
#pragma once
// The objects behind GDI handles, for the files of the drawing layer.
#include <memory>
#include <vector>

#include "platform/gdi/HandleSlots.h"
#include "platform/gdi/Records.h"
#include "platform/gdi/Region.h"
#include "platform/gdi/Surface.h"

namespace platform::font {
class FontInstance;
}

namespace platform::gdi {

struct GdiObject {
  explicit GdiObject(uint32_t objectType) : type(objectType) {}
  virtual ~GdiObject() = default;
  uint32_t type;
  bool stock = false;
};

struct PenObject : GdiObject {
  explicit PenObject(const LogPen& p) : GdiObject(OBJ_PEN), pen(p) {}
  LogPen pen;
};

struct BrushObject : GdiObject {
  explicit BrushObject(const LogBrush& b) : GdiObject(OBJ_BRUSH), brush(b) {}
  LogBrush brush;
  // CreatePatternBrush fills this in after construction; CreateBrush leaves it null for solid and
  // null brushes.
  std::shared_ptr<Surface> pattern;  // BS_PATTERN
};

struct BitmapObject : GdiObject {
  explicit BitmapObject(std::shared_ptr<Surface> s, bool dib)
      : GdiObject(OBJ_BITMAP), surface(std::move(s)), dibSection(dib) {}
  std::shared_ptr<Surface> surface;
  bool dibSection;
  Hdc selectedInto = 0;
};

struct FontObject : GdiObject {
  explicit FontObject(const LogFont& f) : GdiObject(OBJ_FONT), font(f) {}
  LogFont font;
  std::shared_ptr<font::FontInstance> instance;
};

struct RegionObject : GdiObject {
  explicit RegionObject(Region r) : GdiObject(OBJ_REGION), region(std::move(r)) {}
  Region region;
};

struct PaletteObject : GdiObject {
  explicit PaletteObject(std::vector<uint32_t> e) : GdiObject(OBJ_PAL), entries(std::move(e)) {}
  std::vector<uint32_t> entries;  // 0x00RRGGBB
};

HandleSlots<GdiObject>& ObjectSlots();
Hgdi AddObject(std::shared_ptr<GdiObject> object);

// A dead handle and one of another kind fail alike: null, with the invalid-handle error set.
template <typename T>
std::shared_ptr<T> FindObjectOf(Hgdi handle, uint32_t type) {
  std::shared_ptr<GdiObject> object = ObjectSlots().Find(handle);
  if (!object || object->type != type) {
    SetLastError(kErrorInvalidHandle);
    return nullptr;
  }
  return std::static_pointer_cast<T>(object);
}

// The stock 1x1 monochrome bitmap of a new memory DC.
Hgdi StockBitmap();

}  // namespace platform::gdi
