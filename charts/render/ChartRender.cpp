// The drawing entry of every chart: the requested parameters become the
// effective ones, the bound series are read again, and the chart goes to
// its destination (its host, or a picture file); and the link to the
// drawing component's surfaces.
#include "charts/chart/Chart.h"
#include "charts/component/ChartServices.h"
#include "charts/handle/ChartHandle.h"
#include "charts/render/ChartPicture.h"
#include "common/component/DrawingInterfaces.h"
#include "common/component/DrawingSurfaceInterface.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/RasterOps.h"

namespace charts {

namespace {

// A surface over a device context of the caller, in its plain mode.
constexpr uint32_t kSurfaceMode = 0;

}  // namespace

// The factory is requested on first use and kept. A null answer is not remembered, so the next
// call asks again.
IDrawingObjectFactory* CChart::pGetPaintGate() noexcept {
  if (!pPaintGate) pPaintGate = pRequestPaintGate();
  return pPaintGate;
}

// The chart holds its own reference to the attached surface. The new one is counted before the old
// one is released, and attaching the same surface again changes no count.
void CChart::AttachSurface(ISurface* surface) noexcept {
  if (surface == pSurface) return;
  if (surface) surface->AddRef();
  if (pSurface) pSurface->Release();
  pSurface = surface;
  if (!surface) {
    hSurfaceDC = 0;
    bMemoryDC = 0;
  }
}

// A zero dc detaches the surface. If no surface can be made, the one attached before stays in
// place.
bool CChart::SetDeviceContext(uint32_t dc) noexcept {
  if (!dc) {
    AttachSurface(nullptr);
    return true;
  }
  IDrawingObjectFactory* gate = pGetPaintGate();
  ISurface* surface = gate ? gate->pCreateSurfaceOnDc(dc, kSurfaceMode) : nullptr;
  if (!surface) return false;
  AttachSurface(surface);
  // AttachSurface has taken the chart's reference, so the one that came with creation is given
  // back here.
  surface->Release();
  hSurfaceDC = dc;
  bMemoryDC = 1;
  return true;
}

// The old host is told to let go only when it is being replaced and is also the one in effect. A
// null host, or one that gives no resolution, leaves the former resolution values in place.
void CChart::SetHost(IChartHost* host) noexcept {
  if (RequestedParams.pHost && RequestedParams.pHost != host && EffectiveParams.pHost == RequestedParams.pHost)
    DetachDestination();
  RequestedParams.nDestinationKind = host ? kDestinationHost : kDestinationNone;
  RequestedParams.SetHost(host);
  double x = 1.0, y = 1.0;
  if (host && host->bResolution(&x, &y)) {
    RequestedParams.dResolutionX = x;
    RequestedParams.dResolutionY = y;
  }
  bAttached = 0;
  if (host) AttachToDestination();
}

// The host is notified before the pointer to it is dropped.
void CChart::DetachDestination() noexcept {
  if (EffectiveParams.pHost) EffectiveParams.pHost->ChartDeleted(0, 0);
  EffectiveParams.SetHost(nullptr);
  bAttached = 0;
}

// The surface lives only for this call. Success is read from nLastError, so an error recorded
// while drawing makes the result false.
bool CChart::RenderOnDc(uint32_t dc) noexcept {
  if (!SetDeviceContext(dc)) {
    nLastError = kErrNoSurface;
    return false;
  }
  // DrawChartText grows this frame with each text it places, so it has to start empty for each
  // drawing.
  rcPlotFrame = {};
  Draw();
  SetDeviceContext(0);
  return nLastError == kChartNoError;
}

void CChart::PrepareDrawing() noexcept {
  for (ChartRect& area : rcAreas) area = {};
  // This has to come before Assign, which overwrites the effective parameters and with them the
  // pointer to the host being left.
  if (EffectiveParams.nDestinationKind == kDestinationHost &&
      (RequestedParams.nDestinationKind != kDestinationHost || RequestedParams.pHost != EffectiveParams.pHost))
    DetachDestination();
  try {
    EffectiveParams.Assign(RequestedParams);
  } catch (...) {
    nLastError = kErrNoMemory;
  }
  // With nAnimStep 3 and nAnimSteps 10, for example, the series are not read again and keep the
  // values they have.
  if (nAnimStep == -1 || nAnimSteps <= 0) Series.Refresh(this);
  ChartSettingsRecord& settings = EffectiveParams.ChartSettings;
  // These adjustments follow Assign, which would undo them, and touch only the effective copy. A
  // zero Profondeur becomes 10 for types 3 and 4, but the requested value stays 0.
  if ((settings.Type == 3 || settings.Type == 4) && settings.Profondeur == 0) settings.Profondeur = 10;
  if (settings.Type == 27 || settings.Type == 28) settings.AxeXOrizontal = 0;
}

// Runs once until bAttached is cleared, and needs a host in either parameter set. bOwnsHandle is
// set only when the handle was made here.
void CChart::AttachToDestination() noexcept {
  if (bAttached || (!EffectiveParams.pHost && !RequestedParams.pHost)) return;
  if (!pLanguageObject && CChartHandle::pCreate(this, !bPrivate, false)) bOwnsHandle = 1;
  bAttached = 1;
}

// Once pBeginPaint has given a surface or a dc, the path runs through to EndPaint, even when
// drawing recorded an error. Render sees that error in nLastError, which is why RenderOnDc's
// result is not used.
bool CChart::DrawIntoDestination(bool bRefresh) noexcept {
  HitResult.bValid = 0;
  bModified = 0;
  IChartHost* host = EffectiveParams.pHost;
  if (!host) return false;
  uint32_t dc = 0;
  ISurface* surface = host->pBeginPaint(&dc);
  if (!surface && !dc) {
    nLastError = kErrNoDestination;
    return false;
  }
  if (surface) {
    AttachSurface(surface);
    rcPlotFrame = {};
    Draw();
    AttachSurface(nullptr);
  } else {
    // A host's device context keeps what was drawn before: the chart
    // starts on white, as a picture does.
    ChartRect area{};
    if (bGetDrawingRect(&area, false))
      platform::gdi::PatternBlit(dc, area.left, area.top, area.right - area.left, area.bottom - area.top,
                                 platform::gdi::WHITENESS);
    RenderOnDc(dc);
  }
  bDrawnOnce = 1;
  // EndPaint still receives the surface, so the reference obtained from pBeginPaint is released
  // only afterwards.
  host->EndPaint(surface, bRefresh ? 1 : 0);
  if (surface) surface->Release();
  return true;
}

bool CChart::Render(bool bRefresh) noexcept {
  if (!pGetPaintGate()) {
    nLastError = kErrNoSurface;
    return false;
  }
  PrepareDrawing();
  ChartSettingsRecord& settings = EffectiveParams.ChartSettings;
  bool bDrawn = false;
  if (EffectiveParams.nDestinationKind == kDestinationImageFile) {
    bDrawn = bSaveAsPicture(*this, EffectiveParams.sImageFileName);
  } else if (EffectiveParams.nDestinationKind == kDestinationHost) {
    AttachToDestination();
    bDrawn = DrawIntoDestination(bRefresh);
  }
  // A failed drawing drops the requested destination, so a later Render draws nothing until one is
  // set again. Its PrepareDrawing then also detaches a host still in effect. A more specific error
  // already recorded is kept.
  if (!bDrawn) {
    RequestedParams.nDestinationKind = kDestinationNone;
    RequestedParams.SetHost(nullptr);
    if (nLastError == kChartNoError) nLastError = kErrNoDestination;
  }
  // Taken once, while still -1, and after PrepareDrawing's adjustments: a first drawing of type 27
  // stores 0 whatever was requested.
  if (nFirstXOrientation == -1) nFirstXOrientation = settings.AxeXOrizontal ? 1 : 0;
  Series.bLabelsDrawn = 0;
  for (CChartSeries* series : Series.apSeries)
    if (series) series->bDrawn = 0;
  bBoundsSetByProgram = 0;
  return bDrawn && nLastError == kChartNoError;
}

}  // namespace charts
