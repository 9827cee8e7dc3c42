#pragma once
// CScrollBar: the stand-alone scroll bar field (control types 18 and 72,
// which answers 18). It holds a position in a range with a page and a
// line step, draws its two arrows, its track and its thumb, follows the
// pen (arrows and track repeat on a timer, the thumb is dragged) and the
// keys, runs events 17 while it scrolls and 29 when a scroll ends, and
// tells its window of every change as WM_VSCROLL or WM_HSCROLL.
#include <algorithm>
#include <cstdint>

#include "controls/standard/interactive/InteractiveField.h"
#include "platform/ui/Types.h"

class CStyleDesc;

class CScrollBar : public CInteractiveField {
 public:
  static constexpr uint32_t kControlType = 18, kSecondControlType = 72;
  static constexpr int32_t kWrittenVersion = 4, kVersionWithLineStep = 5, kOldestVersion = 2, kNewestVersion = 103;
  static constexpr uint32_t kEventScroll = 17, kEventEndScroll = 29;
  static constexpr uint32_t kRepeatTimer = 1;
  static constexpr int32_t kSmallestThumb = 22, kShortestWithThumb = 7;
  // Scroll codes.
  enum Code : uint32_t {
    kLineUp = 0, kLineDown = 1, kPageUp = 2, kPageDown = 3, kThumbPosition = 4, kThumbTrack = 5, kTop = 6,
    kBottom = 7, kEndScroll = 8,
  };
  // Parts of the hit test, and what a press tracks.
  enum Part : int32_t { kFirstArrow = 0, kBeforeThumb = 1, kThumb = 2, kAfterThumb = 3, kSecondArrow = 4, kInactive = 5 };
  enum Tracking : int32_t {
    kNotTracking = 0, kTrackThumb = 1, kTrackSecondArrow = 2, kTrackFirstArrow = 3, kTrackAfter = 4, kTrackBefore = 5,
  };

  CScrollBar() noexcept;

  uint32_t nGetControlType() noexcept override { return kControlType; }
  const char16_t* pszWindowClassName() noexcept override;
  MadeAppearance CreateAppearance() noexcept override;
  int32_t nInitialise() noexcept override;
  bool bWriteDescription(CBinaryStream& stream) noexcept override;
  void ReadDescription(CBinaryStream& stream) noexcept override;
  void PaintContent(platform::ui::Hdc dc) noexcept override;
  WindowHandler pGetWindowHandlerFor(uint32_t message) noexcept override;
  void OnClientSize(int32_t, int32_t) noexcept override { Relayout(); }
  // The window's vertical style bit follows the orientation.
  void AdjustStyles(uint32_t* style, uint32_t* exStyle) noexcept override;

  // The range (a page of 0 is 1; a maximum below the minimum becomes the
  // minimum + 1) and the position kept in it.
  void SetRange(int32_t minimum, int32_t maximum, int32_t page) noexcept;
  void SetPosition(int32_t position) noexcept;
  // A delay or interval of 0 or less takes the default and is kept as -1.
  void SetRepeatTimes(int32_t delay, int32_t interval) noexcept;
  // The arrows, the thumb's length and offset, the track.
  void Relayout() noexcept;
  int32_t HitTest(platform::ui::Point point) noexcept;
  int32_t PositionForPoint(platform::ui::Point point) noexcept;
  // The last position the thumb can take.
  int32_t nLastPosition() const noexcept { return nativeStyle ? maximum : maximum - page + 1; }
  // A page's step: the page, at most the range's span.
  int64_t nPageStep() const noexcept { return std::min<int64_t>(page, int64_t(maximum) - minimum); }
  // A scroll by its code (messages and keys), with its event and notice.
  void ScrollByCode(uint32_t code, uint32_t high) noexcept;

  int32_t OnButtonDown(uint32_t wParam, int32_t lParam) noexcept;
  int32_t OnMouseMove(uint32_t wParam, int32_t lParam) noexcept;
  int32_t OnButtonUp(uint32_t wParam, int32_t lParam) noexcept;
  int32_t OnTimer(uint32_t wParam, int32_t lParam) noexcept;
  int32_t OnKeyDown(uint32_t key, int32_t lParam) noexcept;
  int32_t OnScroll(uint32_t wParam, int32_t lParam) noexcept;
  int32_t OnCaptureChanged(uint32_t wParam, int32_t lParam) noexcept;

  ILanguageObject* SetProperty1(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty1(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty15(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty15(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty56(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty56(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty57(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty57(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty60(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty60(CTypedValue* out) noexcept override;

  int32_t vertical = 1, minimum = 1, maximum = 100, page = 10;
  int32_t repeatDelaySetting = 300, repeatIntervalSetting = 50;
  int32_t lineStep = 1;
  int32_t position = 1;
  int32_t thumbLength = 0, scrollSteps = 0, thumbOffset = 0, arrowSize = 0;
  int32_t tracking = kNotTracking;
  int32_t repeatDelay = 300, repeatInterval = 50;
  int32_t timerRunning = 0;
  int32_t notifyWindow = 1, nativeStyle = 1;
  // The window that held the capture before the press, given it back at
  // the release.
  platform::ui::Hwnd previousCapture = 0;
  platform::ui::Point lastPoint{-1, -1};

 private:
  int32_t nExtent() const noexcept { return vertical ? nClientHeight : nClientWidth; }
  int32_t nAlong(platform::ui::Point point) const noexcept { return vertical ? point.y : point.x; }
  void Notify(uint32_t code) noexcept;
  // Moves by a delta within the range; false when the field went away.
  bool bStep(int64_t delta, uint32_t code) noexcept;
  void StartTimer(int32_t delay) noexcept;
  void StopTimer() noexcept;
  int32_t grabOffset_ = 0;
  CStyleDesc* style_ = nullptr;  // the appearance's description
};

// Installs the creator of types 18 and 72 in the control factory.
void InstallScrollBarKind() noexcept;
