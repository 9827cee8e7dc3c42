/*
 * Ties the chart state kept by the base class to a window field: its appearance, painting, stylus
 * input and the chart's callbacks. Layout attaches the chart, then registers the field as its
 * notify and option interface; from then on painting goes to the chart, and the chart reports
 * ranges and zoom permission back. Changes to parameters follow one pattern: pull the record,
 * change words, push it back. Methods that reach for the chart cope with having none.
 */
#include "controls/standard/chart/ChartField.h"

#include <new>

#include "controls/appearance/descriptions/FontSetStyleDesc.h"
#include "controls/appearance/descriptions/StyleDesc.h"
#include "controls/objectmodel/colours/Colours.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/standard/chart/ChartFieldProxy.h"
#include "controls/standard/chart/ChartZoomHandler.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Styles.h"

namespace ui = platform::ui;

void InstallChartFieldKind() noexcept { SetKindCreator(CChartField::kControlType, nCreateFieldOfKind<CChartField>); }

CChartField::CChartField() noexcept = default;

MadeAppearance CChartField::CreateAppearance() noexcept { return MakeAppearanceOf<CFontSetStyleDesc>(); }

// Null when the appearance is of another class or its description is not a font set, so callers
// test the answer before use.
CFontSetStyleDesc* CChartField::pFontSet() noexcept {
  auto* appearance = dynamic_cast<CDescAppearance*>(pAppearance);
  return appearance ? dynamic_cast<CFontSetStyleDesc*>(appearance->Description) : nullptr;
}

CChartField::~CChartField() {
  // Cleared first, so a zoom or range callback that still arrives during destruction returns at
  // once.
  bNotifyEnabled_ = false;
  // The base destructor destroys the chart only after this part of the object is gone, so the
  // chart must let go of its notify pointer here.
  if (pChart()) pChart()->SetNotify(nullptr);
  delete proxy_;
}

void CChartField::SetName(const char16_t* name) noexcept {
  CImageField::SetName(name);
  // A null name reaches the chart as an empty string.
  if (CChart* chart = pChart()) chart->Rename(name ? name : u"");
}

void CChartField::AdjustStyles(uint32_t* style, uint32_t* exStyle) noexcept {
  CImageField::AdjustStyles(style, exStyle);
  *style |= ui::WS_CLIPCHILDREN;
}

uint32_t CChartField::nGetElementCount() noexcept {
  // The pull brings the series list up to date before it is counted.
  bSyncSeries(true);
  return nLiveSeries();
}

const int32_t* CChartField::pElementList0() noexcept {
  // The array is static, so the returned pointer stays valid after the call.
  static constexpr int32_t kMembers[] = {14, 18, 225, -1};
  return kMembers;
}

void* CChartField::pVmService() noexcept {
  CApplication* application = pTheApplication();
  // With null here AcquireFactory gives up quietly and the field stays without a chart.
  return application ? application->pComponentManager() : nullptr;
}

void* CChartField::CreateCompanion() noexcept {
  void* companion = CImageField::CreateCompanion();
  CreateProxy();
  return companion;
}

CChartFieldProxy* CChartField::CreateProxy() noexcept {
  // If the allocation fails the pointer stays null, and the next request tries again.
  if (!proxy_) proxy_ = new (std::nothrow) CChartFieldProxy(*this);
  return proxy_;
}

bool CChartField::bWriteDescription(CBinaryStream& stream) noexcept {
  // The image part comes first, and ReadDescription takes the two parts in the same order.
  return CImageField::bWriteDescription(stream) && bWriteChartSection(stream);
}

void CChartField::ReadDescription(CBinaryStream& stream) noexcept {
  CImageField::ReadDescription(stream);
  // After an error in the image part the stream position cannot be relied on, so the chart section
  // is not tried.
  if (!bHasPendingError()) ReadChartSection(stream);
}

