#pragma once
// CGauge: the field of control type 10, which shows where a real value
// stands between a minimum and a maximum as a bar filling its client area
// (across or down, from one end or from the middle) or as a dial with a
// needle. It is driven by its
// properties, by three private messages and by a progress interface that
// takes integers.
#include <cstdint>
#include <memory>
#include <string>

#include "controls/objectmodel/images/ImageComponents.h"
#include "controls/standard/gauge/GaugePainter.h"
#include "controls/standard/interactive/InteractiveField.h"
#include "platform/ui/Types.h"

class CGaugeAppearance;

// The progress interface other code drives a gauge through.
class IProgressIndicator {
 public:
  virtual int32_t nVersion() noexcept = 0;
  virtual void SetMinimum(int32_t n) noexcept = 0;
  virtual void SetMaximum(int32_t n) noexcept = 0;
  virtual void SetValue(int32_t n) noexcept = 0;
  virtual platform::ui::Hwnd hGetWindow() noexcept = 0;

 protected:
  ~IProgressIndicator() = default;
};

class CGauge : public CInteractiveField, public IProgressIndicator {
 public:
  static constexpr uint32_t kControlType = 10;
  static constexpr int32_t kWrittenVersion = 9;
  // The private messages: minimum, maximum and value from wParam.
  static constexpr uint32_t kMsgSetMinimum = 1834, kMsgSetMaximum = 1835, kMsgSetValue = 1836;
  enum Renderer : int32_t { kBar = 0, kDial = 1 };

  CGauge() noexcept;
  ~CGauge() override;

  uint32_t nGetControlType() noexcept override { return kControlType; }
  MadeAppearance CreateAppearance() noexcept override;
  int32_t nInitialise() noexcept override;
  bool bWriteDescription(CBinaryStream& stream) noexcept override;
  void ReadDescription(CBinaryStream& stream) noexcept override;
  void PaintContent(platform::ui::Hdc dc) noexcept override;
  WindowHandler pGetWindowHandlerFor(uint32_t message) noexcept override;
  bool bCanTakeFocus() noexcept override { return false; }
  // Each layout takes the described dial word again.
  void OnClientSize(int32_t, int32_t) noexcept override { dialWord2 = dialWord3; }
  // The background and bar images by their names (none for an empty
  // name; a name that does not load leaves no image and warns).
  void LoadImages() noexcept;
  // The painter of the renderer (none for another value).
  void CreatePainter() noexcept;
  IGaugePainter* pPainter() const noexcept { return painter_.get(); }
  CGaugeAppearance* pStyle() const noexcept { return style_; }

  // IProgressIndicator.
  int32_t nVersion() noexcept override { return 2; }
  void SetMinimum(int32_t n) noexcept override { SetMinimumValue(double(n)); }
  void SetMaximum(int32_t n) noexcept override { SetMaximumValue(double(n)); }
  void SetValue(int32_t n) noexcept override;
  platform::ui::Hwnd hGetWindow() noexcept override { return hWnd(); }

  // The value kept in its range and the fill percentage from the three.
  void RecomputePercent() noexcept;
  // A minimum below the maximum, a maximum above the minimum; others are
  // ignored.
  void SetMinimumValue(double x) noexcept;
  void SetMaximumValue(double x) noexcept;
  void SetRealValue(double x) noexcept;
  // The filled part of a rectangle for a percentage.
  platform::ui::Rect FillRect(int32_t percentage, platform::ui::Rect r) const noexcept;
  platform::ui::Rect FillRectSymmetric(int32_t percentage, platform::ui::Rect r) const noexcept;
  // The percentage a value would show (the value clamped as kept).
  int32_t nPercentOf(double x) const noexcept;
  // Whether a new value changes what the field shows: another percentage
  // on the bar, another needle end on the dial.
  bool bValueChangesDisplay(double x) noexcept;
  // The timer's repaint of a change the continuous update held back.
  void ShowHeldBackChange() noexcept;

  ILanguageObject* SetProperty1(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty1(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty16(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty16(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty40(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty40(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty41(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty41(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty52(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty52(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty54(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty54(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty56(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty56(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty57(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty57(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty60(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty60(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty78(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty78(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty82(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty82(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty165(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty165(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty175(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty175(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty183(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty183(CTypedValue* out) noexcept override;

  double value = 0, minimum = 0, maximum = 100;
  int32_t percent = 0;
  std::u16string backgroundImageName, barImageName;
  int32_t showText = 0, direction = 0, imageSourceMode = 0;
  std::u16string displayMask;
  int32_t hideTextAtZero = 1;
  std::u16string textFormat;
  int32_t renderer = kBar, orientation = 0, symmetric = 0, barImageFollowsBar = 1;
  int32_t dialOptionWord = 0, dialWord2 = 0, dialWord3 = 0, dialCount = 16;
  // With continuous update the display follows at most once a second; a
  // change held back is shown when the repaint timer fires.
  static constexpr uint32_t kRepaintTimer = 1837, kRepaintIntervalMs = 1000;
  uint32_t lastRepaintTick = 0;
  bool repaintPending = false;
  // The loaded images (one reference each; null: none) and their sizes.
  IPicture *backgroundImage = nullptr, *barImage = nullptr;
  ImageSize backgroundImageSize, barImageSize;

 private:
  // The lowest value kept: the mirrored minimum in symmetric mode.
  double LowerBound() const noexcept;
  CGaugeAppearance* style_ = nullptr;  // the appearance's description
  std::unique_ptr<IGaugePainter> painter_;
};

// Installs the creator of type 10 in the control factory.
void InstallGaugeKind() noexcept;
