/*
 * Carries one printed document from page setup to its end. AddReport gives the job a layout for
 * each report, and RunReport runs one, which then sends the page setup and calls ComputeGeometry
 * to declare fonts and find the usable page. From then on the layout and the job share the public
 * fields: heightLeft falls as blocks join the pending list, pageNumber decides what is hidden, and
 * stopped ends the work. ComputeGeometry must come before a fit test, because it sets both the
 * heights and the unpaged flag.
 */
#include "reports/engine/job/PrintJob.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "common/component/PrintingObject.h"
#include "common/component/ReportPageItems.h"
#include "common/containers/DynArray.h"
#include "reports/controls/ReportDefinition.h"
#include "reports/engine/layout/ReportLayout.h"
#include "common/printing/PaperFormats.h"

namespace reports {

namespace {

// Absorbs the rounding left by repeated subtraction from heightLeft, so that a block exactly
// filling the rest of the page still fits.
constexpr double kFitTolerance = 0.0001;
constexpr int32_t kBoldWeight = 700;

// The cast through uint8_t keeps bytes above 127 positive: 0xE9 becomes 0x00E9, not 0xFFE9 where
// char is signed.
std::u16string Wide(const char* text) {
  std::u16string wide;
  for (const char* p = text; *p; ++p) wide.push_back(char16_t(uint8_t(*p)));
  return wide;
}

std::u16string FormatLength(const char* pattern, double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, pattern, value);
  return Wide(buffer);
}

// The whole face name array is compared, including what follows the terminator, so fonts match
// only when both arrays were filled alike.
bool bSameFont(const SFontEntry& entry, const platform::gdi::LogFont& font, uint32_t colour, uint32_t extra) {
  const platform::gdi::LogFont& a = entry.font;
  return std::memcmp(a.faceName, font.faceName, sizeof a.faceName) == 0 && a.height == font.height &&
         a.weight == font.weight && a.italic == font.italic && a.underline == font.underline &&
         a.strikeOut == font.strikeOut && a.escapement == font.escapement && a.charSet == font.charSet &&
         entry.colour == colour && entry.extraStyle == extra;
}

// Mirrors an element (and its children by their parent's width) for a
// right-to-left report: its left edge becomes the width minus its right.
void Mirror(IPageItem* item, double width, bool turnOnly) {
  SItemRect rect;
  item->GetRect(&rect);
  if (!turnOnly) {
    const double itemWidth = rect.Width();
    rect.left = width - rect.right;
    rect.right = rect.left + itemWidth;
    item->SetRect(&rect);
  }
  if (item->IsControlItem()) {
    const int32_t alignment = item->GetHorizontalAlignment();
    if (alignment == 1) item->SetHorizontalAlignment(3);
    else if (alignment == 3) item->SetHorizontalAlignment(1);
  }
  CDynArray* children = item->pChildrenOrNull();
  for (uint32_t i = 0; children && i < children->nCount(); ++i) {
    IPageItem* child = nullptr;
    std::memcpy(&child, children->pAt(i), sizeof child);
    // The children are mirrored within this element's own width, which moving it has not changed.
    Mirror(child, rect.Width(), turnOnly);
  }
}

}  // namespace

bool bIsUnpagedKind(int32_t kind) noexcept {
  switch (kind) {
    case 4: case 5: case 6: case 12: case 10001: case 10002: case 10003: case 10007: case 12353: case 12355:
    case 12356: return true;
    default: return false;
  }
}

bool bIsUntouchedKind(int32_t kind) noexcept {
  return kind == 7 || kind == 8 || kind == 12 || kind == 10004 || kind == 10005 || kind == 10007;
}

// These kinds are all unpaged too, and none of them is an untouched kind, so PlaceElement reaches
// them and swaps alignments without moving anything.
bool bIsTurnedKind(int32_t kind) noexcept { return kind == 4 || kind == 5 || kind == 10001 || kind == 10002; }

CPrintJob::CPrintJob(CReportManager* manager, IPrintingObject* printing) noexcept
    : m_manager(manager), m_printing(printing) {}

// The job owns its layouts and the references in the pending list. The layouts go first, as each
// holds a reference to this job; the printing object is told last and not deleted here.
CPrintJob::~CPrintJob() {
  for (CReportLayout* report : m_reports) delete report;
  ReleasePending();
  if (m_printing) m_printing->JobEnded(1, this);
}

// The comparison is exact, so names differing only in case are both kept. A name stays in the list
// after RunReport has removed its layout.
void CPrintJob::AddReportName(const std::u16string& name) {
  for (const std::u16string& known : m_names)
    if (known == name) return;
  m_names.push_back(name);
}

