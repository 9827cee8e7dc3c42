/*
 * Turns a sequence of calls into recorded pages and then into files. bBeginDocument fixes the
 * destination and the format, NewPage opens a metafile device context, DrawBlock places each block
 * below the one before, and bRunDocument hands the pages to the writer for the format. Closing a
 * page moves its drawing from the device context into the page list, so it comes before a new
 * page, before writing and before dropping. Lengths are kept in millimetres and converted to
 * device units for drawing.
 */
#include "printing/object/PrintingObject.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <new>

#include "common/component/ComponentManager.h"
#include "common/component/DrawingInterfaces.h"
#include "common/component/DrawingSurfaceInterface.h"
#include "common/printing/PaperFormats.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Text.h"
#include "printing/component/PrintingModule.h"
#include "printing/output/PageWriters.h"

namespace printing {

namespace {

constexpr uint32_t kDrawingGateClass = 47;
constexpr uint32_t kDrawingComponent = 61;
constexpr int32_t kContinuousPageHeight = 12000;  // device units of a continuous page
constexpr double kMillimetresPerInch = 25.4;

std::u16string Trim(const std::u16string& text) {
  const size_t first = text.find_first_not_of(u" \t");
  // A blank text has to leave here: substr would throw if it were given npos as its start.
  if (first == std::u16string::npos) return {};
  return text.substr(first, text.find_last_not_of(u" \t") - first + 1);
}

// Changes only the letters a to z; accented letters stay as they are.
std::u16string Upper(std::u16string text) {
  for (char16_t& c : text)
    if (c >= u'a' && c <= u'z') c = char16_t(c - 32);
  return text;
}

// The whole text must be one finite number that is not negative: "29.7" passes, while "29,7", "21
// cm", "-1" and an empty text fail. A character outside ASCII becomes '?', which from_chars cannot
// read, so it fails too.
bool bNumberOf(const std::u16string& text, double* number) {
  std::string narrow;
  for (char16_t c : text) narrow.push_back(c < 128 ? char(c) : '?');
  auto [end, error] = std::from_chars(narrow.data(), narrow.data() + narrow.size(), *number);
  return error == std::errc() && end == narrow.data() + narrow.size() && std::isfinite(*number) && *number >= 0;
}

// Tries the paper formats from number 0 until pPaperFormat answers null, so their numbers must
// have no gap.
bool bKnownPaperText(const std::u16string& setting) {
  for (int32_t number = 0;; ++number) {
    const PaperFormat* format = pPaperFormat(number);
    if (!format) return false;
    if (Upper(format->settingsText) == Upper(setting)) return true;
  }
}

}  // namespace

CPrintingObject::CPrintingObject() noexcept : m_error(PrintingModuleInfo()) {}

CPrintingObject::~CPrintingObject() {
  // The open page's surface came from the factory, so it is released before the factory is.
  DropDocument();
  if (m_factory) m_factory->Release();
}

CPrintingObject* CPrintingObject::pCreate() noexcept { return new (std::nothrow) CPrintingObject(); }

// There is no reference count: one call destroys the object, whatever the two arguments are.
void CPrintingObject::Release(uintptr_t, uintptr_t) noexcept { delete this; }

int32_t CPrintingObject::bInit(void*, void* manager, CXError*) noexcept {
  m_manager = static_cast<IComponentManager*>(manager);
  return 1;
}

// The factory is fetched at the first document and then kept. A failure is not remembered, so the
// next document tries again.
bool CPrintingObject::bDrawingFactory() noexcept {
  if (m_factory) return true;
  if (m_manager)
    m_factory = static_cast<IDrawingObjectFactory*>(
        m_manager->pclCreateObject(kDrawingGateClass, kDrawingComponent, u"MainPnt", &m_error));
  if (!m_factory) RaisePrintingError(&m_error, kErrNoDrawingComponent);
  return m_factory != nullptr;
}

int32_t CPrintingObject::bApplySetting(const char16_t* text) noexcept {
  const std::u16string line = text ? text : u"";
  const size_t equals = line.find(u'=');
  // Without an equals sign the whole line becomes the key and the value stays empty, which then
  // fails both checks.
  const std::u16string key = Upper(Trim(line.substr(0, equals)));
  const std::u16string value = equals == std::u16string::npos ? std::u16string() : Trim(line.substr(equals + 1));
  double number = 0;
  // The paper setting is rebuilt with one blank on each side of the sign before it is compared:
  // "formatpapier=a4" is looked up as "FORMATPAPIER = A4".
  const bool known = (key == u"FORMATPAPIER" && bKnownPaperText(u"FORMATPAPIER = " + Upper(value))) ||
                     ((key == u"HAUTEURPAGE" || key == u"LARGEURPAGE" || key == u"COPIES") && bNumberOf(value, &number));
  if (!known) {
    RaisePrintingError(&m_error, kErrUnknownSetting, line.c_str());
    return 0;
  }
  m_settings.push_back(line);
  return 1;
}

int32_t CPrintingObject::bSetSetting(int32_t number, int32_t value) noexcept {
  if (number != kSettingOrientation || (value != 1 && value != 2)) return 0;
  m_orientation = value;
  return 1;
}

// For any other setting number the caller's variable keeps what it held.
void CPrintingObject::GetSetting(int32_t* value, int32_t number) noexcept {
  if (value && number == kSettingOrientation) *value = m_orientation;
}

// Centimetres come in and millimetres are kept: a width of 21.0 becomes 210. The margins of an
// earlier page setup stay.
void CPrintingObject::SetPageSize(double heightCm, double widthCm) noexcept {
  m_setup.pageHeight = heightCm * 10.0;
  m_setup.pageWidth = widthCm * 10.0;
}

void CPrintingObject::DeclareFont(int32_t number, int32_t height, uint32_t style, const char16_t* face,
                                  uint32_t colour, int32_t escapement, int32_t characterSet) noexcept {
  SDeclaredFont declared;
  // Stops after 31 characters, which leaves the last of a LOGFONT's 32 places for the ending zero.
  for (size_t i = 0; face && i < 31 && face[i]; ++i) declared.font.faceName[i] = face[i];
  declared.points = height > 0 ? height : 10;
  declared.style = style;
  declared.colour = colour;
  // LOGFONT counts angles in tenths of a degree, so 90 becomes 900.
  declared.font.escapement = escapement * 10;
  declared.font.charSet = uint8_t(characterSet);
  m_fonts[number] = declared;
}

void CPrintingObject::SetPageSetup(const SPageSetup* setup, double* usableWidth, double* usableHeight) noexcept {
  if (!setup) return;
  m_setup = *setup;
  // The usable size is the page without its margins: 210 wide with margins of 10 and 15 leaves
  // 185.
  if (usableWidth) *usableWidth = setup->pageWidth - setup->leftMargin - setup->rightMargin;
  if (usableHeight) *usableHeight = setup->pageHeight - setup->topMargin - setup->bottomMargin;
}

int32_t CPrintingObject::bGetMargins(double*) noexcept { return 0; }

int32_t CPrintingObject::nGetKind() noexcept {
  // An open document answers from its own copy, so a destination chosen meanwhile does not change
  // its kind halfway.
  return nKindOfDestination(m_inDocument ? m_destination : CurrentDestination());
}

int32_t CPrintingObject::bBeginDocument(void*, const SStartDocument*) noexcept {
  DropDocument();
  // The reset comes before the checks below, which report their failures in this same error
  // object.
  m_error.Reset();
  m_destination = CurrentDestination();
  m_format = FormatOfDestination(m_destination, &m_error);
  if (m_format == PageFormat::kNone || !bDrawingFactory()) return 0;
  if (m_setup.pageWidth <= 0 || m_setup.pageHeight <= 0) {
    RaisePrintingError(&m_error, kErrPageTooLarge);
    return 0;
  }
  m_inDocument = true;
  return 1;
}

int32_t CPrintingObject::NewPage() noexcept {
  if (!m_inDocument) return 0;
  // The page before has to be closed while it is still the last in m_pages; after emplace_back its
  // drawing would land in the new entry.
  ClosePage();
  CDeviceConverter converter(nDpi(), 0);
  const int32_t width = converter.nHorizontal(m_setup.pageWidth);
  // A continuous page gets a fixed height to draw on; usedHeight tells the writers how much of it
  // was filled.
  const int32_t height = m_destination.layout == kLayoutContinuous ? kContinuousPageHeight
                                                                    : converter.nVertical(m_setup.pageHeight);
  m_pageDc = platform::gdi::CreateMetafileDc(width, height, nDpi());
  if (!m_pageDc) {
    RaisePrintingError(&m_error, kErrPageTooLarge);
    return 0;
  }
  m_surface = m_factory->pCreateSurfaceOnDc(m_pageDc, 0);
  m_position = 0;
  m_pages.emplace_back();
  return m_surface ? 1 : 0;
}

int32_t CPrintingObject::DrawBlock(IPageItem* block, int32_t, int32_t, int32_t, double* position) noexcept {
  if (!block) return 0;
  // The first block of a document may come without a NewPage call. Outside a document NewPage
  // refuses, and the block fails with kErrNoPage.
  if (!m_surface && !NewPage()) {
    RaisePrintingError(&m_error, kErrNoPage);
    return 0;
  }
  // The items' renderers keep the converter after the block is drawn.
  auto* converter = new (std::nothrow) CDeviceConverter(nDpi(), nGetKind());
  if (!converter) return 0;
  CPageDrawer drawer(m_factory, *converter, m_fonts);
  const double top = m_setup.topMargin + m_position;
  const bool drawn = drawer.bDrawBlock(m_surface, block, m_setup.leftMargin, top, &m_error);
  if (drawn) {
    const double height = block->GetHeight();
    // The position moves only when the block was drawn. With a top margin of 10 and a position of
    // 0, a block 30 high is drawn at 10 and the next at 40, while the caller's own position goes
    // down by 30.
    m_position += height;
    if (position) *position -= height;
    SRecordedPage& page = m_pages.back();
    // Takes the maximum because SetPosition can move back up the page, and a later block may then
    // end higher than an earlier one.
    page.usedHeight =
        std::max(page.usedHeight, converter->nVertical(m_setup.topMargin + m_position + m_setup.bottomMargin));
  }
  converter->Release();
  return drawn ? 1 : 0;
}

// The surface draws on the device context, so it goes first; the metafile and the pixels are taken
// before the context is deleted. With no page open the call does nothing, so it may be repeated.
void CPrintingObject::ClosePage() noexcept {
  if (m_surface) m_surface->Release();
  m_surface = nullptr;
  if (!m_pageDc) return;
  if (!m_pages.empty()) {
    platform::gdi::TakeMetafile(m_pageDc, &m_pages.back().metafile);
    m_pages.back().raster = platform::gdi::MetafilePage(m_pageDc);
  }
  platform::gdi::DeleteDc(m_pageDc);
  m_pageDc = 0;
}

void CPrintingObject::DropDocument() noexcept {
  ClosePage();
  m_pages.clear();
  m_inDocument = false;
}

int32_t CPrintingObject::bRunDocument(int32_t* restart) noexcept {
  if (restart) *restart = 0;
  if (!m_inDocument) return 0;
  // Without this the last page would reach the writer with no drawing.
  ClosePage();
  const bool continuous = m_destination.layout == kLayoutContinuous;
  bool written = false;
  switch (m_format) {
    case PageFormat::kPng: written = bWritePngPages(m_pages, m_destination, continuous, &m_error); break;
    case PageFormat::kPdf: written = bWritePdfDocument(m_pages, m_destination, continuous, &m_error); break;
    case PageFormat::kEmf: written = bWriteEmfPages(m_pages, m_destination, continuous, &m_error); break;
    default: break;
  }
  // The document is over even if writing failed, and a second call answers 0. The recorded pages
  // stay until the document is dropped.
  m_inDocument = false;
  return written ? 1 : 0;
}

// Writes nothing: whatever bRunDocument has not written by now is lost.
void CPrintingObject::EndDocument() noexcept { DropDocument(); }
void CPrintingObject::Abort(int32_t) noexcept { DropDocument(); }
void CPrintingObject::NotifyStop(int32_t, void*) noexcept { DropDocument(); }
int32_t CPrintingObject::bPollCancel(int32_t* quiet) noexcept {
  if (quiet) *quiet = 0;
  return 0;
}

void CPrintingObject::GetPendingItem(IPageItem** item, int32_t* pageFlag) noexcept {
  if (item) *item = nullptr;
  if (pageFlag) *pageFlag = 0;
}

double CPrintingObject::MeasureTextWidth(const char16_t* text, int32_t font) noexcept {
  if (!text) return 0;
  CDeviceConverter converter(nDpi(), 0);
  CPageDrawer drawer(nullptr, converter, m_fonts);
  // Measures on a memory context of its own, so it needs neither an open page nor the drawing
  // component.
  const platform::gdi::Hdc dc = platform::gdi::CreateMemoryDc(0);
  const platform::gdi::Hgdi handle = platform::gdi::CreateFont(drawer.LogFontOf(font));
  const platform::gdi::Hgdi previous = platform::gdi::SelectObject(dc, handle);
  platform::gdi::Size size{};
  platform::gdi::TextExtent(dc, text, int32_t(std::char_traits<char16_t>::length(text)), &size);
  // The font is deselected before it is deleted, since GDI does not delete an object that is still
  // selected.
  platform::gdi::SelectObject(dc, previous);
  platform::gdi::DeleteObject(handle);
  platform::gdi::DeleteDc(dc);
  // Pixels become millimetres: 48 at 96 dpi are 12.7.
  return size.cx * kMillimetresPerInch / nDpi();
}

double CPrintingObject::MeasureTextHeight(const char16_t* text, int32_t font, double width, uint32_t wrap) noexcept {
  if (!text) return 0;
  CDeviceConverter converter(nDpi(), 0);
  CPageDrawer drawer(nullptr, converter, m_fonts);
  const platform::gdi::Hdc dc = platform::gdi::CreateMemoryDc(0);
  const platform::gdi::Hgdi handle = platform::gdi::CreateFont(drawer.LogFontOf(font));
  const platform::gdi::Hgdi previous = platform::gdi::SelectObject(dc, handle);
  // DT_CALCRECT only measures. With word breaks the lines are broken at the right edge set here,
  // so wrapping is asked for only when there is a width.
  platform::gdi::Rect rect{0, 0, width > 0 ? converter.nHorizontal(width) : 0, 0};
  uint32_t format = platform::gdi::DT_CALCRECT;
  if (wrap && width > 0) format |= platform::gdi::DT_WORDBREAK;
  const int32_t height = platform::gdi::DrawText(dc, text, -1, &rect, format);
  platform::gdi::SelectObject(dc, previous);
  platform::gdi::DeleteObject(handle);
  platform::gdi::DeleteDc(dc);
  return height * kMillimetresPerInch / nDpi();
}

}  // namespace printing
