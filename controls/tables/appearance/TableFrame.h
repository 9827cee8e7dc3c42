#pragma once
// CTableFrame: a frame style of the table's look (the selection frame, the
// current-row frame and the row image frame). The frame style paints on the
// appearance's paint record while the table painter holds the lists' paint
// context: this keeps the frame style out of the painter's sight and hands
// it only the device context and the painter's offsets.
#include <cstdint>
#include <string>

#include "platform/ui/Types.h"

class CField;
class CFrameStyle;

class CTableFrame {
 public:
  explicit CTableFrame(int32_t shape) noexcept;
  ~CTableFrame();
  CTableFrame(const CTableFrame&) = delete;
  CTableFrame& operator=(const CTableFrame&) = delete;

  // The frame style itself, for the code that sets the frame up; null
  // when it could not be made.
  CFrameStyle* pStyle() const noexcept { return style_; }
  int32_t nShape() const noexcept;
  // Shape 24: a nine-part image frame.
  bool bIsImage() const noexcept;
  bool bIsTransparent() const noexcept;
  int32_t nStateCount() const noexcept;
  void SelectImageState(int32_t state) noexcept;
  void ClearBackground() noexcept;
  // Takes the model's settings, shape 24 and the named image loaded
  // through the owner; nothing changes while the name stays the same.
  void TakeImage(const CTableFrame& model, const std::u16string& name, CField* owner) noexcept;
  // Over rect, moved by (x, y) on dc.
  void Draw(platform::ui::Hdc dc, int32_t x, int32_t y, const platform::ui::Rect& rect) noexcept;

 private:
  CFrameStyle* style_;
};
