#pragma once
// CSpinButton: the field of control type 11, two arrow buttons that step
// an integer value between a minimum and a maximum. A press steps once,
// then again on a timer (first after 300 ms, then every 50 ms) while the
// button stays pressed; the arrow keys step once per key. Each step runs
// event 26 (up) or 27 (down).
#include <cstdint>
#include <string>

#include "controls/appearance/glyphs/ArrowGlyphStyle.h"
#include "controls/standard/interactive/InteractiveField.h"
#include "platform/ui/Types.h"

class CTextBoxStyleDesc;

// An object told of every step and asked whether each button is disabled.
class ISpinButtonListener {
 public:
  virtual void OnStepUp() noexcept = 0;
  virtual void OnStepDown() noexcept = 0;
  virtual bool bFirstDisabled() noexcept = 0;
  virtual bool bSecondDisabled() noexcept = 0;

 protected:
  ~ISpinButtonListener() = default;
};

class CSpinButton : public CInteractiveField {
 public:
  static constexpr uint32_t kControlType = 11;
  static constexpr uint32_t kKindText = 756;
  static constexpr uint32_t kEventUp = 26, kEventDown = 27;
  static constexpr int32_t kWrittenVersion = 3, kNewestVersion = 101;
  static constexpr uint32_t kRepeatTimer = 1;
  static constexpr int32_t kFirstDelay = 300, kRepeatDelay = 50;
  // The delays a description without its own gives.
  static constexpr int32_t kDescribedFirstDelay = 250, kDescribedRepeatDelay = 32;

  CSpinButton() noexcept;

  uint32_t nGetControlType() noexcept override { return kControlType; }
  const char16_t* pszWindowClassName() noexcept override { return u"BUTTON"; }
  uint32_t nGetKindNameMessage() noexcept override { return kKindText; }
  MadeAppearance CreateAppearance() noexcept override;
  int32_t nInitialise() noexcept override;
  bool bWriteDescription(CBinaryStream& stream) noexcept override;
  void ReadDescription(CBinaryStream& stream) noexcept override;
  void PaintContent(platform::ui::Hdc dc) noexcept override;
  WindowHandler pGetWindowHandlerFor(uint32_t message) noexcept override;
  void OnClientSize(int32_t, int32_t) noexcept override { Relayout(); }
  std::u16string GetSavedValueText() noexcept override;
  void SetSavedValueText(const std::u16string& text) noexcept override;

  // The buttons' places: side by side, or one above the other; both are
  // bound to the field again.
  void Relayout() noexcept;
  // One step up or down, with the wrap rule, its event and the listener's
  // notice.
  void Step(bool up) noexcept;
  void SetValue(int32_t number) noexcept;
  void SetMinimum(int32_t number) noexcept;
  void SetMaximum(int32_t number) noexcept;

  // The handlers of the pen, the timer and the keys.
  int32_t OnButtonDown(uint32_t wParam, int32_t lParam) noexcept;
  int32_t OnMouseMove(uint32_t wParam, int32_t lParam) noexcept;
  int32_t OnButtonUp(uint32_t wParam, int32_t lParam) noexcept;
  int32_t OnTimer(uint32_t wParam, int32_t lParam) noexcept;
  int32_t OnKeyDown(uint32_t key, int32_t lParam) noexcept;
  int32_t OnKeyUp(uint32_t key, int32_t lParam) noexcept;

  ILanguageObject* SetProperty1(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty1(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty15(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty15(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty56(CTypedValue* value) noexcept override;
  ILanguageObject* SetProperty57(CTypedValue* value) noexcept override;
  ILanguageObject* SetProperty60(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty60(CTypedValue* out) noexcept override;

  int32_t firstArrow = CArrowGlyphStyle::kRight, secondArrow = CArrowGlyphStyle::kLeft;
  int32_t maximum = 100, minimum = 0, step = 1;
  int32_t firstDelay = kFirstDelay, repeatDelay = kRepeatDelay;
  int32_t vertical = 0, wrap = 0, clampBeforeStep = 0;
  int32_t firstPressed = 0, secondPressed = 0, firstCaptured = 0, secondCaptured = 0;
  int32_t firstHot = 0, secondHot = 0;
  CArrowGlyphStyle firstButton, secondButton;
  // With an image background and a description text, the second button's
  // shape: a copy of the background showing the image the text names.
  CFrameStyle secondShape;
  uint32_t timerId = 0;
  int32_t timerRunning = 0;
  int32_t disabledLook = 0;
  int32_t value = 0;
  int32_t effectiveFirstDelay = kFirstDelay, effectiveRepeatDelay = kRepeatDelay;
  std::u16string descriptionText;
  ISpinButtonListener* buttonListener = nullptr;  // not owned

 private:
  void ReadOwnRecord(CBinaryStream& stream) noexcept;
  void StartTimer(int32_t delay) noexcept;
  void StopTimer() noexcept;
  bool bAcceptsPress() noexcept;
  const CFrameStyle& SecondButtonShape() noexcept;
  int32_t Clamped(int32_t number) const noexcept;
  CTextBoxStyleDesc* style_ = nullptr;  // the appearance's description
};

// Installs the creator of type 11 in the control factory.
void InstallSpinButtonKind() noexcept;