void CChartField::AfterCreate(uint32_t* flags, uint32_t wParam, int32_t lParam) noexcept {
  // This reference is held until the end of the method, so a release during the base class's work
  // cannot end the field early.
  nAddReference();
  if (pChart()) pChart()->Detach(1);
  CImageField::AfterCreate(flags, wParam, lParam);
  // Tells the next AttachChart to keep a chart that already exists. AttachChart clears it again,
  // so a later layout destroys the chart and makes a new one.
  bCreated = 1;
  for (uint32_t i = 0; i < kFonts; ++i) pFontRecords[i] = &ownFonts[i];
  pAxisRecord = &ownAxes;
  pParamRecord = &ownParams;
  pViewRecord = &ownView;
  nReleaseReference();
}

CField* CChartField::UpdateLayoutFromParent() noexcept { return OnLayout(); }

CField* CChartField::OnLayout() noexcept {
  CField* parent = CImageField::UpdateLayoutFromParent();
  // This may create or replace the chart, so the pointer is fetched only afterwards.
  AttachChart();
  CChart* chart = pChart();
  if (!chart) return parent;
  // Registration is repeated on each layout because the chart may be a new object. The same field
  // serves as both interfaces.
  chart->SetNotify(this);
  // The field takes over the chart's name; SetName also passes it back to the chart through
  // Rename.
  if (bContainerCheck() && chart->pszName()) SetName(chart->pszName());
  chart->SetOptions(this);
  if (bContainerCheck()) RepaintIfShown();
  return parent;
}

void CChartField::PaintContent(ui::Hdc dc) noexcept {
  // With a chart the image field's painting is skipped altogether.
  if (CChart* chart = pChart()) return chart->Draw(dc, nClientWidth, nClientHeight);
  CImageField::PaintContent(dc);
}

CInteractionHandler* CChartField::pCreateHandler(int32_t request) noexcept {
  const bool stylusRequest = request == 1 || request == 3 || request == 5 || request == 7;
  // Null means no handler: the request was another number or memory ran out. The field keeps no
  // pointer to the handler.
  return stylusRequest ? new (std::nothrow) CChartZoomHandler(*this) : nullptr;
}

void CChartField::RepaintIfShown() noexcept {
  if (hWnd()) InvalidateField(nullptr, 1);
}

// A font record filled from font i of the appearance, its colour as RGB.
void CChartField::FillFontRecord(CFontSetStyleDesc* looks, uint32_t index, ChartFontRecord* record) noexcept {
  if (!looks) return;
  looks->Fonts[index].GetLogFont(&record->font);
  record->nColour = nColourToRgb(looks->Fonts[index].nColour);
}

// Pulling fills the field's own record from the appearance, lets the chart overwrite it and copies
// the result back to the appearance; if the chart refuses, the appearance is left alone. Pushing
// sends the record the pointer names.
bool CChartField::SyncFont(uint32_t index, bool fromChart, bool ownRecord) noexcept {
  CChart* chart = pChart();
  if (!chart || index >= kFonts) return false;
  CFontSetStyleDesc* looks = pFontSet();
  if (fromChart) {
    ChartFontRecord* record = pFontRecords[index] = &ownFonts[index];
    FillFontRecord(looks, index, record);
    if (!chart->bGetFont(index, record)) return false;
    if (looks) {
      looks->Fonts[index].SetLogFont(&record->font);
      looks->Fonts[index].nColour = record->nColour;
    }
    return true;
  }
  if (ownRecord) pFontRecords[index] = &ownFonts[index];
  // Only the field's own record is refreshed from the appearance. A record set from elsewhere goes
  // to the chart as it stands, unless ownRecord switched back to the own one.
  if (pFontRecords[index] == &ownFonts[index]) FillFontRecord(looks, index, pFontRecords[index]);
  return chart->bSetFont(index, pFontRecords[index]);
}

// Colours the appearance leaves unset keep the record's word.
void CChartField::PullAppearanceColours() noexcept {
  // The second argument must be false: true would run PushAppearanceColours and overwrite the very
  // colours read below.
  if (pChart()) SyncParams(true, false);
  if (CFontSetStyleDesc* looks = pFontSet())
    for (uint32_t i = 0; i < CFontSetStyleDesc::kColours; ++i)
      if (looks->Colours[i] != CFontSetStyleDesc::kNoColour)
        pParamRecord->word[kAppearanceColourWords[i]] = int32_t(looks->Colours[i]);
  // Needs no check for a chart, since SyncParams answers 0 without one.
  SyncParams(false, false);
}

