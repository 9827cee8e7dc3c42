// The preview pages: each recorded page written as an enhanced metafile by
// libuemf, in device units at the page's resolution, with the page's size
// in hundredths of a millimetre as its frame.
extern "C" {
#include <uemf.h>
}

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "common/text/Utf8.h"
#include "printing/component/PrintingModule.h"
#include "printing/object/PrintingObject.h"
#include "printing/output/PageWriters.h"

namespace printing {

namespace {

using platform::gdi::MetaKind;
using platform::gdi::MetaRecord;

// The record buffer starts at 1 MiB and grows by 256 KiB at a time; the handle table starts with
// 128 places and grows by 128.
constexpr uint32_t kInitialSize = 1 << 20;
constexpr uint32_t kChunk = 1 << 18;
constexpr uint32_t kHandles = 128;
constexpr uint32_t kMapModeText = 1;

U_COLORREF Colour(uint32_t colour) {
  // Red is in the lowest byte, as in a COLORREF: 0x00FF8040 gives red 0x40, green 0x80 and blue
  // 0xFF.
  return colorref3_set(uint8_t(colour & 0xFF), uint8_t((colour >> 8) & 0xFF), uint8_t((colour >> 16) & 0xFF));
}

U_RECTL Rectl(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  return rectl_set(point32_set(left, top), point32_set(right, bottom));
}

// Writes one metafile: construct it, call Play for each record in drawing order, then bFinish
// once. The first failure clears m_ready for good; later records are then skipped and bFinish
// answers false.
class CEmfPage {
 public:
  CEmfPage(const std::string& path, const platform::gdi::Metafile& page, int32_t height) {
    m_ready = emf_start(path.c_str(), kInitialSize, kChunk, &m_track) == 0 &&
              emf_htable_create(kHandles, kHandles, &m_handles) == 0;
    if (!m_ready) return;
    const int32_t width = page.width, dpi = std::max(1, page.dpi);
    // The product is taken in 64 bits, as units times 2540 would overflow 32 bits above about
    // 845,000 units. At 96 dpi a width of 794 gives 21007 hundredths.
    const auto hundredths = [dpi](int32_t units) { return int32_t(int64_t(units) * 2540 / dpi); };
    const U_SIZEL device = sizel_set(width, height);
    const U_SIZEL millimetres = sizel_set(int32_t(int64_t(width) * 254 / (10 * dpi)), int32_t(int64_t(height) * 254 / (10 * dpi)));
    // Bounds and frame include their last unit, hence the minus one; the device size is a plain
    // count and has none.
    Append(U_EMRHEADER_set(Rectl(0, 0, width - 1, height - 1),
                           Rectl(0, 0, hundredths(width) - 1, hundredths(height) - 1), nullptr, 0, nullptr, device,
                           millimetres, 0));
    // In this mode one logical unit is one device unit, so recorded coordinates go into the file
    // unchanged.
    Append(U_EMRSETMAPMODE_set(kMapModeText));
    Append(U_EMRSETBKMODE_set(U_TRANSPARENT));
    // Text origins lie on the baseline, which is why Text reckons its bounds with the ascent above
    // the origin and the descent below it.
    Append(U_EMRSETTEXTALIGN_set(U_TA_BASELINE));
  }
  ~CEmfPage() {
    // Each pointer is tested by itself because the constructor can stop after making only the
    // first.
    if (m_track) emf_free(&m_track);
    if (m_handles) emf_htable_free(&m_handles);
  }
  CEmfPage(const CEmfPage&) = delete;
  CEmfPage& operator=(const CEmfPage&) = delete;

  bool bReady() const { return m_ready; }
  void Play(const MetaRecord& record);
  bool bFinish() {
    if (!m_ready) return false;
    Append(U_EMREOF_set(0, nullptr, m_track));
    // m_ready is read again because appending the end record can fail too.
    return m_ready && emf_finish(m_track, m_handles) == 0;
  }

 private:
  void Append(char* record) {
    // The 1 makes libuemf free the record once it is appended, so callers pass a new record and do
    // not keep it. A null record, from a maker that ran out of memory, counts as a failure.
    if (!record || emf_append(reinterpret_cast<U_ENHMETARECORD*>(record), m_track, 1) != 0) m_ready = false;
  }
  // Makes an object, selects it; answers its handle.
  uint32_t Select(char* (*make)(uint32_t*, EMFHANDLES*, U_LOGBRUSH), U_LOGBRUSH brush) {
    uint32_t handle = 0;
    Append(make(&handle, m_handles, brush));
    Append(selectobject_set(handle, m_handles));
    return handle;
  }
  uint32_t SelectPen(const platform::gdi::MetaPen& pen) {
    // A stock object needs no making; the answer 0 tells Delete that there is nothing to delete.
    if (pen.none) {
      Append(selectobject_set(U_NULL_PEN, m_handles));
      return 0;
    }
    uint32_t handle = 0;
    Append(createpen_set(&handle, m_handles, logpen_set(U_PS_SOLID, point32_set(pen.width, 0), Colour(pen.colour))));
    Append(selectobject_set(handle, m_handles));
    return handle;
  }
  uint32_t SelectBrush(const platform::gdi::MetaBrush& brush) {
    if (brush.none) {
      Append(selectobject_set(U_NULL_BRUSH, m_handles));
      return 0;
    }
    return Select(createbrushindirect_set, logbrush_set(U_BS_SOLID, Colour(brush.colour), 0));
  }
  void Delete(uint32_t handle) {
    if (handle) Append(deleteobject_set(&handle, m_handles));
  }
  void Text(const MetaRecord& record);
  void Image(const MetaRecord& record);
  void Points(const MetaRecord& record);

