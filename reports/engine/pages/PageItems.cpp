/*
 * Builds page items from the elements of a report definition and keeps their state until they are
 * drawn. NewBlockPageItem and NewControlPageItem make an item, and its Init method copies the
 * element's formatting, fills the appearance and attaches a renderer that reads size and colours
 * back from the item. Items, renderers and appearances are reference counted: a new object starts
 * with one reference, and an item's destructor gives up those it holds on its children, renderer
 * and appearance. The items also keep a plain pointer to their source element, which therefore has
 * to outlive any use of it.
 */
#include "reports/engine/pages/PageItems.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "common/component/DrawingSurfaceInterface.h"
#include "common/heapstrings/HeapString.h"
#include "common/strings/CRefString.h"
#include "reports/controls/ReportElements.h"
#include "reports/controls/ValueText.h"

namespace reports {

namespace {

// Side records 1 to 4 show the border's sides bits 0, 2, 1 and 3.
SItemRect ItemRectOf(const SReportRect& rect) { return {rect.top, rect.bottom, rect.left, rect.right}; }

// The array holds the pointers as raw bytes, so the pointer is copied out. i must be below
// nCount(), and no reference is added for the caller.
IPageItem* ChildAt(CDynArray& children, uint32_t i) {
  IPageItem* child = nullptr;
  std::memcpy(&child, children.pAt(i), sizeof child);
  return child;
}

}  // namespace

// The decremented count is kept in a local because the members are gone after the delete.
uint32_t CColorAppearance::Release() noexcept {
  const int32_t left = --m_references;
  if (left == 0) delete this;
  return uint32_t(left);
}

// Sides are numbered from 1. Any other number leaves the caller's record as it was, so callers
// pass one that is already initialised.
void CColorAppearance::GetSide(uint32_t side, SSideRecord* out) noexcept {
  if (side >= 1 && side <= 4) *out = m_sides[side - 1];
}

void CColorAppearance::SetSide(uint32_t side, const SSideRecord& record) noexcept {
  if (side >= 1 && side <= 4) m_sides[side - 1] = record;
}

// One corner record serves the whole item, whatever corner number is passed.
void CColorAppearance::GetCorner(uint32_t, SCornerRecord* out) noexcept { *out = m_corner; }
void CColorAppearance::SetCorner(uint32_t, const SCornerRecord& record) noexcept { m_corner = record; }

void CColorAppearance::SetLineWidth(double width) noexcept {
  for (SSideRecord& side : m_sides) side.width = width;
}

void CColorAppearance::SetLineColour(uint32_t colour) noexcept {
  for (SSideRecord& side : m_sides) side.colour = colour;
}

// Resets the four sides only; the background colour and the corner stay.
void CColorAppearance::Clear(uint32_t) noexcept {
  for (SSideRecord& side : m_sides) side = SSideRecord{};
}

void CColorAppearance::SetCorners(uint32_t rounded, double first, double second) noexcept {
  m_corner = {rounded, first, second};
}

// A side counts only when it is both shown and wider than 0, so a shown side of width 0 gives no
// border.
uint32_t CColorAppearance::bHasBorder() noexcept {
  for (const SSideRecord& side : m_sides)
    if (side.shown && side.width > 0) return 1;
  return 0;
}

IItemAppearance* CColorAppearance::pClone() noexcept {
  auto* clone = new (std::nothrow) CColorAppearance();
  if (clone) clone->CopyFrom(this);
  return clone;
}

// Reads through the interface, so the source may be any implementation. The reference count is not
// copied: it belongs to this object and its holders.
void CColorAppearance::CopyFrom(IItemAppearance* description) noexcept {
  if (!description || description == this) return;
  m_colour = description->nBackgroundColour();
  for (uint32_t i = 1; i <= 4; ++i) description->GetSide(i, &m_sides[i - 1]);
  description->GetCorner(1, &m_corner);
}

CItemRenderer::~CItemRenderer() {
  if (m_converter) m_converter->Release();
}

uint32_t CItemRenderer::Release() noexcept {
  const int32_t left = --m_references;
  if (left == 0) delete this;
  return uint32_t(left);
}

void CItemRenderer::SetValue(const CTypedValue* value) noexcept {
  if (value) m_value = *value;
}

// The new converter is counted before the old one is released. In the reverse order, setting the
// same converter again could destroy it in between.
void CItemRenderer::SetConverter(IDeviceConverter* converter) noexcept {
  if (converter) converter->AddRef();
  if (m_converter) m_converter->Release();
  m_converter = converter;
}

// Adds a reference for the caller, who must release it.
IDeviceConverter* CItemRenderer::GetConverter() noexcept {
  if (m_converter) m_converter->AddRef();
  return m_converter;
}

// Answers in thousandths of the item's unit with the origin at 0, 0, not at the item's place on
// the page: 12.5 mm wide and 4 mm high gives {0, 0, 12500, 4000}. The casts cut off any remaining
// fraction.
void CItemRenderer::GetSizeRect(SDeviceRect* out) noexcept {
  *out = {0, 0, int32_t(m_item->GetWidth() * 1000.0), int32_t(m_item->GetHeight() * 1000.0)};
}

uint32_t CItemRenderer::HasSomethingToDraw(uint32_t flags) noexcept {
  if ((flags & kDrawBackground) && !m_item->IsTransparent()) return 1;
  if ((flags & kDrawBorder) && m_item->GetAppearance()->bHasBorder()) return 1;
  return 0;
}

// The clone belongs to the item passed in, not to this renderer's item. The converter is shared,
// and SetConverter counts the clone's reference to it.
IItemRenderer* CItemRenderer::Clone(IPageItem* item) noexcept {
  auto* clone = new (std::nothrow) CItemRenderer(item, m_kind);
  if (!clone) return nullptr;
  clone->m_name = m_name;
  clone->m_value = m_value;
  clone->SetConverter(m_converter);
  return clone;
}

// Without the data-model component's frame painter the background is the
// appearance's colour over the whole rectangle.
void CItemRenderer::FillBackground(ISurface* surface, IItemAppearance* appearance, const SDeviceRect* rect) noexcept {
  if (!surface || !appearance || !rect || !bIsColour(appearance->nBackgroundColour())) return;
  BrushDesc brush;
  brush.colour = appearance->nBackgroundColour();
  // The surface takes position and size, not two corners: left 10 and right 110 become x 10 and
  // width 100.
  surface->DrawRectangle(brush, nullptr, {rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top});
}

// Paints nothing until the output has set a converter. HasContent answers 0 in this class, so the
// background is what gets painted.
void CItemRenderer::Draw(ISurface* surface, const SDeviceRect* rect, const uint32_t* flags) noexcept {
  if (!surface || !m_converter || !rect || !flags || *flags == kDrawNothing) return;
  if (*flags & kDrawBackground) FillBackground(surface, m_item->GetAppearance(), rect);
  if ((*flags & kDrawContent) && HasContent()) DrawContent(surface, rect);
}

CPageItem::CPageItem(bool control) noexcept : m_control(control), m_appearance(new (std::nothrow) CColorAppearance()) {}

CPageItem::~CPageItem() {
  // Each stored child pointer owns one reference, which is given up here; a child held elsewhere
  // lives on.
  for (uint32_t i = 0; i < m_children.nCount(); ++i) ChildAt(m_children, i)->Release();
  if (m_renderer) m_renderer->Release();
  if (m_appearance) m_appearance->Release();
  delete m_nameText;
}

void CPageItem::Destroy(uint32_t flags) noexcept {
  if (flags & 1) delete this;
}

// The count is a plain integer, unlike the atomic ones of the renderer and the appearance, so an
// item's references must not be changed from two threads at once.
uint32_t CPageItem::Release() noexcept {
  const uint32_t left = --m_references;
  if (left == 0) Destroy(1);
  return left;
}

// Takes over the caller's reference. The old renderer is released first, so the current renderer
// must not be passed in again without an extra reference. Null just removes it.
void CPageItem::SetRenderer(IItemRenderer* renderer) noexcept {
  if (m_renderer) m_renderer->Release();
  m_renderer = renderer;
}

void CPageItem::InitFromBlock(const CReportBlockElement& block) noexcept {
  m_rect = ItemRectOf(block.rect);
  m_kind = block.nType();
  // Both conditions must hold: the element's own switch and bit 0 of its print state.
  m_visible = block.visible != 0 && (block.printState & 1) != 0;
  // Only the address is kept, with no reference or copy; the const is cast away because GetSource
  // hands out a plain void pointer.
  m_source = const_cast<CReportBlockElement*>(&block);
  m_name = block.Name();
  m_imageFile = block.imageFile;
  m_keep = block.keepSwitch != 0;
  if (m_appearance) {
    m_appearance->SetBackgroundColour(block.backgroundColour);
    block.border.ApplyToAppearance(m_appearance);
  }
  SetRenderer(new (std::nothrow) CItemRenderer(this, m_kind));
}

void CPageItem::InitFromControl(const CReportControl& control) noexcept {
  m_rect = ItemRectOf(control.rect);
  m_kind = control.nType();
  m_visible = control.visible != 0 && (control.printState & 1) != 0;
  m_source = const_cast<CReportControl*>(&control);
  m_name = control.Name();
  m_imageFile = control.imageFile;
  m_imageMode = control.imageMode;
  m_imageSubMode = control.imageSubMode;
  m_optionWord = control.maskOption;
  m_horizontalAlignment = control.horizontalAlignment;
  m_verticalAlignment = control.verticalAlignment;
  m_sortKey = control.sortKey;
  m_displayText = control.DisplayText();
  m_text1 = control.text1;
  m_text2 = control.text2;
  m_valueText = m_displayText;
  m_fontNumber = m_fontNumberCopy = control.fontNumber;
  // Bit 0 is word wrap, bit 3 is set for every control, and either bit 5 (threeState is 2) or bit
  // 4 is set. With word wrap and threeState 2 this gives 1 | 8 | 0x20 = 0x29, and
  // GetDirectionValue then answers 2.
  m_controlFlags = (control.wordWrap ? 1u : 0u) | 8u | (control.threeState == 2 ? 0x20u : 0x10u);
  m_modeWord = control.maskOption;
  m_countWord = control.labelColumns;
  // Without margins of its own the control keeps the item's defaults of 0.
  if (control.ownMargins) {
    m_horizontalMargin = control.horizontalMargin;
    m_verticalMargin = control.verticalMargin;
  }
  if (m_appearance) {
    m_appearance->SetBackgroundColour(control.backgroundColour);
    control.border.ApplyToAppearance(m_appearance);
  }
  auto* renderer = new (std::nothrow) CItemRenderer(this, m_kind);
  if (renderer) {
    renderer->SetName(control.Name());
    renderer->SetValue(&control.value);
  }
  SetRenderer(renderer);
}

void CPageItem::AppendChild(IPageItem* child) noexcept {
  // The array stores the pointer itself, hence the address of the variable. When the array cannot
  // take it, the reference handed over is released here, as nobody else would do it.
  if (child && !m_children.bAdd(&child)) child->Release();
}

// Copies what the interface getters below deliver. The children, the name, the image settings, the
// control flags and the margins of this item are left alone, and it stays a block or control item
// as constructed.
void CPageItem::CopyFrom(IPageItem* source, uintptr_t) noexcept {
  if (!source || source == this) return;
  source->GetRect(&m_rect);
  m_kind = source->GetKind();
  m_visible = source->IsVisible() != 0;
  m_source = source->GetSource();
  if (m_appearance) m_appearance->CopyFrom(source->GetAppearance());
  // The clone points to this item, so it follows this item's size and colours. Its first reference
  // goes to SetRenderer. A source without a renderer leaves the present one in place.
  if (IItemRenderer* renderer = source->GetRenderer()) SetRenderer(renderer->Clone(this));
  m_displayText = source->GetDisplayText();
  m_horizontalAlignment = source->GetHorizontalAlignment();
  m_verticalAlignment = source->GetVerticalAlignment();
  m_optionWord = source->GetOptionWord();
  m_fontNumber = source->GetFontNumber();
  m_sortKey = source->GetSortKey();
}

uint32_t CPageItem::SetRect(const SItemRect* rect) noexcept {
  if (!rect) return 0;
  // Saved before the overwrite, because the renderer is told both rectangles.
  const SItemRect old = m_rect;
  m_rect = *rect;
  if (m_renderer) m_renderer->OnItemRectChanged(rect, &old);
  return 1;
}

SSideRecord CPageItem::Side(uint32_t side) const noexcept {
  SSideRecord record;
  if (m_appearance) m_appearance->GetSide(side, &record);
  return record;
}

void CPageItem::SetBorderSides(uint32_t bits) noexcept {
  if (!m_appearance) return;
  // The bit order differs from the side order: bits 0, 1, 2, 3 control sides 1, 3, 2, 4. The value
  // 5 (bits 0 and 2) shows sides 1 and 2 and hides 3 and 4.
  constexpr uint32_t kSideOfBit[4] = {1, 3, 2, 4};
  for (uint32_t bit = 0; bit < 4; ++bit) {
    SSideRecord record;
    // The record is read, changed and written back so that the side keeps its width, colour and
    // style.
    m_appearance->GetSide(kSideOfBit[bit], &record);
    record.shown = (bits >> bit) & 1;
    m_appearance->SetSide(kSideOfBit[bit], record);
  }
}

// The reverse of SetBorderSides: with sides 1 and 2 shown it gives 1 | 0 | 1 << 2 | 0 = 5. The
// shifts bind tighter than the ors.
uint32_t CPageItem::GetBorderSides() noexcept {
  return Side(1).shown | Side(3).shown << 1 | Side(2).shown << 2 | Side(4).shown << 3;
}

void CPageItem::ClearBackground(uint32_t clear) noexcept {
  if (clear && !IsTransparent()) SetBackgroundColor(kNoColour);
}

void CPageItem::GetImageFileName(CRefString* out) noexcept {
  if (out) out->nAssignWide(m_imageFile.data(), int32_t(m_imageFile.size()));
}

// Answers 0 when memory runs out; the copies appended up to then stay. The copies are flat,
// because CopyFrom does not take over children.
uint32_t CPageItem::AppendCopies(CDynArray* items) noexcept {
  if (!items) return 1;
  for (uint32_t i = 0; i < items->nCount(); ++i) {
    auto* copy = new (std::nothrow) CPageItem(true);
    if (!copy) return 0;
    copy->CopyFrom(ChildAt(*items, i), 0);
    AppendChild(copy);
  }
  return 1;
}

// Sorts a list of the pointers and writes it back over the same slots. The set of children stays
// the same, so no reference count changes. The sorts are stable: children equal in every compared
// value keep the order in which they were appended.
void CPageItem::SortChildren(uint32_t byPositionOnly) noexcept {
  std::vector<IPageItem*> list;
  for (uint32_t i = 0; i < m_children.nCount(); ++i) list.push_back(ChildAt(m_children, i));
  auto byPosition = [](IPageItem* a, IPageItem* b) {
    // Tops are compared exactly: an item at top 10.1 comes after one at 10.0, however far left it
    // lies.
    if (a->GetTop() != b->GetTop()) return a->GetTop() < b->GetTop();
    return a->GetLeft() < b->GetLeft();
  };
  if (byPositionOnly)
    std::stable_sort(list.begin(), list.end(), byPosition);
  else
    std::stable_sort(list.begin(), list.end(), [&](IPageItem* a, IPageItem* b) {
      // The sort key outranks the position: key 1 at top 40 comes before key 2 at top 5.
      if (a->GetSortKey() != b->GetSortKey()) return a->GetSortKey() < b->GetSortKey();
      return byPosition(a, b);
    });
  for (uint32_t i = 0; i < list.size(); ++i) std::memcpy(m_children.pAt(i), &list[i], sizeof list[i]);
}

double CPageItem::dAppearanceFirst() noexcept {
  SCornerRecord corner;
  if (m_appearance) m_appearance->GetCorner(1, &corner);
  return corner.first;
}

double CPageItem::dAppearanceSecond() noexcept {
  SCornerRecord corner;
  if (m_appearance) m_appearance->GetCorner(1, &corner);
  return corner.second;
}

// bit is a bit number, not a mask: 1 changes the value 2 in the flags.
void CPageItem::SetControlFlag(uint32_t bit, uint32_t on) noexcept {
  if (on) m_controlFlags |= 1u << bit;
  else m_controlFlags &= ~(1u << bit);
}

void CPageItem::CopyDisplayText(char16_t** out) noexcept {
  if (out) HStrAssign(out, m_displayText.c_str());
}

// Null, or a text without a string, empties the display text. The value text keeps what
// InitFromControl gave it.
void CPageItem::SetDisplayText(const CRefString* text) noexcept {
  m_displayText = text && text->pszGet() ? text->pszGet() : u"";
}

// Answers the former length whether or not it cut: "Total" with 3 becomes "Tot" and gives 5, while
// with 9 or -1 it stays whole and also gives 5.
int32_t CPageItem::TruncateDisplayText(int32_t length) noexcept {
  const auto former = int32_t(m_displayText.size());
  if (length >= 0 && length <= former) m_displayText.resize(size_t(length));
  return former;
}

// The string object is made at the first call and refilled from the name at each one. The item
// owns it, so the caller must not delete it or use it after the item is gone.
const CRefString* CPageItem::pNameText() noexcept {
  if (!m_nameText) m_nameText = new (std::nothrow) CRefString();
  if (m_nameText) m_nameText->nAssignWide(m_name.data(), int32_t(m_name.size()));
  return m_nameText;
}

CPageItem* NewBlockPageItem(const CReportBlockElement& block) noexcept {
  auto* item = new (std::nothrow) CPageItem(false);
  if (item) item->InitFromBlock(block);
  return item;
}

CPageItem* NewControlPageItem(const CReportControl& control) noexcept {
  auto* item = new (std::nothrow) CPageItem(true);
  if (item) item->InitFromControl(control);
  return item;
}

}  // namespace reports
