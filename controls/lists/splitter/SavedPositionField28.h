#pragma once
// CSavedPositionField28: the splitter, the field of control type 28. A bar,
// vertical or horizontal, that the user drags to share the room of its
// container between the fields on its two sides: the fields are attached
// to it, and when it moves they follow it by its displacement from the
// place its anchoring alone gives. It keeps within limits (its settings,
// or the splitters and the container's edges on both sides), and it can
// remember where it stood when its window closed.
#include <cstdint>
#include <string>
#include <vector>

#include "controls/appearance/images/ImageSettings.h"
#include "controls/objectmodel/fields/Field.h"
#include "platform/ui/Types.h"

class CImageInterface;
class CStyleDesc;

class CSavedPositionField28 : public CField {
 public:
  static constexpr uint32_t kControlType = 28;
  static constexpr int32_t kWrittenVersion = 804, kOldestVersion = 800, kNewestVersion = 900;
  // A limit setting that is computed.
  static constexpr int32_t kComputed = -1;
  // The drag runs event 17 after each move.
  static constexpr uint32_t kMovedEvent = 17;

  CSavedPositionField28() noexcept;
  ~CSavedPositionField28() override;

  uint32_t nGetControlType() noexcept override { return kControlType; }
  MadeAppearance CreateAppearance() noexcept override;
  int32_t nInitialise() noexcept override;
  bool bWriteDescription(CBinaryStream& stream) noexcept override;
  void ReadDescription(CBinaryStream& stream) noexcept override;
  WindowHandler pGetWindowHandlerFor(uint32_t message) noexcept override;
  // The frame with the caption; the image named, loaded on the first
  // paint, fills the bar.
  void PaintContent(platform::ui::Hdc dc) noexcept override;

  // The saved position: written when the window closes, read back when it
  // opens again while the layout is the one it was saved for.
  void SaveClosingState(uint32_t flags) noexcept override;
  void RestoreState() noexcept override;
  std::u16string GetChecksumText() noexcept override;
  int32_t nLayoutChecksum() noexcept;

  // Layout: both sides attached again when the field takes its place.
  CField* UpdateLayoutFromParent() noexcept override;
  void OnFirstLayout(uint32_t stage) noexcept override;
  int32_t nSeparatorPosition(bool vertical) const noexcept override;
  void AttachSides() noexcept;
  void DetachAll() noexcept;
  // The room the fields of one side are looked for in; the nearest
  // splitter of the same direction on that side cuts it.
  platform::ui::Rect Region(bool before) noexcept;
  // Limits; the flags of the room: 1 the side before, 4 after a resize
  // (fields that follow the window do not bound a field's room).
  static constexpr uint32_t kRoomBefore = 1, kRoomKeepingLimits = 4;
  int32_t nLargestPosition(uint32_t flags = 0) noexcept;
  int32_t nSmallestPosition(uint32_t flags = 0) noexcept;
  void RecomputeLimits(uint32_t flags = 0) noexcept;
  int32_t nRoomOfSide(uint32_t flags) noexcept;
  // The position in the splitter's direction: x when vertical, else y.
  int32_t nPosition() const noexcept { return vertical ? nX : nY; }
  // Moves the splitter to a position kept within the limits; the attached
  // fields follow.
  void MoveWithinLimits(int32_t position) noexcept;
  // Moves it along its direction to the position clamped to the limits
  // last computed (the smallest wins when they cross).
  void MoveClamped(int32_t position) noexcept;
  void MoveSplitter(int32_t x, int32_t y) noexcept;
  void ApplyRestoredPosition() noexcept;
  // After its container's size changed: a splitter left beyond a limit
  // goes back to it.
  void KeepWithinLimits() noexcept;

  int32_t OnButtonDown(uint32_t wParam, int32_t lParam) noexcept;
  int32_t OnMouseMove(uint32_t wParam, int32_t lParam) noexcept;
  int32_t OnButtonUp(uint32_t wParam, int32_t lParam) noexcept;

  ILanguageObject* SetProperty1(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty1(CTypedValue* out) noexcept override;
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

  int32_t vertical = 1;
  int32_t savePosition = 0;
  std::vector<CField*> fieldsBefore, fieldsAfter;
  int32_t largestPosition = 0, smallestPosition = 0;
  int32_t restored = 0, restoredX = 0, restoredY = 0, applying = 0;
  int32_t smallestSetting = kComputed, largestSetting = kComputed;
  std::u16string imageName;
  CImageSettings imageSettings;

 private:
  void ReadOwnPart(CBinaryStream& stream, int32_t first) noexcept;
  void Attach(std::vector<CField*>& list, bool before) noexcept;
  bool bAttachable(CField* field, const platform::ui::Rect& side, const platform::ui::Rect& other) noexcept;
  void LayOutAttachedFields() noexcept;
  int32_t nHomePosition() const noexcept { return vertical ? homeX_ : homeY_; }
  struct SRoomFrame {
    int32_t width, height, growthX, growthY;
  };
  SRoomFrame RoomFrame() noexcept;
  int32_t nRoomOfField(uint32_t flags, CField& field, const SRoomFrame& frame) noexcept;
  int32_t nFollowingEdgeBeside(CField& field, int32_t extent) noexcept;
  bool bHasLiveLayout() noexcept;
  void LoadBarImage() noexcept;
  void ReleaseBarImage() noexcept;

  CStyleDesc* style_ = nullptr;  // the appearance's description
  // The home position: where the description and the anchoring put the
  // splitter; a move keeps its distance from there as the displacement.
  int32_t homeX_ = 0, homeY_ = 0;
  bool homeSet_ = false;
  bool dragging_ = false;
  platform::ui::Point pressPoint_{};
  int32_t startPosition_ = 0;
  CImageInterface* image_ = nullptr;
  // The name that gave no image is not tried again at every paint.
  bool imageFailed_ = false;
};

void InstallSplitterKind() noexcept;