  bool m_ready = false;
  EMFTRACK* m_track = nullptr;
  EMFHANDLES* m_handles = nullptr;
};

void CEmfPage::Points(const MetaRecord& record) {
  std::vector<U_POINT16> points;
  int32_t left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
  for (const platform::gdi::Point& p : record.points) {
    // These records hold 16-bit points, so a coordinate of 40000 is written as 32767 instead of
    // wrapping round to a negative one.
    points.push_back(point16_set(int16_t(std::clamp(p.x, -32768, 32767)), int16_t(std::clamp(p.y, -32768, 32767))));
    left = std::min(left, p.x), top = std::min(top, p.y), right = std::max(right, p.x), bottom = std::max(bottom, p.y);
  }
  // Fewer than two points make no line. Leaving here, before a pen or brush is made, means there
  // is nothing to delete.
  if (points.size() < 2) return;
  const uint32_t pen = SelectPen(record.pen);
  // An open line has no inside to fill, so it gets no brush.
  const uint32_t brush = record.kind == MetaKind::kPolygon ? SelectBrush(record.brush) : 0;
  const U_RECTL bounds = Rectl(left, top, right, bottom);
  Append(record.kind == MetaKind::kPolygon ? U_EMRPOLYGON16_set(bounds, uint32_t(points.size()), points.data())
                                           : U_EMRPOLYLINE16_set(bounds, uint32_t(points.size()), points.data()));
  Delete(pen);
  Delete(brush);
}

void CEmfPage::Text(const MetaRecord& record) {
  const platform::gdi::MetaText& run = record.text;
  if (run.text.empty()) return;
  std::vector<uint16_t> face(32, 0);
  for (size_t i = 0; i < 31 && run.font.faceName[i]; ++i) face[i] = run.font.faceName[i];
  // A negative height asks for the em size and not the height of the line. It is at least 1 in
  // size because 0 would mean a default height. A weight of 0 is written as 400, the normal
  // weight.
  U_LOGFONT font = logfont_set(-std::max(1, run.emPixels), 0, run.font.escapement, run.font.escapement,
                               run.font.weight ? run.font.weight : 400, run.font.italic, run.font.underline,
                               run.font.strikeOut, run.font.charSet, 0, 0, 0, 0, face.data());
  uint32_t handle = 0;
  Append(extcreatefontindirectw_set(&handle, m_handles, reinterpret_cast<const char*>(&font), nullptr));
  Append(selectobject_set(handle, m_handles));
  Append(U_EMRSETTEXTCOLOR_set(Colour(run.colour)));
  std::vector<uint16_t> text(run.text.begin(), run.text.end());
  std::vector<uint32_t> advances;
  // The record wants the step from each character to the next, not its offset: offsets 0, 7 and 12
  // with a width of 20 give 7, 5 and 8. A step back becomes 0, since the values are unsigned.
  for (size_t i = 0; i < run.text.size(); ++i) {
    const int32_t here = i < run.offsets.size() ? run.offsets[i] : 0;
    const int32_t next = i + 1 < run.offsets.size() ? run.offsets[i + 1] : run.width;
    advances.push_back(uint32_t(std::max(0, next - here)));
  }
  char* emrText = emrtext_set(point32_set(run.origin.x, run.origin.y), uint32_t(text.size()), 2, text.data(), 0,
                              Rectl(0, 0, -1, -1), advances.data());
  if (emrText) {
    const U_RECTL bounds = Rectl(run.origin.x, run.origin.y - run.ascent, run.origin.x + run.width,
                                 run.origin.y + run.descent);
    Append(U_EMREXTTEXTOUTW_set(bounds, U_GM_COMPATIBLE, 1.0f, 1.0f, reinterpret_cast<PU_EMRTEXT>(emrText)));
    // The text record has its own copy of this block, so the block is freed here.
    std::free(emrText);
  }
  Delete(handle);
}

void CEmfPage::Image(const MetaRecord& record) {
  const int32_t width = record.rect.right - record.rect.left, height = record.rect.bottom - record.rect.top;
  // A rectangle without area draws nothing, and with fewer pixels than it needs the record would
  // read past the end of the array.
  if (width <= 0 || height <= 0 || record.pixels.size() < size_t(width) * size_t(height)) return;
  const uint32_t bytes = uint32_t(width) * uint32_t(height) * 4;
  // The negative height marks rows stored from the top down. At 32 bits a pixel the rows need no
  // padding, so 10 by 5 pixels take exactly 200 bytes.
  const U_BITMAPINFOHEADER header = bitmapinfoheader_set(width, -height, 1, 32, U_BI_RGB, bytes, 0, 0, 0, 0);
  PU_BITMAPINFO info = bitmapinfo_set(header, nullptr);
  if (!info) return;
  std::vector<uint32_t> pixels(record.pixels.begin(), record.pixels.end());
  Append(U_EMRSTRETCHDIBITS_set(Rectl(record.rect.left, record.rect.top, record.rect.right - 1, record.rect.bottom - 1),
                                point32_set(record.rect.left, record.rect.top), point32_set(width, height),
                                point32_set(0, 0), point32_set(width, height), U_DIB_RGB_COLORS, U_SRCCOPY, info,
                                bytes, reinterpret_cast<char*>(pixels.data())));
  std::free(info);
}

void CEmfPage::Play(const MetaRecord& record) {
  if (!m_ready) return;
  if (record.clipped) {
    // Clipped to nothing, the record cannot show. It returns before the state is saved, so that
    // each save still has its restore.
    if (record.clip.empty()) return;
    int32_t left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
    // The clip becomes the one box around all its rectangles: (0, 0, 10, 10) and (20, 0, 30, 10)
    // give (0, 0, 30, 10), with the gap included.
    for (const platform::gdi::Rect& r : record.clip)
      left = std::min(left, r.left), top = std::min(top, r.top), right = std::max(right, r.right),
      bottom = std::max(bottom, r.bottom);
    // Saved because an intersected clip can only shrink: without the restore at the end, this clip
    // would also cut the records that follow.
    Append(U_EMRSAVEDC_set());
    Append(U_EMRINTERSECTCLIPRECT_set(Rectl(left, top, right, bottom)));
  }
  const platform::gdi::Rect& r = record.rect;
  switch (record.kind) {
    case MetaKind::kFill: {
      const uint32_t brush = SelectBrush(record.brush);
      Append(selectobject_set(U_NULL_PEN, m_handles));
      // With a null pen GDI draws a rectangle one unit short at the right and the bottom; the
      // added one makes up for it, so a fill from 0 to 10 covers units 0 to 9.
      Append(U_EMRRECTANGLE_set(Rectl(r.left, r.top, r.right + 1, r.bottom + 1)));
      Delete(brush);
      break;
    }
    case MetaKind::kRectangle:
    case MetaKind::kRoundRect:
    case MetaKind::kEllipse: {
      const uint32_t pen = SelectPen(record.pen), brush = SelectBrush(record.brush);
      // The same unit is added only when there is no outline; a drawn outline already reaches the
      // last unit.
      const U_RECTL box = record.pen.none ? Rectl(r.left, r.top, r.right + 1, r.bottom + 1)
                                          : Rectl(r.left, r.top, r.right, r.bottom);
      if (record.kind == MetaKind::kEllipse) Append(U_EMRELLIPSE_set(box));
      else if (record.kind == MetaKind::kRoundRect) Append(U_EMRROUNDRECT_set(box, sizel_set(record.corner.x, record.corner.y)));
      else Append(U_EMRRECTANGLE_set(box));
      Delete(pen);
      Delete(brush);
      break;
    }
    case MetaKind::kPolyline:
    case MetaKind::kPolygon: Points(record); break;
    case MetaKind::kText: Text(record); break;
    case MetaKind::kImage: Image(record); break;
  }
  // The -1 restores the state saved last, which is the one saved above for this record.
  if (record.clipped) Append(U_EMRRESTOREDC_set(-1));
}

}  // namespace

// Writes one file per page and stops at the first that fails; files already written stay on the
// disk. A document without pages writes nothing and answers true.
bool bWriteEmfPages(const std::vector<SRecordedPage>& pages, const SDestination& destination, bool continuous,
                    CXError* error) noexcept {
  for (size_t i = 0; i < pages.size(); ++i) {
    const std::string path = PagePath(destination, int32_t(i + 1), true);
    const platform::gdi::Metafile& metafile = pages[i].metafile;
    // A continuous page is cut to what was drawn: 3000 units used of 12000 give a height of 3000.
    // A page with nothing on it still gets 1, as a height of 0 would leave the header without a
    // valid size.
    const int32_t height = continuous ? std::clamp(pages[i].usedHeight, 1, metafile.height) : metafile.height;
    bool written = false;
    if (!path.empty()) {
      // Lives only inside this block, so the buffers of one page are freed before the next page
      // begins.
      CEmfPage page(path, metafile, height);
      for (const MetaRecord& record : metafile.records) page.Play(record);
      written = page.bFinish();
    }
    if (!written) {
      RaisePrintingError(error, kErrCannotWrite, Utf8ToUtf16(path).c_str());
      return false;
    }
  }
  return true;
}

}  // namespace printing
