#pragma once
// CTableAppearance: the look of a table's rows and grid: four text styles
// (the cells' own, the selection's and the even and odd rows'), the grid
// lines, the row selector, the colour past the last column, and the frames
// drawn over selected rows, over the current row and behind the others.
// A table starts from these defaults and the program changes them through
// its properties. Every kind of table keeps its appearance description
// here, and the record's appearance block is that description's record.
#include <cstdint>
#include <new>
#include <string>

#include "controls/objectmodel/fields/FieldAppearance.h"
#include "controls/tables/appearance/TableFrame.h"
#include "controls/objectmodel/text/TextStyle.h"

class CStyleDesc;

class CTableAppearance final : public IFieldAppearance {
 public:
  enum StyleIndex : int32_t { kCellsStyle = 0, kSelectionStyle = 1, kEvenRowStyle = 2, kOddRowStyle = 3 };
  static constexpr uint32_t kCellsBackground = 0xF4800000;
  static constexpr uint32_t kSelectionBackground = 0xF5000000, kSelectionText = 0xF5800000;
  static constexpr uint32_t kEvenRowBackground = 0xFFFFFF, kOddRowBackground = 0xE8FFFF;
  static constexpr uint32_t kGridColour = 0xC0C0C0;
  static constexpr int32_t kSelectorWidth = 14;
  // The two marks of a colour left unset.
  static constexpr uint32_t kNoColour = 0xFF000000, kNoColourAlt = 0xFFFFFFFF;

  CTableAppearance() noexcept;
  ~CTableAppearance() override;
  CTableAppearance(const CTableAppearance&) = delete;
  CTableAppearance& operator=(const CTableAppearance&) = delete;

  bool bWrite(CBinaryStream& stream) noexcept override;
  void Read(CBinaryStream& stream) noexcept override;
  void InnerRect(platform::ui::Rect&) noexcept override {}
  uint32_t nTextColour() noexcept override { return styles[kCellsStyle].nFontColour; }
  // The field's own background is the frame's, none by default.
  uint32_t nBackColour() noexcept override { return fieldBackColour; }
  void SetTextColour(uint32_t colour) noexcept override { styles[kCellsStyle].nFontColour = colour; }
  void SetBackColour(uint32_t colour) noexcept override { fieldBackColour = colour; }
  // The description's frames load their images through the table.
  void Apply(CField& field) noexcept override;

  // A colour that leaves its place to the next source.
  static bool bUnset(uint32_t colour) noexcept { return colour == kNoColour || colour == kNoColourAlt; }
  CTextStyle& RowStyle(int32_t parity) noexcept { return styles[parity ? kOddRowStyle : kEvenRowStyle]; }
  // Either row style fills its background.
  bool bRowsHaveBackground() const noexcept;

  CTextStyle styles[4];
  // The attribute word of each text style.
  uint32_t attributeWords[4] = {0, 0, 0, 0};
  uint32_t fieldBackColour = kNoColour;
  int32_t rowLines = 1, rowLinesDotted = 0, columnLines = 1, rowSelector = 0;
  uint32_t rowLineColour = kGridColour, columnLineColour = kGridColour, arrowColour = 0;
  int32_t selectorWidth = kSelectorWidth;
  // A tree view's option: dotted lines also join its top-level nodes.
  int32_t linesAtRoot = 0;
  // Drawn over a row only as image frames (shape 24).
  CTableFrame selectionFrame{1}, currentRowFrame{1};
  // The image behind every row neither selected nor current, drawn by the
  // row image frame with the selection frame's settings.
  std::u16string rowImageName;
  CTableFrame rowImageFrame{1};
  // The number and the text the program gives the rows' appearance.
  int32_t rowsNumber = 0;
  std::u16string rowsText;
  CStyleDesc* pDescription = nullptr;  // owned
  // Records written before the kind kept its description have none: the
  // language part's version stands where it would start.
  bool bOlderRecordsLackIt = false;
};

// Table looks that keep a new description of type Desc; null when memory
// runs out.
template <class Desc>
CTableAppearance* pMakeTableAppearance(bool olderRecordsLackIt = false) noexcept {
  auto* looks = new (std::nothrow) CTableAppearance;
  if (!looks) return nullptr;
  looks->bOlderRecordsLackIt = olderRecordsLackIt;
  looks->pDescription = new (std::nothrow) Desc;
  if (looks->pDescription) return looks;
  delete looks;
  return nullptr;
}
