#pragma once
// What the page holds until its end: items that write their dots into the
// page rows, ordered by layer (1 filled rectangle, 2 image or barcode, 3
// line or edge, 4 text). A rectangle item writes its colour straight into
// the colour row.
#include <cstdint>

class CXError;

enum PageLayer : uint32_t {
  kLayerFill = 1,
  kLayerPicture = 2,
  kLayerEdge = 3,
  kLayerText = 4,
};

enum PageItemKind : uint32_t { kItemImage = 1, kItemRectangle = 4, kItemText = 6, kItemBarcode = 7 };

struct DotRect {
  int32_t left, top, right, bottom;
};

class CPclPageItem {
 public:
  CPclPageItem(CXError* error, uint32_t layer, const DotRect& box, uint32_t rowWidth) noexcept
      : m_error(error), m_layer(layer), m_box(box), m_rowWidth(rowWidth) {}
  CPclPageItem(const CPclPageItem&) = delete;
  CPclPageItem& operator=(const CPclPageItem&) = delete;

  virtual ~CPclPageItem() = default;
  virtual uint32_t nKind() const noexcept = 0;
  // Writes the item's dots of that row; false on failure (the reason in
  // the error object). Rows outside the item write nothing.
  bool bRenderRow(int32_t row, uint8_t* black, uint8_t* colour, bool* blackUsed, bool* colourUsed) noexcept;

  uint32_t nLayer() const noexcept { return m_layer; }
  const DotRect& Box() const noexcept { return m_box; }

 protected:
  virtual bool bRenderOwnRow(int32_t row, uint8_t* black, uint8_t* colour, bool* blackUsed,
                             bool* colourUsed) noexcept = 0;
  // The last dot of the item that lies on the row.
  int32_t nLastDot() const noexcept;

  CXError* m_error;
  uint32_t m_layer;
  DotRect m_box;
  uint32_t m_rowWidth;
};

class CPclRectItem final : public CPclPageItem {
 public:
  CPclRectItem(CXError* error, uint32_t layer, const DotRect& box, uint32_t rowWidth, uint32_t colour) noexcept
      : CPclPageItem(error, layer, box, rowWidth), m_colour(colour) {}
  uint32_t nKind() const noexcept override { return kItemRectangle; }
  uint32_t nColour() const noexcept { return m_colour; }

 private:
  bool bRenderOwnRow(int32_t row, uint8_t* black, uint8_t* colour, bool* blackUsed,
                     bool* colourUsed) noexcept override;

  uint32_t m_colour;
};
