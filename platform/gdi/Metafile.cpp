/*
 * Keeps a list of the drawing calls made on a metafile DC, so that the page can be taken away as
 * records. CreateMetafileDc makes a memory DC with a white surface and a recorder; drawing calls
 * then hand their geometry to the Record functions, which return at once on a DC without a
 * recorder. Records keep the order of the calls and copy the pen, brush and clip in force. The
 * surface is painted as well, and RecordImage reads its pixels back. TakeMetafile moves the page
 * out and leaves an empty one of the same size.
 */
#include "platform/gdi/Metafile.h"

#include <algorithm>

#include "platform/Threads.h"
#include "platform/font/FontInstance.h"
#include "platform/gdi/DcStore.h"
#include "platform/gdi/MetafileRecorder.h"
#include "platform/gdi/Objects.h"

namespace platform::gdi {

namespace {

constexpr int32_t kLargestPageSide = 20000;
constexpr uint32_t kPaperWhite = 0x00FFFFFF;

// The recorder belongs to the DC, which the target keeps alive, so the pointer holds for the
// length of the call.
MetafileRecorder* RecorderOf(DrawTarget& target) { return target.Dc().recorder.get(); }

MetaPen PenOf(const DcState& state) {
  MetaPen pen;
  auto object = ObjectSlots().Find(state.pen);
  // The type is checked before the cast below; a handle that is gone or of another type leaves the
  // default pen.
  if (!object || object->type != OBJ_PEN) return pen;
  const LogPen& logical = static_cast<PenObject&>(*object).pen;
  pen.none = logical.style == PS_NULL;
  pen.colour = logical.colour;
  // A logical width of 0 is recorded as 1 pixel.
  pen.width = std::max(1, logical.width.x);
  pen.style = logical.style;
  return pen;
}

// Keeps just the colour and whether the brush is null, under the same handle rule as PenOf.
MetaBrush BrushOf(const DcState& state) {
  MetaBrush brush;
  auto object = ObjectSlots().Find(state.brush);
  if (!object || object->type != OBJ_BRUSH) return brush;
  const LogBrush& logical = static_cast<BrushObject&>(*object).brush;
  brush.none = logical.style == BS_NULL;
  brush.colour = logical.colour;
  return brush;
}

// Values are copied, so deleting or reselecting objects later leaves the record unchanged. The
// reference points into the page's list: fill it in before adding another record.
MetaRecord& NewRecord(MetafileRecorder& recorder, DrawTarget& target, MetaKind kind) {
  MetaRecord& record = recorder.page.records.emplace_back();
  record.kind = kind;
  record.clipped = target.Dc().state.hasClip;
  // Stores the target's effective clip in surface coordinates, but only when the DC has a clip
  // set.
  if (record.clipped) record.clip = target.Clip().Rects();
  record.pen = PenOf(target.Dc().state);
  record.brush = BrushOf(target.Dc().state);
  return record;
}

}  // namespace

void RecordShape(DrawTarget& target, MetaKind kind, const Rect& rect, Point corner) {
  MetafileRecorder* recorder = RecorderOf(target);
  if (!recorder) return;
  MetaRecord& record = NewRecord(*recorder, target, kind);
  record.rect = rect;
  record.corner = corner;
}

void RecordPath(DrawTarget& target, MetaKind kind, const std::vector<Point>& points) {
  MetafileRecorder* recorder = RecorderOf(target);
  if (!recorder) return;
  NewRecord(*recorder, target, kind).points = points;
}

void RecordFill(DrawTarget& target, const Rect& rect, ColourRef colour) {
  MetafileRecorder* recorder = RecorderOf(target);
  if (!recorder) return;
  MetaRecord& record = NewRecord(*recorder, target, MetaKind::kFill);
  record.rect = rect;
  // FillRect has its own brush and no pen, so the DC's, copied by NewRecord, are replaced.
  record.brush = {false, colour};
  record.pen = {};
}

void RecordText(DrawTarget& target, font::FontInstance& font, const std::u16string& text,
                const std::vector<int32_t>& offsets, int32_t width, Point origin, const Rect* extraClip, bool opaque) {
  MetafileRecorder* recorder = RecorderOf(target);
  if (!recorder || text.empty()) return;
  MetaRecord& record = NewRecord(*recorder, target, MetaKind::kText);
  if (extraClip) {
    // Works on a copy, so the extra clip narrows this record and not the target. The record counts
    // as clipped even when the DC has no clip.
    Region clip = target.Clip();
    clip.Intersect(*extraClip);
    record.clipped = true;
    record.clip = clip.Rects();
  }
  const DcState& state = target.Dc().state;
  MetaText& run = record.text;
  if (auto object = ObjectSlots().Find(state.font); object && object->type == OBJ_FONT)
    run.font = static_cast<FontObject&>(*object).font;
  const TextMetric& metrics = font.Metrics();
  run.fontFile = font.FilePath();
  // The em size is the cell height without internal leading: height 16 with leading 3 gives 13.
  run.emPixels = metrics.height - metrics.internalLeading;
  run.ascent = metrics.ascent;
  run.descent = metrics.descent;
  run.colour = state.textColour;
  run.opaque = opaque;
  run.backColour = state.backColour;
  run.origin = origin;
  run.width = width;
  run.text = text;
  run.offsets = offsets;
}

// Must run after the pixels are painted, since it copies what the page shows now, earlier drawing
// included.
void RecordImage(DrawTarget& target, const Rect& rect) {
  MetafileRecorder* recorder = RecorderOf(target);
  if (!recorder) return;
  Surface& page = target.Target();
  // Cutting to the page keeps the reads in bounds, and an area wholly outside adds no record.
  const Rect area = rect.Normalized().Intersect(page.Bounds());
  if (area.IsEmpty()) return;
  MetaRecord& record = NewRecord(*recorder, target, MetaKind::kImage);
  record.rect = area;
  record.pixels.reserve(size_t(area.Width()) * size_t(area.Height()));
  for (int32_t y = area.top; y < area.bottom; ++y)
    for (int32_t x = area.left; x < area.right; ++x) record.pixels.push_back(page.Read(x, y) & 0x00FFFFFF);
}

Hdc CreateMetafileDc(int32_t width, int32_t height, int32_t dpi) noexcept {
  if (width <= 0 || height <= 0 || width > kLargestPageSide || height > kLargestPageSide || dpi <= 0) {
    SetLastError(kErrorInvalidParameter);
    return 0;
  }
  auto dc = std::make_shared<DeviceContext>();
  dc->kind = DcKind::kMemory;
  dc->thread = CurrentThreadId();
  ResetStateObjects(dc->state);
  dc->surface = std::make_shared<Surface>(width, height, 32, false);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) dc->surface->Write(x, y, kPaperWhite);
  // The recorder and its page are set up before Add makes the DC reachable by handle; the handle
  // field has to wait for Add's answer.
  dc->recorder = std::make_shared<MetafileRecorder>();
  dc->recorder->page.width = width;
  dc->recorder->page.height = height;
  dc->recorder->page.dpi = dpi;
  const Hdc handle = DcSlots().Add(dc);
  if (!handle) {
    SetLastError(kErrorNotEnoughMemory);
    return 0;
  }
  dc->handle = handle;
  return handle;
}

bool TakeMetafile(Hdc handle, Metafile* out) noexcept {
  auto dc = FindDc(handle);
  if (!dc || !dc->recorder || !out) return false;
  *out = std::move(dc->recorder->page);
  // A moved-from page has no dependable contents, so a fresh one is put in and its size and dpi
  // are copied back from out. The surface keeps its pixels.
  dc->recorder->page = Metafile{};
  dc->recorder->page.width = out->width;
  dc->recorder->page.height = out->height;
  dc->recorder->page.dpi = out->dpi;
  return true;
}

// Shares ownership, so the page outlives the DC if the caller holds it; null for a DC that is not
// a metafile's.
std::shared_ptr<Surface> MetafilePage(Hdc handle) noexcept {
  auto dc = FindDc(handle);
  return dc && dc->recorder ? dc->surface : nullptr;
}

}  // namespace platform::gdi
