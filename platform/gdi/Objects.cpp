/*
 * Creates, looks up, describes and deletes drawing objects, which share one slot table for the
 * whole process. The creating calls check their arguments, build an object and pass it to
 * AddObject, which turns it into a handle. Stock objects live in the same table, but are made
 * together on first use and carry a flag that deletion and the live count respect. Deletion also
 * consults the device contexts, because their states refer to objects by handle.
 */
#include "platform/gdi/Objects.h"

#include <array>
#include <cstring>
#include <mutex>

#include "platform/gdi/DcStore.h"

namespace platform::gdi {

namespace {

// Answers null for an index with no case here, which leaves that stock slot at 0.
std::shared_ptr<GdiObject> MakeStock(int32_t which) {
  auto brush = [](uint32_t style, ColourRef c) { return std::make_shared<BrushObject>(LogBrush{style, c, 0}); };
  auto pen = [](uint32_t style, ColourRef c) { return std::make_shared<PenObject>(LogPen{style, {1, 0}, c}); };
  switch (which) {
    case WHITE_BRUSH: return brush(BS_SOLID, Rgb(255, 255, 255));
    case LTGRAY_BRUSH: return brush(BS_SOLID, Rgb(192, 192, 192));
    case GRAY_BRUSH: return brush(BS_SOLID, Rgb(128, 128, 128));
    case DKGRAY_BRUSH: return brush(BS_SOLID, Rgb(64, 64, 64));
    case BLACK_BRUSH: return brush(BS_SOLID, 0);
    case NULL_BRUSH: return brush(BS_NULL, 0);
    case WHITE_PEN: return pen(PS_SOLID, Rgb(255, 255, 255));
    case BLACK_PEN: return pen(PS_SOLID, 0);
    case NULL_PEN: return pen(PS_NULL, 0);
    case SYSTEM_FONT: {
      LogFont font{};
      // In GDI's font convention a negative height means character height, not cell height.
      font.height = -12;
      font.weight = FW_BOLD;
      std::memcpy(font.faceName, u"System", sizeof(u"System"));
      return std::make_shared<FontObject>(font);
    }
    case DEFAULT_PALETTE: return std::make_shared<PaletteObject>(std::vector<uint32_t>{0x000000, 0xFFFFFF});
    default: return nullptr;
  }
}

struct Stock {
  std::array<Hgdi, kStockObjectCount> objects{};
  Hgdi bitmap = 0;
};

// The function-local static builds the set once, even if threads race for it, and the set is never
// freed.
Stock& Stocks() {
  static Stock* stock = [] {
    auto* made = new Stock;
    for (int32_t i = 0; i < kStockObjectCount; ++i) {
      std::shared_ptr<GdiObject> object = MakeStock(i);
      if (!object) continue;
      object->stock = true;
      made->objects[static_cast<size_t>(i)] = AddObject(object);
    }
    auto bitmap = std::make_shared<BitmapObject>(std::make_shared<Surface>(1, 1, 1, true), false);
    bitmap->stock = true;
    made->bitmap = AddObject(bitmap);
    return made;
  }();
  return *stock;
}

// Saved states count as well: restoring one brings its handles back into use, so an object named
// there has to survive.
bool IsSelectedSomewhere(Hgdi object) {
  for (const auto& dc : DcSlots().All()) {
    const DcState& s = dc->state;
    if (s.pen == object || s.brush == object || s.font == object || s.bitmap == object) return true;
    for (const DcState& saved : dc->saved)
      if (saved.pen == object || saved.brush == object || saved.font == object || saved.bitmap == object)
        return true;
  }
  return false;
}

// Copies only a prefix when the buffer is short. A palette count takes 2 bytes: size 1 copies 1,
// size 100 copies 2, size 0 or less copies nothing and answers 0, and a null buffer answers 2
// whatever the size.
template <typename Record>
int32_t CopyRecord(const Record& record, int32_t size, void* buffer) {
  if (!buffer) return sizeof(Record);
  int32_t count = size < static_cast<int32_t>(sizeof(Record)) ? size : static_cast<int32_t>(sizeof(Record));
  if (count <= 0) return 0;
  std::memcpy(buffer, &record, static_cast<size_t>(count));
  return count;
}

}  // namespace

HandleSlots<GdiObject>& ObjectSlots() {
  static auto* slots = new HandleSlots<GdiObject>(kTagObject);
  return *slots;
}

Hgdi AddObject(std::shared_ptr<GdiObject> object) {
  Hgdi handle = ObjectSlots().Add(std::move(object));
  if (!handle) SetLastError(kErrorNotEnoughMemory);
  return handle;
}

Hgdi StockBitmap() { return Stocks().bitmap; }

Hgdi CreatePen(uint32_t style, int32_t width, ColourRef colour) noexcept {
  if (style != PS_SOLID && style != PS_DASH && style != PS_DOT && style != PS_NULL) {
    SetLastError(kErrorInvalidParameter);
    return 0;
  }
  // Widths below 1 are stored as 1, and the mask drops the colour's top byte, leaving the three
  // channels.
  return AddObject(std::make_shared<PenObject>(LogPen{style, {width < 1 ? 1 : width, 0}, colour & 0xFFFFFF}));
}

Hgdi CreateSolidBrush(ColourRef colour) noexcept { return CreateBrush({BS_SOLID, colour, 0}); }

Hgdi CreateBrush(const LogBrush& brush) noexcept {
  if (brush.style == BS_PATTERN) return CreatePatternBrush(static_cast<Hgdi>(brush.hatch));
  if (brush.style != BS_SOLID && brush.style != BS_NULL) {
    SetLastError(kErrorInvalidParameter);
    return 0;
  }
  return AddObject(std::make_shared<BrushObject>(LogBrush{brush.style, brush.colour & 0xFFFFFF, 0}));
}

Hgdi CreatePatternBrush(Hgdi bitmap) noexcept {
  auto source = FindObjectOf<BitmapObject>(bitmap, OBJ_BITMAP);
  if (!source) return 0;
  auto brush = std::make_shared<BrushObject>(LogBrush{BS_PATTERN, 0, static_cast<int32_t>(bitmap)});
  // The brush gets a Surface object of its own, so painting does not look up the bitmap handle
  // again; the handle in hatch remains just a number that ObjectInfo reports.
  brush->pattern = std::make_shared<Surface>(*source->surface);
  return AddObject(brush);
}

Hgdi StockObject(int32_t which) noexcept {
  if (which < 0 || which >= kStockObjectCount) return 0;
  return Stocks().objects[static_cast<size_t>(which)];
}

bool DeleteObject(Hgdi object) noexcept {
  std::shared_ptr<GdiObject> found = ObjectSlots().Find(object);
  if (!found) {
    SetLastError(kErrorInvalidHandle);
    return false;
  }
  // Stock is tested before selection, so deleting a selected stock object still answers true and
  // leaves it in place.
  if (found->stock) return true;
  if (IsSelectedSomewhere(object)) return false;
  ObjectSlots().Remove(object);
  return true;
}

uint32_t ObjectType(uint32_t handle) noexcept {
  // DC handles belong to another slot table, so the tag decides which one to search.
  if (TagOfHandle(handle) == kTagDc) {
    auto dc = DcSlots().Find(handle);
    return !dc ? 0 : dc->kind == DcKind::kMemory ? OBJ_MEMDC : OBJ_DC;
  }
  std::shared_ptr<GdiObject> found = ObjectSlots().Find(handle);
  return found ? found->type : 0;
}

int32_t ObjectInfo(Hgdi object, int32_t size, void* buffer) noexcept {
  std::shared_ptr<GdiObject> found = ObjectSlots().Find(object);
  if (!found) {
    SetLastError(kErrorInvalidHandle);
    return 0;
  }
  switch (found->type) {
    case OBJ_PEN: return CopyRecord(static_cast<PenObject&>(*found).pen, size, buffer);
    case OBJ_BRUSH: return CopyRecord(static_cast<BrushObject&>(*found).brush, size, buffer);
    case OBJ_FONT: return CopyRecord(static_cast<FontObject&>(*found).font, size, buffer);
    case OBJ_PAL: {
      uint16_t count = static_cast<uint16_t>(static_cast<PaletteObject&>(*found).entries.size());
      return CopyRecord(count, size, buffer);
    }
    case OBJ_BITMAP: {
      auto& bitmap = static_cast<BitmapObject&>(*found);
      const Surface& s = *bitmap.surface;
      // Rows of a plain bitmap are reported padded to 16 bits: 10 pixels at 1 bit give (10 + 15) /
      // 16 * 2 = 2 bytes, and 17 pixels give 4.
      BitmapRecord record{0,
                          s.Width(),
                          s.Height(),
                          (s.Width() * s.BitsPerPixel() + 15) / 16 * 2,
                          1,
                          s.BitsPerPixel(),
                          bitmap.dibSection ? static_cast<uint32_t>(reinterpret_cast<uintptr_t>(s.Bits())) : 0};
      if (bitmap.dibSection) record.widthBytes = s.RowBytes();
      return CopyRecord(record, size, buffer);
    }
    default: SetLastError(kErrorInvalidHandle); return 0;
  }
}

ColourRef ObjectColour(Hgdi object) noexcept {
  std::shared_ptr<GdiObject> found = ObjectSlots().Find(object);
  if (!found) return kInvalidColour;
  if (found->type == OBJ_PEN) return static_cast<PenObject&>(*found).pen.colour;
  // Null and pattern brushes have no single colour, so they end at the invalid value.
  if (found->type == OBJ_BRUSH && static_cast<BrushObject&>(*found).brush.style == BS_SOLID)
    return static_cast<BrushObject&>(*found).brush.colour;
  return kInvalidColour;
}

size_t LiveObjectCount() noexcept {
  size_t count = 0;
  for (const auto& object : ObjectSlots().All()) count += !object->stock;
  return count;
}

}  // namespace platform::gdi
