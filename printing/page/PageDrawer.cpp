/*
 * Draws a block and its child items on a surface, turning millimetres into device units on the
 * way. bDrawBlock places the block and runs bDrawItem for it and then for its children; bDrawItem
 * checks the rectangle, converts it and draws the renderer's content, the border and the text in
 * that order, so later parts lie on top. Fonts and colours come from the declared fonts by number.
 * The first rectangle that cannot be drawn ends the block, and what was drawn before it stays on
 * the surface.
 */
#include "printing/page/PageDrawer.h"

#include <cmath>
#include <cstring>

#include "common/component/DrawingInterfaces.h"
#include "common/component/DrawingSurfaceInterface.h"
#include "common/containers/DynArray.h"
#include "common/strings/CRefString.h"
#include "printing/component/PrintingModule.h"

namespace printing {

namespace {

constexpr double kMillimetresPerInch = 25.4;
constexpr int32_t kBoldWeight = 700;
constexpr int32_t kNormalWeight = 400;
constexpr uint32_t kStyleUnderline = 2, kStyleItalic = 4, kStyleBold = 8, kStyleStrikeout = 16;
// Horizontal alignments of the items: 2 centred, 3 right; vertical: 5 centred, 6 bottom.
constexpr int32_t kAlignCentre = 2, kAlignRight = 3, kAlignMiddle = 5, kAlignBottom = 6;

IPageItem* ChildAt(CDynArray* children, uint32_t i) {
  IPageItem* child = nullptr;
  std::memcpy(&child, children->pAt(i), sizeof child);
  return child;
}

}  // namespace

int32_t CDeviceConverter::nHorizontal(double millimetres) noexcept {
  const double units = millimetres * m_dpi / kMillimetresPerInch;
  // Lengths that are not finite or are too large become 0, which also keeps the rounded value
  // within int32_t. At 300 dpi, 10 millimetres are 118.11 units and give 118.
  if (!std::isfinite(units) || std::fabs(units) > 1e8) return 0;
  return int32_t(std::lround(units));
}

bool bDrawableRect(const SItemRect& rect) noexcept {
  for (double side : {rect.top, rect.bottom, rect.left, rect.right})
    if (!std::isfinite(side) || std::fabs(side) > 1e6) return false;
  return rect.bottom >= rect.top && rect.right >= rect.left;
}

platform::gdi::LogFont CPageDrawer::LogFontOf(int32_t number) const noexcept {
  platform::gdi::LogFont font{};
  const auto found = m_fonts.find(number);
  if (found == m_fonts.end()) {
    // An undeclared number falls back to Arial at 10 points; the copied size includes the
    // terminating zero.
    std::memcpy(font.faceName, u"Arial", sizeof(u"Arial"));
    font.height = -int32_t(std::lround(10.0 * m_converter.nDpi() / 72.0));
    font.weight = kNormalWeight;
    return font;
  }
  const SDeclaredFont& declared = found->second;
  font = declared.font;
  // A negative height asks GDI for the character height without internal leading. 12 points at 600
  // dpi give -100.
  font.height = -int32_t(std::lround(declared.points * double(m_converter.nDpi()) / 72.0));
  // The style bits replace the weight and switches of the declared logical font: a style of 12 is
  // bold (8) and italic (4).
  font.weight = (declared.style & kStyleBold) ? kBoldWeight : kNormalWeight;
  font.italic = (declared.style & kStyleItalic) ? 1 : 0;
  font.underline = (declared.style & kStyleUnderline) ? 1 : 0;
  font.strikeOut = (declared.style & kStyleStrikeout) ? 1 : 0;
  font.quality = 4;
  return font;
}

void CPageDrawer::DrawBorder(ISurface* surface, IPageItem* item, const SDeviceRect& rect) noexcept {
  IItemAppearance* appearance = item->GetAppearance();
  if (!appearance) return;
  // Sides 1 to 4: top, bottom, left, right.
  for (uint32_t side = 1; side <= 4; ++side) {
    SSideRecord record;
    appearance->GetSide(side, &record);
    if (!record.shown || record.width <= 0 || !bIsColour(record.colour)) continue;
    PenDesc pen;
    pen.width = m_converter.nHorizontal(record.width);
    if (pen.width < 1) pen.width = 1;
    pen.colour = record.colour;
    pen.style = record.style == 2 || record.style == 3 ? kPenDash : kPenSolid;
    // The right and bottom edges lie just outside the rectangle, so a rectangle from 0 to 100 has
    // its right border at 99.
    const int32_t right = rect.right - 1, bottom = rect.bottom - 1;
    DrawPoint from{rect.left, rect.top}, to{right, rect.top};
    if (side == 2) from = {rect.left, bottom}, to = {right, bottom};
    if (side == 3) from = {rect.left, rect.top}, to = {rect.left, bottom};
    if (side == 4) from = {right, rect.top}, to = {right, bottom};
    surface->DrawLine(pen, from, to);
  }
}

void CPageDrawer::DrawText(ISurface* surface, IPageItem* item, const SDeviceRect& rect) noexcept {
  const char16_t* text = item->GetDisplayText();
  if (!text || !*text || !m_factory) return;
  IDrawingFont* font = m_factory->pCreateFont();
  if (!font) return;
  const platform::gdi::LogFont logical = LogFontOf(item->GetFontNumber());
  font->bSetLogFont(&logical);
  TextFormatDesc format;
  const int32_t horizontal = item->GetHorizontalAlignment(), vertical = item->GetVerticalAlignment();
  // Values other than centred and right fall back to 0, so an item's 2 becomes 1 and its 3 becomes
  // 2.
  format.horizontal = horizontal == kAlignCentre ? 1 : horizontal == kAlignRight ? 2 : 0;
  format.vertical = vertical == kAlignMiddle ? 1 : vertical == kAlignBottom ? 2 : 0;
  format.wordBreak = item->GetControlFlag0() ? 1 : 0;
  format.multiLine = format.wordBreak;
  format.clip = 1;
  const auto found = m_fonts.find(item->GetFontNumber());
  format.colour = found == m_fonts.end() ? 0 : found->second.colour;
  surface->DrawTextInRect(font, format, text, {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top});
  font->Release();
}

bool CPageDrawer::bDrawItem(ISurface* surface, IPageItem* item, double left, double top, CXError* error) noexcept {
  SItemRect rect;
  item->GetRect(&rect);
  if (!bDrawableRect(rect)) {
    const CRefString* name = item->pNameText();
    RaisePrintingError(error, kErrBadItemRectangle, name && name->pszGet() ? name->pszGet() : u"");
    return false;
  }
  // An invisible item counts as drawn, but its rectangle has already been checked, so a bad one
  // still fails the block.
  if (!item->IsVisible()) return true;
  // Edges are converted from their page positions, not from a width, so items that share an edge
  // meet there. At 300 dpi, edges at 10.3 and 20.6 millimetres give 122 and 243, while two rounded
  // widths of 122 would end at 244.
  const SDeviceRect device{m_converter.nHorizontal(left + rect.left), m_converter.nVertical(top + rect.top),
                           m_converter.nHorizontal(left + rect.right), m_converter.nVertical(top + rect.bottom)};
  if (IItemRenderer* renderer = item->GetRenderer()) {
    renderer->SetConverter(&m_converter);
    const uint32_t flags = kDrawBackground | kDrawImage | kDrawContent;
    renderer->Draw(surface, &device, &flags);
  }
  DrawBorder(surface, item, device);
  if (item->IsControlItem()) DrawText(surface, item, device);
  return true;
}

bool CPageDrawer::bDrawBlock(ISurface* surface, IPageItem* block, double left, double top, CXError* error) noexcept {
  if (!surface || !block) return false;
  SItemRect rect;
  block->GetRect(&rect);
  if (!bDrawableRect(rect)) {
    RaisePrintingError(error, kErrBadItemRectangle);
    return false;
  }
  // The block's own rectangle stands at the given top.
  const double blockTop = top - rect.top;
  if (!bDrawItem(surface, block, left, blockTop, error)) return false;
  CDynArray* children = block->pChildrenOrNull();
  // Children are placed relative to the block's corner, so a child with top 5 in a block drawn at
  // 15 lands at 20.
  for (uint32_t i = 0; children && i < children->nCount(); ++i)
    if (!bDrawItem(surface, ChildAt(children, i), left + rect.left, top, error)) return false;
  return true;
}

}  // namespace printing
