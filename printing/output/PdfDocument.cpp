// The PDF destination: each recorded page played onto a page of cairo's PDF
// surface. Shapes become paths, images image data, and text runs text in
// the face file they were drawn with, each glyph at its recorded place and
// tied to its characters so that the text can be read out of the document.
#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "common/text/Utf8.h"
#include "printing/component/PrintingModule.h"
#include "printing/object/PrintingObject.h"
#include "printing/output/PageWriters.h"

namespace printing {

namespace {

using platform::gdi::MetaKind;
using platform::gdi::MetaRecord;

// Plays recorded pages into one PDF file through cairo. bWritePdfDocument opens the surface, gives
// each page its size and hands the records in order to Play, which sets the clip and passes the
// record on by kind. The drawing helpers share one cairo context and leave no path behind for the
// next record. CFaces opens font files on first use and has to outlive the surface, since fonts
// are embedded when the document is finished. Colours hold red in their lowest byte, so 0x0000FF
// is pure red.
void SetColour(cairo_t* cr, uint32_t colour) {
  cairo_set_source_rgb(cr, (colour & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0, ((colour >> 16) & 0xFF) / 255.0);
}

// The faces of the document's text, kept until the document is finished.
class CFaces {
 public:
  CFaces() { m_ready = FT_Init_FreeType(&m_library) == 0; }
  ~CFaces() {
    // A cairo face draws through its FreeType face, which in turn belongs to the library, so they
    // are let go in that order.
    for (auto& [path, face] : m_faces) {
      cairo_font_face_destroy(face.cairo);
      FT_Done_Face(face.freetype);
    }
    if (m_ready) FT_Done_FreeType(m_library);
  }
  CFaces(const CFaces&) = delete;
  CFaces& operator=(const CFaces&) = delete;

  struct Face {
    FT_Face freetype = nullptr;
    cairo_font_face_t* cairo = nullptr;
  };
  // Opens the font file on the first request and returns the kept face afterwards. Null means an
  // empty path, a library that did not start or a file FreeType could not open; a failure is not
  // remembered, so the next call tries again.
  const Face* pFace(const std::string& path) {
    if (!m_ready || path.empty()) return nullptr;
    auto found = m_faces.find(path);
    if (found != m_faces.end()) return &found->second;
    Face face;
    if (FT_New_Face(m_library, path.c_str(), 0, &face.freetype) != 0) return nullptr;
    face.cairo = cairo_ft_font_face_create_for_ft_face(face.freetype, 0);
    // The nodes of a std::map do not move, so the pointer stays valid while more faces are added.
    return &m_faces.emplace(path, face).first->second;
  }

 private:
  bool m_ready = false;
  FT_Library m_library = nullptr;
  std::map<std::string, Face> m_faces;
};

void Clip(cairo_t* cr, const MetaRecord& record) {
  if (!record.clipped) return;
  // The rectangles gather in one path, so the clip is their union. When clipped is set without
  // rectangles, the path is empty and nothing of the record shows.
  for (const platform::gdi::Rect& rect : record.clip)
    cairo_rectangle(cr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
  cairo_clip(cr);
}

void Outline(cairo_t* cr, const MetaRecord& record) {
  if (record.pen.none) return;
  SetColour(cr, record.pen.colour);
  cairo_set_line_width(cr, std::max(1, record.pen.width));
  cairo_stroke(cr);
}

void Shape(cairo_t* cr, const MetaRecord& record) {
  const platform::gdi::Rect& r = record.rect;
  // Cairo strokes half the width on either side of a path, so the path moves inwards by half the
  // pen. For a side from 0 to 10 and a pen of 4, the path runs from 2 to 8 and the outline covers
  // 0 to 10.
  const double inset = record.pen.none ? 0.0 : std::max(1, record.pen.width) / 2.0;
  const double x = r.left + inset, y = r.top + inset;
  const double w = r.right - r.left - 2 * inset, h = r.bottom - r.top - 2 * inset;
  auto path = [&] {
    if (record.kind == MetaKind::kEllipse) {
      cairo_save(cr);
      cairo_translate(cr, x + w / 2, y + h / 2);
      cairo_scale(cr, std::max(w, 1.0) / 2, std::max(h, 1.0) / 2);
      cairo_arc(cr, 0, 0, 1, 0, 6.283185307179586);
      // The path keeps its points when the scale is undone, so the pen that strokes it later is
      // not stretched with the ellipse.
      cairo_restore(cr);
    } else {
      cairo_rectangle(cr, x, y, w, h);
    }
  };
  if (!record.brush.none) {
    path();
    SetColour(cr, record.brush.colour);
    cairo_fill(cr);
  }
  path();
  Outline(cr, record);
  // Without a pen Outline returns before stroking and the path is still there; cairo_restore would
  // not remove it.
  cairo_new_path(cr);
}

void Path(cairo_t* cr, const MetaRecord& record) {
  if (record.points.empty()) return;
  for (size_t i = 0; i < record.points.size(); ++i) {
    // The half unit puts a point at the centre of its pixel, so a horizontal line one unit wide
    // covers one row and not half of two.
    const double x = record.points[i].x + 0.5, y = record.points[i].y + 0.5;
    if (i == 0) cairo_move_to(cr, x, y);
    else cairo_line_to(cr, x, y);
  }
  if (record.kind == MetaKind::kPolygon) {
    cairo_close_path(cr);
    if (!record.brush.none) {
      SetColour(cr, record.brush.colour);
      cairo_fill_preserve(cr);
    }
  }
  Outline(cr, record);
  cairo_new_path(cr);
}

void Text(cairo_t* cr, const MetaRecord& record, CFaces& faces) {
  const platform::gdi::MetaText& run = record.text;
  const CFaces::Face* face = faces.pFace(run.fontFile);
  if (!face || run.text.empty()) return;
  if (run.opaque) {
    SetColour(cr, run.backColour);
    // The origin lies on the baseline: at y 50 with ascent 12 and descent 3, the background starts
    // at 38 and is 15 high.
    cairo_rectangle(cr, run.origin.x, run.origin.y - run.ascent, run.width, run.ascent + run.descent);
    cairo_fill(cr);
  }
  cairo_set_font_face(cr, face->cairo);
  cairo_set_font_size(cr, std::max(1, run.emPixels));
  SetColour(cr, run.colour);
  std::string utf8;
  std::vector<cairo_glyph_t> glyphs;
  std::vector<cairo_text_cluster_t> clusters;
  for (size_t i = 0; i < run.text.size(); ++i) {
    const std::string character = Utf16ToUtf8(std::u16string(1, run.text[i]));
    utf8 += character;
    const unsigned long index = FT_Get_Char_Index(face->freetype, run.text[i]);
    // Glyphs stand at the recorded offsets, not at the font's own advances: origin 100 with
    // offsets 0, 7 and 15 gives 100, 107 and 115.
    glyphs.push_back({index, double(run.origin.x + (i < run.offsets.size() ? run.offsets[i] : 0)),
                      double(run.origin.y)});
    // Ties one glyph to the UTF-8 bytes of its character, 1 for "A" and 2 for "é". Together the
    // clusters must cover the bytes and glyphs exactly, or cairo rejects the call with an error
    // status.
    clusters.push_back({int(character.size()), 1});
  }
  cairo_show_text_glyphs(cr, utf8.data(), int(utf8.size()), glyphs.data(), int(glyphs.size()), clusters.data(),
                         int(clusters.size()), cairo_text_cluster_flags_t(0));
  if (run.font.underline || run.font.strikeOut) {
    const double y = run.font.underline ? run.origin.y + std::max(1, run.descent / 2) : run.origin.y - run.ascent / 3.0;
    cairo_move_to(cr, run.origin.x, y + 0.5);
    cairo_line_to(cr, run.origin.x + run.width, y + 0.5);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  }
}

void Image(cairo_t* cr, const MetaRecord& record) {
  const int32_t width = record.rect.right - record.rect.left, height = record.rect.bottom - record.rect.top;
  if (width <= 0 || height <= 0 || record.pixels.size() < size_t(width) * size_t(height)) return;
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_surface_flush(image);
  unsigned char* data = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  for (int32_t y = 0; y < height; ++y)
    std::memcpy(data + size_t(y) * size_t(stride), record.pixels.data() + size_t(y) * size_t(width), size_t(width) * 4);
  cairo_surface_mark_dirty(image);
  cairo_set_source_surface(cr, image, record.rect.left, record.rect.top);
  cairo_paint(cr);
  cairo_surface_destroy(image);
}

void Play(cairo_t* cr, const MetaRecord& record, CFaces& faces) {
  // Within one state a clip can be narrowed but not widened, so the save and restore keep this
  // record's clip from cutting the next one.
  cairo_save(cr);
  Clip(cr, record);
  switch (record.kind) {
    case MetaKind::kFill:
      SetColour(cr, record.brush.colour);
      cairo_rectangle(cr, record.rect.left, record.rect.top, record.rect.right - record.rect.left,
                      record.rect.bottom - record.rect.top);
      cairo_fill(cr);
      break;
    case MetaKind::kRectangle:
    case MetaKind::kRoundRect:
    case MetaKind::kEllipse: Shape(cr, record); break;
    case MetaKind::kPolyline:
    case MetaKind::kPolygon: Path(cr, record); break;
    case MetaKind::kText: Text(cr, record, faces); break;
    case MetaKind::kImage: Image(cr, record); break;
  }
  cairo_restore(cr);
}

}  // namespace

bool bWritePdfDocument(const std::vector<SRecordedPage>& pages, const SDestination& destination, bool continuous,
                       CXError* error) noexcept {
  const std::string path = PagePath(destination, 1, false);
  if (path.empty() || pages.empty()) {
    RaisePrintingError(error, kErrCannotWrite, destination.path.c_str());
    return false;
  }
  CFaces faces;
  cairo_surface_t* document = cairo_pdf_surface_create(path.c_str(), 1, 1);
  if (cairo_surface_status(document) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(document);
    RaisePrintingError(error, kErrCannotWrite, destination.path.c_str());
    return false;
  }
  cairo_pdf_surface_restrict_to_version(document, CAIRO_PDF_VERSION_1_4);
  for (const SRecordedPage& page : pages) {
    const platform::gdi::Metafile& metafile = page.metafile;
    // PDF units are 1/72 inch: at 300 dpi the scale is 0.24, and a width of 2480 becomes 595.2
    // points.
    const double scale = 72.0 / std::max(1, metafile.dpi);
    const int32_t height = continuous ? std::clamp(page.usedHeight, 1, metafile.height) : metafile.height;
    cairo_pdf_surface_set_size(document, metafile.width * scale, height * scale);
    cairo_t* cr = cairo_create(document);
    cairo_scale(cr, scale, scale);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    for (const MetaRecord& record : metafile.records) Play(cr, record, faces);
    cairo_show_page(cr);
    cairo_destroy(cr);
  }
  cairo_surface_finish(document);
  // Finishing writes out what is still pending, so a failed write may show first here; the status
  // has to be read before the surface is destroyed.
  const bool written = cairo_surface_status(document) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(document);
  if (!written) RaisePrintingError(error, kErrCannotWrite, destination.path.c_str());
  return written;
}

}  // namespace printing