// Called by SyncParams after a successful pull that asks for it. All the colours are copied, so
// ones that were unset become set.
void CChartField::PushAppearanceColours() noexcept {
  CFontSetStyleDesc* looks = pFontSet();
  if (!looks) return;
  for (uint32_t i = 0; i < CFontSetStyleDesc::kColours; ++i)
    looks->Colours[i] = uint32_t(pParamRecord->word[kAppearanceColourWords[i]]);
}

void CChartField::PermitZoomHorizontal(int32_t on) noexcept {
  if (!bNotifyEnabled_) return;
  // Word 29 holds the bar size, and one that is already set is kept. Otherwise the saved size is
  // used, or 20 when that is below 1: saved 12 gives 12, saved 0 gives 20.
  if (on && pParamRecord->word[29] == 0) {
    // Pulled first so the push below does not put stale values over the chart's other words.
    if (pChart()) SyncParams(true, false);
    pParamRecord->word[29] = nSavedBarSize[0] < 1 ? kDefaultBarSize : nSavedBarSize[0];
    if (pChart()) SyncParams(false, false);
  }
  bZoomHorizontal = on;
}

void CChartField::PermitZoomVertical(int32_t on) noexcept {
  if (!bNotifyEnabled_) return;
  if (on && pParamRecord->word[30] == 0) {
    if (pChart()) SyncParams(true, false);
    pParamRecord->word[30] = nSavedBarSize[1] < 1 ? kDefaultBarSize : nSavedBarSize[1];
    if (pChart()) SyncParams(false, false);
  }
  // Taking the permission away only clears this flag; the bar size in word 30 stays.
  bZoomVertical = on;
}

// The range the chart reports for an axis is the range the user may zoom
// into along it.
void CChartField::ReportRange1(double low, double high) noexcept {
  if (!bNotifyEnabled_) return;
  reported[0] = {low, high, 1};
  // Limits 0 and 1 belong to the first axis, 2 and 3 to the second: a report of 5 to 50 here gives
  // limit 0 the value 5 and limit 1 the value 50.
  dZoomLimit[0] = low, dZoomLimit[1] = high;
}

void CChartField::ReportRange2(double low, double high) noexcept {
  if (!bNotifyEnabled_) return;
  reported[1] = {low, high, 1};
  dZoomLimit[2] = low, dZoomLimit[3] = high;
}

void CChartField::CancelZoom() noexcept {
  // The reported ranges and limits stay; only the zoom's validity is dropped.
  if (bNotifyEnabled_) bZoomValid = 0;
}

bool CChartField::bKindAllowsOptions(int32_t asked) noexcept {
  // Looks at the kind alone, whereas bIsOptionKind also needs nChartOptionA to be set.
  return !asked && bKindWithOptions(pParamRecord->word[kParamKind]);
}

void CChartField::SetOptionA(int32_t asked, int32_t value) noexcept {
  if (asked) return;
  // Nothing is pushed to the chart: it asks for the option through the interface given in
  // OnLayout, and the repaint makes the change visible.
  nChartOptionA = value;
  RepaintIfShown();
}

void CChartField::OnStylus() noexcept {
  CChart* chart = pChart();
  if (!chart) return;
  SyncParams(true, false);
  const int32_t kind = pParamRecord->word[kParamKind];
  // Kind 15 with n48 set passes the click to the chart; kind 2, or kind 15 with n48 at 0, only
  // repaints.
  if (((kind >= 11 && kind <= 22) || kind == 34) && pViewRecord->n48 != 0) {
    chart->Click(pFirstContext(), pSecondContext());
    // Posted, not sent, so the window handles it after this method has returned.
    if (hWnd()) ui::PostMessage(hWnd(), kClickedMessage, 0, 0);
    return;
  }
  RepaintIfShown();
}
