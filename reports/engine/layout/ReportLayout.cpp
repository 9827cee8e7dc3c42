/*
 * Runs one report, from opening its source to handing the finished document to the printing
 * object. Each record fills the controls, the body block is laid out as a page item, and
 * PlaceBlock adds it to the job's pending list while lowering the height left. When a block does
 * not fit, BreakPage draws the pending items, then the footer, and opens the next page with its
 * headers. Geometry, page number, stop and error flags live in the job, so a change there affects
 * the steps here at once.
 */
#include "reports/engine/layout/ReportLayout.h"

#include <cfloat>
#include <cstring>
#include <string>

#include "common/strings/CRefString.h"

#include "common/component/PrintingObject.h"
#include "common/errors/CXError.h"
#include "reports/controls/ReportDefinition.h"
#include "reports/controls/ValueText.h"
#include "reports/engine/component/ReportErrors.h"
#include "reports/engine/job/PrintJob.h"
#include "reports/engine/manager/ReportManager.h"
#include "reports/engine/pages/PageItems.h"
#include "reports/sources/ReportSource.h"

namespace reports {

namespace {

// Works together with the zero band. With 24.2 free on a fresh page, a block of 24.25 is not
// treated as too tall; it leaves -0.05, which PlaceBlock then sets to 0.
constexpr double kTallerThanPage = 0.1;
constexpr double kZeroBand = 0.1;
constexpr uint32_t kOptionStartBeforeHeader = 0x1;
constexpr uint16_t kFirstPageNumberSubtype = 17;
constexpr uint16_t kLastPageNumberSubtype = 19;

void ReplaceAll(std::u16string& text, const std::u16string& token, const std::u16string& by) {
  // The search resumes behind the inserted text, so a replacement that contains the token cannot
  // cause an endless loop.
  for (size_t at = text.find(token); at != std::u16string::npos; at = text.find(token, at + by.size()))
    text.replace(at, token.size(), by);
}

// Print state 0 hides the element on every page and 2 on page 1 only. CPrintJob::nPageFooterHeight
// uses the same test and must stay in step, or the space kept would not match the footer drawn.
bool bShownOnPage(const CReportElement& element, int32_t pageNumber) {
  if (!element.visible || element.printState == 0) return false;
  return !(element.printState == 2 && pageNumber == 1);
}

// An empty list or an entry 0 means every block; otherwise a control with the list 2, 3 appears
// only in blocks of those numbers.
bool bPrintsInBlock(const CReportControl& control, const CReportBlockElement& block) {
  if (control.blockNumbers.empty()) return true;
  for (int32_t number : control.blockNumbers)
    if (number == 0 || number == block.blockNumber) return true;
  return false;
}

}  // namespace

// The reference keeps the definition alive as long as the layout. The source can be null, which
// Run and the record methods check.
CReportLayout::CReportLayout(CPrintJob& job, CReportDefinition& definition, IDatabaseContextFace* context) noexcept
    : m_job(job), m_definition(definition),
      m_source(pCreateReportSource(definition.sourceKind, &definition, context)) {
  definition.AddRef();
}

CReportLayout::~CReportLayout() {
  // The source was made with a pointer to the definition, so it is closed and released before the
  // definition's reference is given up.
  if (m_source) {
    m_source->Close();
    m_source->Release();
  }
  m_definition.Release();
}

// Must follow each move to another record, because the blocks are laid out from what the controls
// then hold.
void CReportLayout::RefreshControls() noexcept {
  if (!m_source) return;
  m_definition.ForEachControl([&](CReportBlockElement&, CReportControl& control) { m_source->bFillControl(control); });
}

bool CReportLayout::bFirstRecord() noexcept {
  if (!m_source || !m_source->bFirst()) return false;
  RefreshControls();
  return true;
}

bool CReportLayout::bNextRecord() noexcept {
  // With a limit of 3, the third printed record ends the loop without moving the source again. A
  // limit of 0 or less means none.
  if (m_job.stopped || (m_recordLimit > 0 && m_recordsPrinted >= m_recordLimit)) return false;
  if (!m_source->bNext()) return false;
  RefreshControls();
  return true;
}

// Needs the item's children in place, as it finds each one by its source control. It edits a copy
// of the caption, so the tokens survive for the next page.
void CReportLayout::FillPageNumbers(CPageItem* item, const CReportBlockElement& block) noexcept {
  const std::u16string number = NumberText(m_job.pageNumber);
  for (CReportControl* control : block.Controls()) {
    if (control->nType() != kControlSpecial || control->subtype < kFirstPageNumberSubtype ||
        control->subtype > kLastPageNumberSubtype)
      continue;
    std::u16string text = control->caption.empty() ? std::u16string(u"[PAGENUM]") : control->caption;
    ReplaceAll(text, u"[NUMPAGE]", number);
    ReplaceAll(text, u"[PAGENUM]", number);
    // Pages are laid out one after another, so the total is not known yet: on page 3,
    // "[NUMPAGE]/[NBPAGES]" becomes "3/...".
    ReplaceAll(text, u"[NBPAGES]", u"...");
    CDynArray* children = item->pChildren();
    for (uint32_t i = 0; i < children->nCount(); ++i) {
      IPageItem* child = nullptr;
      std::memcpy(&child, children->pAt(i), sizeof child);
      if (child->GetSource() == control) {
        CRefString shown;
        shown.nAssignWide(text.data(), int32_t(text.size()));
        child->SetDisplayText(&shown);
      }
    }
  }
}

// Null means nothing to print: the job is stopped, the block is hidden on this page or no item
// could be made. Otherwise the caller owns the item's reference.
CPageItem* CReportLayout::LayOutBlock(const CReportBlockElement& block) noexcept {
  if (m_job.stopped || !bShownOnPage(block, m_job.pageNumber)) return nullptr;
  CPageItem* item = NewBlockPageItem(block);
  if (!item) return nullptr;
  for (CReportControl* control : block.Controls()) {
    if (control->printState == 0 || !bPrintsInBlock(*control, block)) continue;
    item->AppendChild(NewControlPageItem(*control));
  }
  FillPageNumbers(item, block);
  return item;
}

void CReportLayout::StartDevicePage() noexcept {
  // When no space is reserved, the footer's height can differ from page to page, so the device is
  // told before the new page begins.
  if (!m_definition.reserveFooterSpace) m_job.pDevice()->SetFooterHeight(m_job.nPageFooterHeight(m_definition));
  m_job.pDevice()->NewPage();
  m_job.pDevice()->SetPosition(0);
  m_job.heightLeft = m_job.unpaged ? DBL_MAX : m_job.pageHeight - m_job.nPageFooterHeight(m_definition);
  m_pageOpen = true;
}

void CReportLayout::PageStart() noexcept {
  // While this is set, PrintBlockByName refuses to print, since a block placed now could break the
  // page whose header is being made.
  m_layingOutPageBlock = true;
  for (uint16_t type : {kBlockPageHeader, kBlockSecondPageHeader}) {
    const CReportBlockElement* block = m_definition.pFindBlock(type);
    CPageItem* item = block ? LayOutBlock(*block) : nullptr;
    if (!item) continue;
    if (!m_job.unpaged && item->GetHeight() > m_job.pageHeight - m_job.nPageFooterHeight(m_definition) + kTallerThanPage) {
      RaiseReportError(m_job.pManager() ? m_job.pManager()->pGetError() : nullptr, kErrPageHeaderTooTall,
                       m_definition.Name().c_str());
      m_job.errorFlag = true;
      item->Release();
      continue;
    }
    if (!m_job.unpaged) m_job.heightLeft -= item->GetHeight();
    // Headers go straight to the pending list; PlaceBlock could break the page and so enter
    // PageStart again.
    m_job.AddPending(item);
  }
  m_layingOutPageBlock = false;
}

void CReportLayout::OutputPage() noexcept {
  double position = m_job.heightLeft;
  for (IPageItem* item : m_job.TakePending()) {
    if (!m_job.errorFlag) {
      m_job.PlaceElement(item, -1.0);
      m_job.pDevice()->SetColumn(1);
      if (!m_job.pDevice()->DrawBlock(item, 1, 0, 0, &position)) {
        RaiseReportError(m_job.pManager() ? m_job.pManager()->pGetError() : nullptr, kErrDrawBlockFailed);
        m_job.errorFlag = true;
      }
    }
    // Released even when an error has stopped the drawing, because TakePending passed the
    // references to this loop.
    item->Release();
  }
}

// The footer is laid out only now and drawn directly, without passing through the pending list.
// The page number rises after that, so the footer still shows, and is hidden by, the number of its
// own page.
void CReportLayout::PageEnd() noexcept {
  const CReportBlockElement* footer = m_definition.pFindBlock(kBlockPageFooter);
  if (footer && footer->substitute) footer = footer->substitute;
  if (footer && !m_job.errorFlag) {
    m_layingOutPageBlock = true;
    if (CPageItem* item = LayOutBlock(*footer)) {
      // On a page of 27.7 with a footer of 1.5, drawing starts at 26.2. An unpaged destination has
      // no bottom, so the footer follows the last block.
      if (!m_job.unpaged) m_job.pDevice()->SetPosition(m_job.pageHeight - m_job.nPageFooterHeight(m_definition));
      double position = item->GetHeight();
      m_job.PlaceElement(item, -1.0);
      if (!m_job.pDevice()->DrawBlock(item, 1, 0, 0, &position)) m_job.errorFlag = true;
      item->Release();
    }
    m_layingOutPageBlock = false;
  }
  ++m_job.pageNumber;
  m_pageOpen = false;
}

void CReportLayout::BreakPage(bool last) noexcept {
  if (m_job.stopped) return;
  OutputPage();
  PageEnd();
  // The last page is drawn and closed without opening another; after an error no new page is begun
  // either.
  if (last || m_job.errorFlag) return;
  StartDevicePage();
  PageStart();
}

// Takes over the item's reference: it either goes to the pending list or is released here. Null is
// accepted, so the result of LayOutBlock can be passed unchecked.
void CReportLayout::PlaceBlock(CPageItem* item) noexcept {
  if (!item) return;
  if (m_job.stopped) {
    item->Release();
    return;
  }
  int32_t quiet = 0;
  // Asked before each block, so a cancellation takes effect between two blocks.
  if (m_job.pDevice()->bPollCancel(&quiet)) {
    m_job.Cancel(true);
    item->Release();
    return;
  }
  const double height = item->GetHeight();
  if (m_job.bFitsOnPage(height)) {
    m_job.AddPending(item);
    if (!m_job.unpaged) m_job.heightLeft -= height;
  } else if (height > m_job.nHeightLeft(m_definition) + kTallerThanPage) {
    m_job.AddPending(item);
    m_job.heightLeft -= height;
    BreakPage(false);
  } else {
    // The break must come first: it draws the blocks already waiting and resets the height from
    // which this block is then taken.
    BreakPage(false);
    m_job.AddPending(item);
    m_job.heightLeft -= height;
  }
  if (m_job.heightLeft > -kZeroBand && m_job.heightLeft < 0) m_job.heightLeft = 0;
}

void CReportLayout::PrintBlockByType(uint16_t type) noexcept {
  if (const CReportBlockElement* block = m_definition.pFindBlock(type)) PlaceBlock(LayOutBlock(*block));
}

// A wrong call or an unknown name stops the whole job, while a block merely hidden on this page
// prints nothing and raises no error.
void CReportLayout::PrintBlockByName(const std::u16string& name, CXError* error) noexcept {
  if (m_layingOutPageBlock) {
    RaiseReportError(error, kErrBlockDuringPageBlock, name.c_str());
    m_job.Stop();
    return;
  }
  const CReportBlockElement* block = m_definition.pFindBlockByName(name);
  if (!block) {
    RaiseReportError(error, kErrBlockNotFound, name.c_str());
    m_job.Stop();
    return;
  }
  CPageItem* item = LayOutBlock(*block);
  if (item) item->SetKind(kBlockOnRequest);
  PlaceBlock(item);
}

void CReportLayout::PrintFiller(double height, CXError* error) noexcept {
  const CReportBlockElement* filler = m_definition.pFindBlock(kBlockFiller);
  if (!filler) {
    RaiseReportError(error, kErrNoFillerBlock);
    return;
  }
  if (!m_job.unpaged && height > m_job.heightLeft + kTallerThanPage) {
    RaiseReportError(error, kErrFillerTooTall);
    return;
  }
  if (m_job.unpaged) return;
  // A negative height means the rest of the page. With 8 left, a height of 3 leaves 5, while -1
  // fills all 8 and breaks the page.
  const double filled = height < 0 ? m_job.heightLeft : height;
  CPageItem* item = LayOutBlock(*filler);
  if (item) {
    SItemRect rect;
    item->GetRect(&rect);
    rect.bottom = rect.top + filled;
    item->SetRect(&rect);
    m_job.AddPending(item);
  }
  if (height < 0 && item) {
    m_job.heightLeft = 0;
    BreakPage(false);
  } else {
    // A hidden filler draws nothing but still uses up its height.
    m_job.heightLeft -= filled;
  }
}

bool CReportLayout::Run(CXError* error) noexcept {
  IPrintingObject* device = m_job.pDevice();
  if (!device || !m_source) return false;
  if (!m_source->bOpen(error)) {
    // The general error is raised only when the source has reported none of its own, so the more
    // precise one is kept.
    if (!error || !error->bIsError()) RaiseReportError(error, kErrSourceNotOpened);
    m_job.Cancel(true);
    return false;
  }
  m_definition.ResetElements();
  if (!m_job.bSendPageSetup(m_definition)) {
    if (CXError* device_error = device->pGetError(); error && device_error && device_error->bIsError())
      error->CopyFrom(*device_error);
    return false;
  }
  m_job.ComputeGeometry(m_definition);
  SStartDocument start;
  start.job = &m_job;
  start.documentName = m_definition.Name().c_str();
  start.footerHeight = m_job.nPageFooterHeight(m_definition);
  start.columnCount = uint32_t(m_definition.columns > 0 ? m_definition.columns : 1);
  start.hasColumns = start.columnCount > 1;
  if (!device->bBeginDocument(nullptr, &start)) {
    m_job.Stop();
    if (CXError* device_error = device->pGetError(); error && device_error && device_error->bIsError())
      error->CopyFrom(*device_error);
    return false;
  }
  m_job.state = 0;
  m_recordLimit = m_source->nGetRecordCount();
  // Read before any block is laid out, so that the headers and the start block can show the first
  // record's values.
  const bool any = bFirstRecord();
  if (!any) m_job.state = 1;
  device->BeginDocument(&m_job, &m_definition);
  // The option decides whether the start block comes above or below the first page header. In both
  // cases the device page is opened first, as that sets the height left.
  const bool startFirst = (m_definition.options & kOptionStartBeforeHeader) != 0;
  StartDevicePage();
  if (startFirst) PrintBlockByType(kBlockStartOfDocument);
  PageStart();
  if (!startFirst) PrintBlockByType(kBlockStartOfDocument);
  if (any) {
    const CReportBlockElement* body = m_definition.pFindBlock(kBlockBody);
    do {
      if (body) PlaceBlock(LayOutBlock(*body));
      // Counted even when the report has no body block, so that the record limit still ends the
      // loop.
      ++m_recordsPrinted;
    } while (!m_job.stopped && !m_job.errorFlag && bNextRecord());
  }
  PrintBlockByType(kBlockEndOfDocument);
  // Draws what is still pending and the last footer; without it the final page would be lost.
  if (!m_job.stopped) BreakPage(true);
  if (m_job.errorFlag) {
    m_job.Cancel(true);
    return false;
  }
  int32_t restart = 0;
  const bool run = device->bRunDocument(&restart) != 0;
  // The document counts as open until the device has finished with it, whether or not that
  // succeeded.
  m_job.state = -1;
  if (!run) {
    if (CXError* device_error = device->pGetError(); error && device_error && device_error->bIsError())
      error->CopyFrom(*device_error);
    return false;
  }
  return true;
}

}  // namespace reports