bool CPrintJob::AddReport(CReportDefinition& definition, IDatabaseContextFace* context) noexcept {
  auto* layout = new (std::nothrow) CReportLayout(*this, definition, context);
  if (!layout) return false;
  m_reports.push_back(layout);
  AddReportName(definition.Name());
  return true;
}

// The first report means the first one still held: once RunReport has removed a report, the next
// one takes its place.
CReportLayout* CPrintJob::pFindReport(const std::u16string& name, bool* first) const noexcept {
  for (size_t i = 0; i < m_reports.size(); ++i)
    if (bSameNameNoCase(m_reports[i]->Definition().Name(), name)) {
      if (first) *first = i == 0;
      return m_reports[i];
    }
  if (first) *first = false;
  return nullptr;
}

bool CPrintJob::bHasReportName(const std::u16string& name) const noexcept {
  for (const std::u16string& known : m_names)
    if (bSameNameNoCase(known, name)) return true;
  return false;
}

CReportLayout* CPrintJob::pCurrentLayout() const noexcept {
  if (m_current) return m_current;
  return state != -1 && !m_reports.empty() ? m_reports.back() : nullptr;
}

// The layout is deleted whether or not the run succeeds, so the caller must not use the pointer
// after a run. A stopped job runs nothing and leaves the layout to the destructor.
bool CPrintJob::RunReport(CReportLayout* report, CXError* error) noexcept {
  if (stopped || !report) return true;
  m_current = report;
  const bool run = report->Run(error);
  // Cleared before the delete, so that pCurrentLayout cannot return a deleted layout.
  m_current = nullptr;
  std::erase(m_reports, report);
  delete report;
  return run;
}

bool CPrintJob::bSendPageSetup(const CReportDefinition& definition) noexcept {
  if (!m_printing) return false;
  if (!m_printing->bSetSetting(kSettingOrientation, definition.portrait ? 1 : 2)) return false;
  int32_t answer = 1;
  if (definition.paperFormat != 0) {
    const printing::PaperFormat* format = printing::pPaperFormat(definition.paperFormat);
    answer = m_printing->bApplySetting(format ? format->settingsText : u"");
  } else {
    // In landscape the two sizes change places, so the text describes the upright sheet: a page
    // 29.7 wide and 21 high gives HauteurPage = 297.000000 and LargeurPage = 210.000000.
    const double height = definition.portrait ? definition.pageHeight : definition.pageWidth;
    const double width = definition.portrait ? definition.pageWidth : definition.pageHeight;
    if (!m_printing->bApplySetting(u"FormatPapier = DEFINIUTILISATEUR") ||
        !m_printing->bApplySetting(FormatLength("HauteurPage = %f", height * 10.0).c_str()))
      return false;
    answer = m_printing->bApplySetting(FormatLength("LargeurPage = %f", width * 10.0).c_str());
  }
  if (!answer) return false;
  // With -1 copies no line is sent, which leaves the printing object's own setting.
  if (definition.copies != -1) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "COPIES = %d", definition.copies);
    answer = m_printing->bApplySetting(Wide(buffer).c_str());
  }
  return answer != 0;
}

// A font's number is its index plus 1001, so entries must never be removed or reordered: controls
// keep these numbers.
int32_t CPrintJob::nAddFont(const platform::gdi::LogFont& font, uint32_t colour, uint32_t extraStyle) noexcept {
  for (size_t i = 0; i < m_fonts.size(); ++i)
    if (bSameFont(m_fonts[i], font, colour, extraStyle)) return int32_t(i) + kFirstFontNumber;
  m_fonts.push_back({font, colour, extraStyle});
  uint32_t style = 1;
  if (font.underline) style |= 2;
  if (font.italic) style |= 4;
  if (font.weight == kBoldWeight) style |= 8;
  if (font.strikeOut) style |= 16;
  style |= extraStyle;
  int32_t height = font.height;
  if (height < 0) {
    const int32_t dpi = nScreenResolution();
    // A negative logical height is a character height in pixels, turned here into points: -16 at
    // 96 dpi gives 12. Without a resolution the height is 1.
    height = dpi ? -nMulDiv(height, 72, dpi) : 1;
  }
  const auto count = int32_t(m_fonts.size());
  if (m_printing)
    m_printing->DeclareFont(count + 1000, height, style, font.faceName, colour, font.escapement / 10, font.charSet);
  return count + 1000;
}

