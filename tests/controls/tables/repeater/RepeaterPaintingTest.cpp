// The repeater's items painted on an open window: each item's background
// (the selected one's apart), the template field drawn with the item's
// row, the separators, and the field's background after the last item.
#include <gtest/gtest.h>

#include <string>
#include <memory>
#include <vector>

#include "controls/standard/tablecolumn/TableColumn.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"
#include "platform/display/Backend.h"
#include "platform/ui/Paint.h"
#include "platform/gdi/Surface.h"
#include "tests/controls/tables/repeater/RepeaterFixture.h"

namespace {

using namespace tablewindow;
namespace gdi = platform::gdi;

constexpr uint32_t kWhite = 0xFFFFFF, kSelected = 0x0A246A, kGrid = 0xC0C0C0;
constexpr int32_t kWidth = 200, kHeight = 140, kLength = 30;

// A template field that paints its whole area in the colour its value
// gives (a colour word).
class CSwatchField final : public testkinds::CTestField<testkinds::kPlainKind> {
 public:
  void PaintContent(ui::Hdc dc) noexcept override {
    const std::u16string text = CTableColumn::TextOf(Value);
    const uint32_t colour = uint32_t(std::stoul(std::string(text.begin(), text.end()).insert(0, "0")));
    const gdi::Hgdi brush = gdi::CreateSolidBrush(colour);
    gdi::FillRect(dc, {0, 0, nWidth, nHeight}, brush);
    gdi::DeleteObject(brush);
  }
};

class RepeaterPainting : public TableWindow {
 protected:
  void SetUp() override {
    TableWindow::SetUp();
    SetKindCreator(testkinds::kPlainKind, nCreateFieldOfKind<CSwatchField>);
    fixture::WindowSpec spec = BasicWindow(7127);
    spec.fieldList = ListOf({repeaterwindow::RepeaterRecord({}, ListOf({FieldEntry(testkinds::kPlainKind, u"SWATCH")}), kWidth, kHeight)});
    CWindow* window = Loaded(spec);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->CreateSystemWindow(false) && window->RunInitCode(nullptr));
    repeater = dynamic_cast<CRepeater*>(window->pFindField(u"REP1"));
    ASSERT_NE(repeater, nullptr);
    swatch = repeater->pFindTemplateField(u"SWATCH");
    ASSERT_NE(swatch, nullptr) << "the template field is read with the repeater";
    ASSERT_NE(swatch->hWnd(), 0u) << "the template field has its window in the repeater's";
    ASSERT_NE(repeater->pCreateAttribute(swatch, 1, nullptr), nullptr);
    // Red, green and blue as colour words.
    for (const char16_t* colour : {u"255", u"65280", u"16711680"}) repeater->nAddRowText(colour);
    window->RunOpening();
    ui::RunUntilIdle();
  }
  // The repeater's client area as the screen shows it after a repaint.
  std::vector<uint32_t> Painted() {
    ui::RedrawWindow(repeater->hWnd(), nullptr, 0, ui::RDW_INVALIDATE | ui::RDW_ERASE | ui::RDW_ALLCHILDREN);
    ui::RunUntilIdle();
    ui::Point origin{0, 0};
    ui::ClientToScreen(repeater->hWnd(), &origin);
    std::shared_ptr<gdi::Surface> screen = platform::display::ScreenCopy();
    std::vector<uint32_t> pixels(size_t(kWidth * kHeight));
    for (int32_t y = 0; y < kHeight; ++y)
      for (int32_t x = 0; x < kWidth; ++x)
        pixels[size_t(y * kWidth + x)] = screen->Read(origin.x + x, origin.y + y) & 0xFFFFFF;
    return pixels;
  }
  static uint32_t At(const std::vector<uint32_t>& pixels, int32_t x, int32_t y) {
    return pixels[size_t(y * kWidth + x)];
  }
  CRepeater* repeater = nullptr;
  CField* swatch = nullptr;
};

TEST_F(RepeaterPainting, ItemsShowTheirRowsOverTheirBackgrounds) {
  repeater->SelectRange(1, 1);
  const std::vector<uint32_t> pixels = Painted();
  EXPECT_EQ(At(pixels, 160, 10), kWhite);
  EXPECT_EQ(At(pixels, 160, kLength + 10), kSelected) << "the selected item";
  EXPECT_EQ(At(pixels, 160, 2 * kLength + 10), kWhite);
  EXPECT_EQ(At(pixels, 160, kLength - 1), kGrid) << "the line along the item's end";
  EXPECT_EQ(At(pixels, 160, 3 * kLength + 5), kWhite) << "after the last item";
  // Each item shows the template field with its own row's value.
  EXPECT_EQ(At(pixels, 5, 5), 0xFF0000u);
  EXPECT_EQ(At(pixels, 5, kLength + 5), 0x00FF00u);
  EXPECT_EQ(At(pixels, 5, 2 * kLength + 5), 0x0000FFu);
  EXPECT_EQ(At(pixels, 45, 5), kWhite) << "beside the template field, the item's background";
}

TEST_F(RepeaterPainting, LinesOfItemsFillTheirRest) {
  repeater->SetItemsPerLine(2);
  repeater->fixedBreadth = 1;
  repeater->SetItemBreadth(80);
  const std::vector<uint32_t> pixels = Painted();
  EXPECT_EQ(At(pixels, 79, 10), kGrid) << "items sharing a line are parted";
  EXPECT_EQ(At(pixels, 170, 10), kWhite) << "the line's rest after its items";
  EXPECT_EQ(At(pixels, 120, kLength + 10), kWhite) << "the second line holds one item";
}

}  // namespace
