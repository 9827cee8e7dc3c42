#pragma once
// CToolTipPopup: the light popup each window owns to show a field's tooltip
// text when the pen stays pressed on the field for a moment. Fields relay
// their mouse messages to it (message 1031 with a message record); a press
// arms a timer, a release or a message of no field disarms it, and the
// timer shows the text above the press point.
#include <cstdint>
#include <string>

#include "controls/objectmodel/fields/Field.h"

inline constexpr uint32_t kMsgFieldMouse = 1031;

// The record of a relayed message (28 bytes).
struct RelayedMessage {
  platform::ui::Hwnd window;
  uint32_t message;
  uint32_t wParam;
  int32_t lParam;
  uint32_t time;
  platform::ui::Point point;
};
static_assert(sizeof(RelayedMessage) == 28);

// The delay before the popup shows, in milliseconds (1000 at start).
uint32_t nToolTipDelay() noexcept;
void SetToolTipDelay(uint32_t milliseconds) noexcept;

class CToolTipPopup final : public CField {
 public:
  static constexpr uint32_t kTimerId = 2;
  static constexpr uint32_t kTypeNameMessage = 747;
  // The popup of a window, with its own window made at once.
  static CToolTipPopup* pCreate(CField* window) noexcept;

  uint32_t nGetControlType() noexcept override { return 0; }
  uint32_t nGetKindNameMessage() noexcept override { return kTypeNameMessage; }
  // A topmost tool window, kept out of the task list.
  void AdjustStyles(uint32_t* style, uint32_t* exStyle) noexcept override;
  uint32_t nBackgroundColour() noexcept override;
  WindowHandler pGetWindowHandlerFor(uint32_t message) noexcept override;
  void PaintContent(platform::ui::Hdc dc) noexcept override;

  void OnFieldMouseMessage(const RelayedMessage* record) noexcept;
  void OnTimer(uint32_t id) noexcept;
  void ShowFor(CField* field) noexcept;
  void Stop() noexcept;

  const std::u16string& Text() const noexcept { return text_; }
  bool bArmed() const noexcept { return armed_; }
  CField* pTarget() const noexcept { return target_; }

 private:
  CToolTipPopup() noexcept = default;
  ~CToolTipPopup() override;
  void Hide() noexcept;

  std::u16string text_;
  CField* target_ = nullptr;
  uint32_t timer_ = 0;
  bool armed_ = false;
  platform::ui::Point press_{};
};
