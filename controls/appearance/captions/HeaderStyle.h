#pragma once
// CHeaderStyle: the look of a table's column header, a captioned frame with
// small images around its caption: the sort arrow, the move marker and the
// search icon, placed by their own horizontal and vertical placements.
// The images come from the skin image the header names, else from the
// library's bitmaps; each is loaded on first use.
#include <cstdint>
#include <string>
#include <vector>

#include "controls/appearance/captions/CaptionedFrame.h"
#include "controls/appearance/captions/HeaderImages.h"

class CImageInterface;
class CRecolouredBitmap;

// What the header needs of its table: the column model, the multi-column
// titles option, and the horizontal extents of the columns in display
// order from this header's column on (a column marked -1 ends them).
struct SHeaderColumns {
  static constexpr int32_t kEndMark = -1;
  bool bHasColumnModel = true;
  bool bSpansColumns = false;  // table option bit 0
  struct SExtent {
    int32_t column;
    int32_t left, right;
  };
  std::vector<SExtent> extents;
};

class CHeaderStyle : public CCaptionedFrame {
 public:
  enum Slot : int32_t { kSortArrow = 0, kMoveMarker = 1, kSearchIcon = 2, kCorner = 3, kSpare = 4, kSlots = 5 };
  enum Placement : int32_t { kNear = 0, kCentre = 1, kFar = 2 };
  static constexpr int32_t kSortBitmap = 6820, kMoveBitmap = 6821, kSearchBitmap = 6823;
  static constexpr int32_t kSkinSearchWidth = 11;
  static constexpr char16_t kEscape = 27;

  // The placements the table's appearance description gives: the search
  // icon at the bottom right, the sort arrow and the move marker top left.
  // The frame keeps no caption band: the header lays its caption out.
  CHeaderStyle() noexcept;
  ~CHeaderStyle() override;
  CHeaderStyle(const CHeaderStyle&) = delete;
  CHeaderStyle& operator=(const CHeaderStyle&) = delete;

  // The skin image by name through the owning field; without name or owner
  // the header uses the library's bitmaps. The skin holds every image: the
  // move marker at the top left, the sort arrows' two frames under it, the
  // search icon's three frames under those, the corner image at the bottom.
  void LoadSkinImage() noexcept;
  // The library's bitmap in the header's colours (its black becomes the
  // caption's text colour), its recoloured bytes shared with every header
  // that shows it in the same colours.
  void LoadResourceImage(int32_t slot, int32_t bitmap) noexcept;

  void SortImageRect(const platform::ui::Rect& rect, platform::ui::Rect* out) noexcept;
  void SearchImageRect(const platform::ui::Rect& rect, platform::ui::Rect* out) noexcept;
  int32_t SearchImageWidth() noexcept;

  using CCaptionedFrame::LayoutCaption;
  // The caption's rectangle in the outer one, less the room of the shown
  // images.
  void LayoutCaption(const SPaintTarget& paint, const std::u16string& caption, bool showMove, bool showSort,
                     bool showSearch) noexcept;
  // Draws the header in the outer rectangle: frame, caption and images.
  // A set direction flag shows the sort arrow's first frame; the search
  // icon (frame 1-3, 0 none) shows only in state 0.
  void DrawHeader(const SPaintTarget& paint, const std::u16string& caption, bool showSort, bool direction,
                  int32_t state, bool showMove, int32_t searchFrame, const SHeaderColumns* table) noexcept;
  // A caption "title\r\nfirst\tsecond..." over several columns.
  void DrawColumnTitles(const SPaintTarget& paint, const std::u16string& caption, int32_t state,
                        const SHeaderColumns& table) noexcept;
  void DrawImageOnly(const SPaintTarget& paint, int32_t state) noexcept;

  std::u16string pszSkinName;
  uint32_t bSkinImages = 0;
  int32_t nHorizontal[3] = {kNear, kNear, kFar};
  int32_t nVertical[3] = {kNear, kNear, kFar};
  CHeaderImage Images[kSlots];
  CImageInterface* pSkinImage = nullptr;  // one reference held
  CRecolouredBitmap* pBitmaps[kSlots] = {};  // one reference each
  platform::ui::Rect rcCaption{};

 private:
  void LoadImage(int32_t slot) noexcept;
  platform::ui::Point ImageExtent(int32_t slot) noexcept;
  platform::ui::Rect PlaceImage(int32_t slot, const platform::ui::Rect& rect) noexcept;
  void DrawImage(const SPaintTarget& paint, int32_t slot, int32_t frame, const platform::ui::Rect& rect) noexcept;
  void ReleaseSkin() noexcept;
  void ReleaseBitmap(int32_t slot) noexcept;
  // The room the shown images take at each side of the caption: their
  // widths at the left and right, the heights of centred ones at the top
  // and bottom.
  platform::ui::Rect ImagesRoom(bool showMove, bool showSort, bool showSearch) noexcept;
  void DrawImages(const SPaintTarget& paint, bool showSort, bool direction, int32_t state, bool showMove,
                  int32_t searchFrame) noexcept;
  void DrawCaptionIn(const SPaintTarget& paint, const std::u16string& text, const platform::ui::Rect& area) noexcept;
  static platform::ui::Rect SkinSource(int32_t slot, int32_t frame) noexcept;
};
