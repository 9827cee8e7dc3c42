#pragma once
// CChartField: the field of control type 33 that shows a chart of the
// chart component. It attaches the chart when its window is laid out,
// hands it its notify and option interfaces, draws it over the image
// field's picture and lets the user zoom into it by dragging a rectangle
// with the stylus.
#include <cstdint>

#include "common/values/CTypedValue.h"
#include "controls/standard/chart/ChartFieldBase.h"

class CChartFieldProxy;
class CFontSetStyleDesc;

class CChartField final : public CChartFieldBase, public IChartFieldNotify, public IChartFieldOptions {
 public:
  static constexpr uint32_t kControlType = 33;
  static constexpr uint32_t kClassConstant = 4335;
  // Posted to the field's window after a click reached the chart.
  static constexpr uint32_t kClickedMessage = 1863;
  static constexpr uint32_t kDefaultOverlayColour = 0xFF000001;
  static constexpr int32_t kDefaultBarSize = 20, kSmallestDrag = 5;

  CChartField() noexcept;
  ~CChartField() override;

  uint32_t nGetControlType() noexcept override { return kControlType; }
  // With a chart, the chart takes the field's name too.
  void SetName(const char16_t* name) noexcept override;
  // The chart's window parts are clipped out of the field's painting.
  void AdjustStyles(uint32_t* style, uint32_t* exStyle) noexcept override;
  // The live series, pulled from the chart.
  uint32_t nGetElementCount() noexcept override;
  uint32_t nGetKindNameMessage() noexcept override { return kClassConstant; }
  // The codes the field's first membership list holds.
  const int32_t* pElementList0() noexcept override;
  bool bWriteDescription(CBinaryStream& stream) noexcept override;
  void ReadDescription(CBinaryStream& stream) noexcept override;
  // The image field's description with the chart's five fonts.
  MadeAppearance CreateAppearance() noexcept override;
  void AfterCreate(uint32_t* flags, uint32_t wParam, int32_t lParam) noexcept override;
  CField* UpdateLayoutFromParent() noexcept override;
  void PaintContent(platform::ui::Hdc dc) noexcept override;
  CInteractionHandler* pCreateHandler(int32_t request) noexcept override;
  bool bHasClickBehaviour() noexcept override { return true; }

  // The chart draws its texts with its five fonts, none of them the field's
  // own: the field has no font of its own, whatever its picture's caption.
  void* pGetFont() noexcept override { return CField::pGetFont(); }
  void SetFont(const void* logFont, uint32_t colour, uint32_t resolution) noexcept override {
    CField::SetFont(logFont, colour, resolution);
  }

  // The external interface is made with the field's language object.
  void* CreateCompanion() noexcept override;
  // The external interface, made on first request and kept.
  CChartFieldProxy* CreateProxy() noexcept;
  CChartFieldProxy* pProxy() const noexcept { return proxy_; }

  CField* OnLayout() noexcept;
  void OnStylus() noexcept;
  // Zooms into the rectangle of pixel edges; a drag of less than 5 pixels
  // both ways does nothing.
  void ZoomToRectangle(int32_t bottom, int32_t top, int32_t right, int32_t left) noexcept;
  // The visible ranges of both axes in pixels; nothing without a chart.
  void GetPlotRectangle(platform::ui::Rect* out) noexcept;
  // One step of the keyboard zoom around a point: -1 zooms in, +1 out;
  // each permitted side moves by a tenth of its distance to the point.
  void ZoomStep(int32_t x, int32_t y, int32_t direction) noexcept;
  // Whether a drag of the stylus is the field's: zoom is permitted or a
  // drag is under way.
  bool bWantsStylus() noexcept { return bZoomHorizontal || bZoomVertical || nHandlerWord != 0; }
  // The text of property 4: chosen by the chart kind.
  uint32_t nMainTextIndex() noexcept;

  // IChartFieldNotify
  void PermitZoomHorizontal(int32_t on) noexcept override;
  void PermitZoomVertical(int32_t on) noexcept override;
  void ReportRange1(double low, double high) noexcept override;
  void ReportRange2(double low, double high) noexcept override;
  void CancelZoom() noexcept override;
  // IChartFieldOptions
  int32_t nOptionB(int32_t asked) noexcept override { return asked ? 0 : CChartFieldBase::nOptionB(); }
  bool bKindAllowsOptions(int32_t asked) noexcept override;
  bool bIsOptionKind(int32_t asked) noexcept override { return !asked && CChartFieldBase::bIsOptionKind(); }
  void SetOptionA(int32_t asked, int32_t value) noexcept override;

  ILanguageObject* SetProperty4(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty4(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty24(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty27(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty35(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty35(CTypedValue* out) noexcept override;
  // The field's stored value (54 passes on to 52).
  ILanguageObject* SetProperty52(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty52(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty54(CTypedValue* value) noexcept override { return SetProperty52(value); }
  ILanguageObject* GetProperty54(CTypedValue* out) noexcept override { return GetProperty52(out); }
  ILanguageObject* SetProperty78(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty78(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty82(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty82(CTypedValue* out) noexcept override;
  ILanguageObject* GetProperty177(CTypedValue* out) noexcept override;
  ILanguageObject* GetProperty178(CTypedValue* out) noexcept override;
  ILanguageObject* GetProperty179(CTypedValue* out) noexcept override;
  ILanguageObject* GetProperty180(CTypedValue* out) noexcept override;
  ILanguageObject* GetProperty244(CTypedValue* out) noexcept override;
  ILanguageObject* GetProperty245(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty262(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty262(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty288(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty288(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty289(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty289(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty290(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty290(CTypedValue* out) noexcept override;

  int32_t nHandlerWord = 0;
  // The keyboard zoom's counter: Ctrl with + and - steps it, Ctrl with 0
  // clears it.
  int32_t nZoomLevel = 0;
  int32_t nScaled = 300;
  uint32_t nOverlayColour = kDefaultOverlayColour;
  int32_t nOverlayThickness = 1;
  uint8_t nOverlayOpacity = 255;

 protected:
  // Fields of a window are checked as fields on their own.
  bool bContainerCheck() noexcept override { return true; }
  void* pFirstContext() noexcept override { return static_cast<CField*>(this); }
  void* pSecondContext() noexcept override { return pWindow; }
  bool bDesignMode() noexcept override { return false; }
  void* pVmService() noexcept override;

 public:
  bool SyncFont(uint32_t index, bool fromChart, bool ownRecord) noexcept override;
  // The appearance's five fonts and seven colours (null without appearance).
  CFontSetStyleDesc* pFontSet() noexcept;
  // The appearance's colours into the parameter words, given to the chart;
  // and back.
  void PullAppearanceColours() noexcept override;
  void PushAppearanceColours() noexcept override;

 private:
  void RepaintIfShown() noexcept;
  static void FillFontRecord(CFontSetStyleDesc* looks, uint32_t index, ChartFontRecord* record) noexcept;
  ILanguageObject* GetRange(ChartAxis axis, bool high, CTypedValue* out) noexcept;
  // Checks a zoom of one axis against its limits; false (zoom no longer
  // valid) when refused.
  bool bZoomAllowed(ChartAxis axis, double low, double high) noexcept;
  bool bNotifyEnabled_ = true;
  CTypedValue storedValue_;
  CChartFieldProxy* proxy_ = nullptr;
};

// Installs the creator of type 33 in the control factory.
void InstallChartFieldKind() noexcept;