void CPrintJob::ComputeGeometry(CReportDefinition& definition) noexcept {
  SPageSetup setup;
  setup.pageHeight = definition.pageHeight;
  setup.pageWidth = definition.pageWidth;
  setup.leftMargin = definition.leftMargin;
  setup.rightMargin = definition.rightMargin;
  setup.topMargin = definition.topMargin;
  setup.bottomMargin = definition.bottomMargin;
  setup.portrait = definition.portrait ? 1 : 0;
  setup.paperFormat = definition.paperFormat;
  setup.copies = definition.copies;
  setup.columns = definition.columns;
  setup.rightToLeft = definition.bIsRightToLeft() ? 1 : 0;
  pageWidth = definition.UsableWidth();
  pageHeight = definition.UsableHeight();
  // The sizes go by address, so the printing object can change them; the heights below must
  // therefore be computed after this call.
  if (m_printing) m_printing->SetPageSetup(&setup, &pageWidth, &pageHeight);
  definition.ForEachControl([&](CReportBlockElement&, CReportControl& control) {
    control.fontNumber = nAddFont(control.font, control.textColour, 0);
  });
  if (m_printing) m_printing->FontsDeclared();
  destinationKind = m_printing ? m_printing->nGetKind() : 0;
  unpaged = bIsUnpagedKind(destinationKind);
  rightToLeft = definition.bIsRightToLeft();
  // Only the footer is taken off here; the page headers are subtracted when they are laid out at
  // the start of a page.
  heightLeft = pageHeight - nPageFooterHeight(definition);
  if (m_printing) {
    m_printing->SetFooterHeight(nPageFooterHeight(definition));
    m_printing->GeometryReady();
  }
}

// The result depends on the page number. A footer 1.5 high with print state 2 takes 0 on page 1
// and 1.5 from page 2 on; with reserveFooterSpace it takes 1.5 on page 1 as well.
double CPrintJob::nPageFooterHeight(const CReportDefinition& definition) const noexcept {
  const CReportBlockElement* footer = definition.pFindBlock(kBlockPageFooter);
  if (!footer) return 0;
  if (footer->substitute) footer = footer->substitute;
  const bool hidden = footer->printState == 0 || (footer->printState == 2 && pageNumber == 1) || !footer->visible;
  if (hidden && !definition.reserveFooterSpace) return 0;
  return footer->rect.Height();
}

double CPrintJob::nPageHeaderHeight(const CReportDefinition& definition) const noexcept {
  double height = 0;
  for (uint16_t type : {kBlockPageHeader, kBlockSecondPageHeader})
    if (const CReportBlockElement* block = definition.pFindBlock(type); block && block->visible) height += block->rect.Height();
  return height;
}

// Computed from the full page, not from what is used so far: 27.7 with a footer of 1.5 and headers
// of 2 gives 24.2.
double CPrintJob::nHeightLeft(const CReportDefinition& definition) const noexcept {
  return pageHeight - nPageFooterHeight(definition) - nPageHeaderHeight(definition);
}

bool CPrintJob::bFitsOnPage(double height) const noexcept { return unpaged || height <= heightLeft + kFitTolerance; }

// An offset of 0 or more is the width to mirror in; a negative one stands for the whole page
// width.
void CPrintJob::PlaceElement(IPageItem* item, double offset) noexcept {
  if (!rightToLeft || !item || bIsUntouchedKind(destinationKind)) return;
  Mirror(item, offset >= 0 ? offset : pageWidth, bIsTurnedKind(destinationKind));
}

void CPrintJob::Stop() noexcept {
  if (stopped) return;
  // Set before the notification, so a Stop called from within it returns at once. Pending blocks
  // stay until they are released elsewhere.
  stopped = true;
  state = -1;
  if (m_printing) m_printing->NotifyStop(-1, this);
}

// Unlike Stop, this also acts on a job already stopped, replaces its state by -2 and drops the
// blocks not yet drawn.
void CPrintJob::Cancel(bool tellDevice) noexcept {
  stopped = true;
  state = -2;
  if (tellDevice && m_printing) m_printing->Abort(-2);
  ReleasePending();
}

void CPrintJob::AddPending(IPageItem* item) {
  if (item) m_pending.push_back(item);
}

// The move empties the list, and the caller must release each item it receives.
std::vector<IPageItem*> CPrintJob::TakePending() noexcept { return std::move(m_pending); }

void CPrintJob::ReleasePending() noexcept {
  for (IPageItem* item : m_pending) item->Release();
  m_pending.clear();
}

}  // namespace reports
