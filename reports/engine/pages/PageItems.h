/*
 * Declares three reference-counted classes behind the interfaces that the output side uses: the
 * item, its renderer and its appearance. An item owns one reference to its appearance, to its
 * renderer and to each child, while the renderer points back to the item without counting it.
 * Background and border live in the appearance, and the item's colour and side accessors forward
 * to it; texts, alignments, image settings and flags live in the item itself. An item is filled by
 * one of the Init methods or by CopyFrom and can then be adjusted through the setters. Many of the
 * small accessors answer a constant, because these items hold nothing for them.
 */
#pragma once
// The page items of a laid-out page: one block page item per printed
// instance of a block, holding one control page item per printed control,
// each with its rectangle on the page (millimetres), its kind, the
// formatting copied from its control, its appearance (background and
// border) and its renderer. The printing object draws them (DrawBlock).
#include <atomic>
#include <cstdint>
#include <string>

#include "common/component/ReportPageItems.h"
#include "common/containers/DynArray.h"
#include "common/values/CTypedValue.h"

namespace reports {

// The two element classes are used here only by reference, so their declarations are enough and
// the full headers stay out of this one.
class CReportBlockElement;
class CReportControl;

// The appearance of an item: its background colour and its four side
// records and corner, copied from the element's border.
class CColorAppearance final : public IItemAppearance {
 public:
  // The member defaults make a usable appearance: one reference, no colour and default side
  // records.
  CColorAppearance() noexcept = default;
  uint32_t AddRef() noexcept override { return uint32_t(++m_references); }
  uint32_t Release() noexcept override;
  uint32_t nKind() noexcept override { return 6; }
  void GetSide(uint32_t side, SSideRecord* out) noexcept override;
  void SetSide(uint32_t side, const SSideRecord& record) noexcept override;
  void GetCorner(uint32_t corner, SCornerRecord* out) noexcept override;
  void SetCorner(uint32_t corner, const SCornerRecord& record) noexcept override;
  void SetLineWidth(double width) noexcept override;
  void SetLineColour(uint32_t colour) noexcept override;
  void Clear(uint32_t how) noexcept override;
  void SetCorners(uint32_t rounded, double first, double second) noexcept override;
  uint32_t bHasBorder() noexcept override;
  uint32_t nOperation26() noexcept override { return 0; }
  // Gives an independent copy with one reference of its own, which the caller must release; null
  // when memory is short.
  IItemAppearance* pClone() noexcept override;
  uint32_t nBackgroundColour() noexcept override { return m_colour; }
  void SetBackgroundColour(uint32_t colour) noexcept override { m_colour = colour; }
  void CopyFrom(IItemAppearance* description) noexcept override;
  uint32_t bNeedsFullAppearance() noexcept override { return 0; }

 private:
  // Private, so that the object can end only through Release; it cannot live on the stack or be
  // deleted from outside.
  ~CColorAppearance() = default;
  // Starts at 1: the creator holds the first reference and must not add one for itself.
  std::atomic<int32_t> m_references{1};
  // An item without a colour counts as transparent, so this default draws no background until a
  // colour is set.
  uint32_t m_colour = kNoColour;
  // Index 0 to 3 holds side number 1 to 4.
  SSideRecord m_sides[4];
  SCornerRecord m_corner;
};


// The renderer of an item: what it shows and the converter the output set.
class CItemRenderer final : public IItemRenderer {
 public:
  // Stores the item without adding a reference. The item already owns the renderer, so a counted
  // pointer back would keep both alive for ever.
  explicit CItemRenderer(IPageItem* item, uint32_t kind) noexcept : m_item(item), m_kind(kind) {}
  uint32_t nObjectKind() noexcept override { return 15; }
  uint32_t AddRef() noexcept override { return uint32_t(++m_references); }
  uint32_t Release() noexcept override;
  uint32_t GetKind() noexcept override { return m_kind; }
  const char16_t* GetName() noexcept override { return m_name.c_str(); }
  CTypedValue* GetValue() noexcept override { return &m_value; }
  void SetValue(const CTypedValue* value) noexcept override;
  void Draw(ISurface* surface, const SDeviceRect* rect, const uint32_t* flags) noexcept override;
  void GetSizeRect(SDeviceRect* out) noexcept override;
  void* pKindInterface9() noexcept override { return nullptr; }
  void* pKindInterface10() noexcept override { return nullptr; }
  uintptr_t nReserved11() noexcept override { return 0; }
  uintptr_t nReserved12() noexcept override { return 0; }
  // Nothing to do: GetSizeRect reads the item's width and height at each call, so no size kept
  // here could go stale.
  void OnItemRectChanged(const SItemRect*, const SItemRect*) noexcept override {}
  uintptr_t nReserved14() noexcept override { return 0; }
  uintptr_t nReserved15() noexcept override { return 0; }
  void* GetFramedObject() noexcept override { return nullptr; }
  void SetConverter(IDeviceConverter* converter) noexcept override;
  IDeviceConverter* GetConverter() noexcept override;
  uint32_t HasSomethingToDraw(uint32_t flags) noexcept override;
  // Equal to the full size, in keeping with GetExtraMargins, which answers that there are none.
  void GetContentRect(SDeviceRect* out) noexcept override { GetSizeRect(out); }
  IItemRenderer* Clone(IPageItem* item) noexcept override;
  uint32_t HasTransparency() noexcept override { return 0; }
  void* pAuxiliaryObject() noexcept override { return nullptr; }
  void* GetImageDescriptionAccess() noexcept override { return nullptr; }
  uint32_t GetExtraMargins(int32_t*, int32_t*) noexcept override { return 0; }
  void DrawContent(ISurface*, const SDeviceRect*) noexcept override {}
  // Draw asks this before it calls DrawContent, so with 0 the content step is skipped.
  uint32_t HasContent() noexcept override { return 0; }
  void FillBackground(ISurface* surface, IItemAppearance* appearance, const SDeviceRect* rect) noexcept override;
  void DrawImage(ISurface*, const SDeviceRect*) noexcept override {}

  void SetName(std::u16string name) { m_name = std::move(name); }

 private:
  // Private like the appearance's destructor; it releases the converter.
  ~CItemRenderer();
  std::atomic<int32_t> m_references{1};
  // Not owned and not counted. It is valid as long as the item that holds this renderer lives.
  IPageItem* m_item;
  // Fixed at construction: a later SetKind on the item does not change it. A clone takes this kind
  // too, not that of its new item.
  uint32_t m_kind;
  std::u16string m_name;
  // A value of the renderer's own, assigned from the control's; changing it through GetValue does
  // not touch the item's texts.
  CTypedValue m_value;
  // Holds one counted reference once set. While it is null, Draw returns without painting.
  IDeviceConverter* m_converter = nullptr;
};

// A page item: a block instance (control flags and texts empty) or a
// control (IsControlItem).
class CPageItem : public IPageItem {
 public:
  // control is decided once and cannot be changed later. The appearance is made here, the renderer
  // only by an Init method or CopyFrom.
  explicit CPageItem(bool control) noexcept;

  // Fills a block item from a block: rectangle, kind, background, the
  // block's renderer.
  void InitFromBlock(const CReportBlockElement& block) noexcept;
  // Fills a control item from a control: rectangle, kind, texts, font,
  // alignments, appearance.
  void InitFromControl(const CReportControl& control) noexcept;
  // Takes over the caller's reference.
  void AppendChild(IPageItem* child) noexcept;
  // Set only by the Init methods; CopyFrom leaves it alone, so an item made by AppendCopies has an
  // empty name.
  const std::u16string& Name() const noexcept { return m_name; }

  // There is nothing to create, because the attributes are members of the item; see GetAttributes.
  uint32_t CreateAttributes() noexcept override { return 1; }
  void CopyFrom(IPageItem* source, uintptr_t arg) noexcept override;
  void Assign(IPageItem* source, uintptr_t arg) noexcept override { CopyFrom(source, arg); }
  uint32_t IsControlItem() noexcept override { return m_control ? 1 : 0; }
  void GetRect(SItemRect* out) noexcept override { *out = m_rect; }
  double GetHeight() noexcept override { return m_rect.Height(); }
  double GetWidth() noexcept override { return m_rect.Width(); }
  double GetLeft() noexcept override { return m_rect.left; }
  double GetTop() noexcept override { return m_rect.top; }
  void SetBorderSides(uint32_t bits) noexcept override;
  uint32_t GetBorderSides() noexcept override;
  // Listed in the order 1, 3, 2, 4, which is the bit order of GetBorderSides.
  uint32_t IsSide1Shown() noexcept override { return Side(1).shown; }
  uint32_t IsSide3Shown() noexcept override { return Side(3).shown; }
  uint32_t IsSide2Shown() noexcept override { return Side(2).shown; }
  uint32_t IsSide4Shown() noexcept override { return Side(4).shown; }
  // The line getters of the item speak for side 1 only. Sides can differ, so read the others
  // through GetAppearance() and GetSide.
  double GetSide1LineWidth() noexcept override { return Side(1).width; }
  uint32_t GetSide1LineColour() noexcept override { return Side(1).colour; }
  // Not a separate switch: it follows from the background colour, so setting a colour makes the
  // item opaque and kNoColour makes it transparent again.
  uint32_t IsTransparent() noexcept override { return bIsColour(GetBackgroundColor()) ? 0 : 1; }
  uint32_t GetBackgroundColor() noexcept override { return m_appearance->nBackgroundColour(); }
  uint32_t GetSide1LineStyle() noexcept override { return Side(1).style; }
  // Answers 0 and changes nothing for null; otherwise it also tells the renderer. Code that moves
  // an item should go through it rather than assign the member.
  uint32_t SetRect(const SItemRect* rect) noexcept override;
  // Changes the item's kind only; the renderer keeps the one it was made with.
  void SetKind(uint16_t kind) noexcept override { m_kind = kind; }
  void SetVisible(uint32_t visible) noexcept override { m_visible = visible != 0; }
  uint16_t GetKind() noexcept override { return m_kind; }
  uint32_t IsVisible() noexcept override { return m_visible ? 1 : 0; }
  void ClearBackground(uint32_t clear) noexcept override;
  void SetBackgroundColor(uint32_t colour) noexcept override { m_appearance->SetBackgroundColour(colour); }
  void GetImageFileName(CRefString* out) noexcept override;
  void Reserved28() noexcept override {}
  // The item is its own attributes object, so the pointer lives exactly as long as the item and
  // must not be freed.
  void* GetAttributes() noexcept override { return this; }
  uint16_t GetImageSubMode() noexcept override { return m_imageSubMode; }
  uint16_t GetImageMode() noexcept override { return m_imageMode; }
  void GetImageExtent(SItemRect* out) noexcept override { *out = m_imageExtent; }
  // Gives the address of the member, so writing through it changes the item at once, whereas
  // GetImageExtent hands out a copy.
  SItemRect* pImageExtent() noexcept override { return &m_imageExtent; }
  SItemRect* pImageCrop() noexcept override { return &m_imageCrop; }
  // The live array, never null. Whoever adds or removes entries directly must keep the rule that
  // each stored pointer owns one reference, because the destructor releases every entry.
  CDynArray* pChildren() noexcept override { return &m_children; }
  CDynArray* pChildrenOrNull() noexcept override { return &m_children; }
  int32_t GetSortKey() noexcept override { return m_sortKey; }
  // Does not reorder anything by itself; the key takes effect when SortChildren is called on the
  // parent.
  void SetSortKey(int32_t key) noexcept override { m_sortKey = key; }
  // Null is turned into an empty text, since a string must not be assigned from a null pointer.
  void SetImageFileName(const char16_t* name) noexcept override { m_imageFile = name ? name : u""; }
  void SetImageSubMode(uint16_t mode) noexcept override { m_imageSubMode = mode; }
  void SetImageMode(uint16_t mode) noexcept override { m_imageMode = mode; }
  // rect must not be null here, unlike in SetRect; the same goes for SetImageCrop.
  void SetImageExtent(const SItemRect* rect) noexcept override { m_imageExtent = *rect; }
  void SetImageCrop(const SItemRect* rect) noexcept override { m_imageCrop = *rect; }
  uint32_t AppendCopies(CDynArray* items) noexcept override;
  void SortChildren(uint32_t byPositionOnly) noexcept override;
  uint32_t AddRef() noexcept override { return ++m_references; }
  uint32_t Release() noexcept override;
  // Only tells whether there is a renderer. It stays attached until SetRenderer replaces it or the
  // item is destroyed.
  uint32_t ReleaseContent() noexcept override { return m_renderer ? 1 : 0; }
  double dAppearanceFirst() noexcept override;
  double dAppearanceSecond() noexcept override;
  // Lent without an added reference, unlike the renderer's GetConverter. The caller must not
  // release it, and CopyFrom on this item may replace it.
  IItemRenderer* GetRenderer() noexcept override { return m_renderer; }
  uint32_t GetFlagBit1() noexcept override { return 0; }
  void Reserved53() noexcept override {}
  void Reserved54() noexcept override {}
  void Reserved55() noexcept override {}
  void Reserved56() noexcept override {}
  void Reserved57() noexcept override {}
  void Reserved58() noexcept override {}
  void Reserved59() noexcept override {}
  void Reserved60() noexcept override {}
  void Reserved61() noexcept override {}
  void Reserved62() noexcept override {}
  uint32_t GetControlFlag1() noexcept override { return (m_controlFlags >> 1) & 1; }
  void SetControlFlag1(uint32_t on) noexcept override { SetControlFlag(1, on); }
  // Bit 0 holds the control's word wrap after InitFromControl.
  uint32_t GetControlFlag0() noexcept override { return m_controlFlags & 1; }
  uint32_t GetControlFlag0Again() noexcept override { return m_controlFlags & 1; }
  int32_t GetOptionWord() noexcept override { return m_optionWord; }
  int32_t GetVerticalAlignment() noexcept override { return m_verticalAlignment; }
  int32_t GetHorizontalAlignment() noexcept override { return m_horizontalAlignment; }
  void CopyDisplayText(char16_t** out) noexcept override;
  // Points into the item's string, so it is valid only until the display text is next changed or
  // the item goes.
  const char16_t* GetDisplayText() noexcept override { return m_displayText.c_str(); }
  void* GetImageObject() noexcept override { return nullptr; }
  int32_t GetInterfaceInteger() noexcept override { return m_interfaceInteger; }
  void SetControlFlag0(uint32_t on) noexcept override { SetControlFlag(0, on); }
  void SetInterfaceInteger(int32_t value) noexcept override { m_interfaceInteger = value; }
  void Reserved76() noexcept override {}
  void SetOptionWord(int32_t value) noexcept override { m_optionWord = value; }
  void SetHorizontalAlignment(int32_t value) noexcept override { m_horizontalAlignment = value; }
  void SetVerticalAlignment(int32_t value) noexcept override { m_verticalAlignment = value; }
  void SetDisplayText(const CRefString* text) noexcept override;
  int32_t TruncateDisplayText(int32_t length) noexcept override;
  uintptr_t nReserved82() noexcept override { return 0; }
  uintptr_t nReserved83() noexcept override { return 0; }
  uintptr_t nReserved84() noexcept override { return 0; }
  uintptr_t nReserved85() noexcept override { return 0; }
  uintptr_t nReserved86() noexcept override { return 0; }
  uintptr_t nReserved87() noexcept override { return 0; }
  uintptr_t nReserved88() noexcept override { return 0; }
  uintptr_t nReserved89() noexcept override { return 0; }
  uintptr_t nReserved90() noexcept override { return 0; }
  uintptr_t nReserved91() noexcept override { return 0; }
  uintptr_t nReserved92() noexcept override { return 0; }
  uintptr_t nReserved93() noexcept override { return 0; }
  uintptr_t nReserved94() noexcept override { return 0; }
  uintptr_t nReserved95() noexcept override { return 0; }
  const char16_t* GetFurtherText1() noexcept override { return m_text1.c_str(); }
  const char16_t* GetFurtherText2() noexcept override { return m_text2.c_str(); }
  void SetFurtherText1(const char16_t* text) noexcept override { m_text1 = text ? text : u""; }
  void SetFurtherText2(const char16_t* text) noexcept override { m_text2 = text ? text : u""; }
  int32_t GetModeWord() noexcept override { return m_modeWord; }
  void SetModeWord(int32_t value) noexcept override { m_modeWord = value; }
  int32_t GetCountWord() noexcept override { return m_countWord; }
  void SetCountWord(int32_t value) noexcept override { m_countWord = value; }
  uint32_t GetControlFlag2() noexcept override { return (m_controlFlags >> 2) & 1; }
  void* GetSource() noexcept override { return m_source; }
  void* GetAuxiliaryObject() noexcept override { return nullptr; }
  // A block item answers 1 whatever its flags are. A control item reads bit 3, which both the
  // default value and InitFromControl set.
  uint32_t GetControlFlag3() noexcept override { return m_control ? (m_controlFlags >> 3) & 1 : 1; }
  int32_t GetFontNumber() noexcept override { return m_fontNumber; }
  // Leaves m_fontNumberCopy alone, so GetControlIntegerCopy still gives the control's original
  // number until SetControlIntegerCopy changes it.
  void SetFontNumber(int32_t number) noexcept override { m_fontNumber = number; }
  int32_t GetImageFrameIndex() noexcept override { return -1; }
  const char16_t* GetMaskText() noexcept override { return m_maskText.c_str(); }
  // The display text as it was when the item was filled from its control; SetDisplayText and
  // TruncateDisplayText do not alter it.
  const char16_t* GetValueText() noexcept override { return m_valueText.c_str(); }
  int32_t GetControlIntegerCopy() noexcept override { return m_fontNumberCopy; }
  void SetControlIntegerCopy(int32_t value) noexcept override { m_fontNumberCopy = value; }
  int32_t GetFreeWord() noexcept override { return m_freeWord; }
  void SetFreeWord(int32_t value) noexcept override { m_freeWord = value; }
  int32_t GetControlIntegerAfter() noexcept override { return m_integerAfter; }
  // Looks at bit 5 alone. A block item with the default flags of 8 therefore answers 1.
  uint32_t GetDirectionValue() noexcept override { return (m_controlFlags & 0x20) ? 2 : 1; }
  // Answers for blocks as well as controls, while pNameTextOrNull gives null for a block even when
  // it has a name.
  uint32_t HasNameText() noexcept override { return m_name.empty() ? 0 : 1; }
  void* GetBarcodeParameters() noexcept override { return nullptr; }
  uint32_t GetAttachmentCount() noexcept override { return 0; }
  void* GetAttachment(uint32_t) noexcept override { return nullptr; }
  const CRefString* pNameText() noexcept override;
  const CRefString* pNameTextOrNull() noexcept override { return m_control ? pNameText() : nullptr; }
  double GetHorizontalMargin() noexcept override { return m_horizontalMargin; }
  double GetVerticalMargin() noexcept override { return m_verticalMargin; }
  uint32_t nAnswer8() noexcept override { return 8; }
  void* GetExtraObject() noexcept override { return nullptr; }
  void SetExtraObject(void*) noexcept override {}
  void* GetTextPair() noexcept override { return nullptr; }
  // Lent without an added reference: the item keeps its own and releases it at the end. Changes
  // made through the pointer show in the item at once.
  IItemAppearance* GetAppearance() noexcept override { return m_appearance; }
  IItemAppearance* GetAppearanceAgain() noexcept override { return m_appearance; }
  uint32_t nAppearanceOperation26() noexcept override { return m_appearance->nOperation26(); }
  uint32_t IsSeeThrough() noexcept override { return IsTransparent(); }
  // Filled only from a block's keep switch, so a control item answers 0.
  uint32_t GetKeepBit() noexcept override { return m_keep ? 1 : 0; }
  uint32_t GetControlFlag6() noexcept override { return (m_controlFlags >> 6) & 1; }
  int32_t GetRendererNumber() noexcept override { return 0; }
  // Deletes the item when bit 0 of flags is set, without looking at the reference count. Release
  // calls it with 1 once the count has reached 0.
  void Destroy(uint32_t flags) noexcept override;
  uint32_t bLinkedToPageNumber() noexcept override { return 0; }

 protected:
  // Virtual, so that Destroy also ends a derived item correctly, and protected, so that outside
  // code has to go through Release or Destroy.
  virtual ~CPageItem();

 private:
  // Returns a copy: changing it does not change the border. Without an appearance it is a default
  // record.
  SSideRecord Side(uint32_t side) const noexcept;
  void SetControlFlag(uint32_t bit, uint32_t on) noexcept;
  void SetRenderer(IItemRenderer* renderer) noexcept;

  // The maker of the item holds the first reference. AppendChild takes over such a reference
  // rather than adding another.
  uint32_t m_references = 1;
  bool m_control;
  bool m_visible = true;
  bool m_keep = false;
  SItemRect m_rect;
  // Holds until an Init method, CopyFrom or SetKind gives the item its own kind.
  uint16_t m_kind = 4;
  // Address of the block or control the item was filled from, or the one copied from another item;
  // never released here.
  void* m_source = nullptr;
  IItemRenderer* m_renderer = nullptr;
  // The entry size is that of a pointer, which is why entries are read and written as raw pointer
  // bytes.
  CDynArray m_children{sizeof(IPageItem*), 20};
  int32_t m_sortKey = 0;
  // Has no default here because the constructor creates it; a further constructor would have to
  // set it too.
  IItemAppearance* m_appearance;
  std::u16string m_name;
  std::u16string m_imageFile;
  uint16_t m_imageMode = 0;
  uint16_t m_imageSubMode = 0;
  SItemRect m_imageExtent;
  SItemRect m_imageCrop;
  // 8 is bit 3 alone, the one bit that GetControlFlag3 reads.
  uint32_t m_controlFlags = 8;
  int32_t m_optionWord = 0;
  int32_t m_verticalAlignment = 0;
  int32_t m_horizontalAlignment = 0;
  std::u16string m_displayText;
  std::u16string m_text1;
  std::u16string m_text2;
  std::u16string m_maskText;
  std::u16string m_valueText;
  int32_t m_modeWord = 0;
  int32_t m_countWord = 0;
  // -1 until a control's number, or that of a copied item, is taken over.
  int32_t m_fontNumber = -1;
  int32_t m_fontNumberCopy = -1;
  int32_t m_freeWord = -1;
  int32_t m_integerAfter = 0;
  int32_t m_interfaceInteger = 0;
  // Both margins stay 0 unless the control has margins of its own.
  double m_horizontalMargin = 0;
  double m_verticalMargin = 0;
  // Made at the first pNameText call and deleted by the destructor; null means that no caller has
  // asked for it yet or that memory was short.
  mutable CRefString* m_nameText = nullptr;
};

// A new block page item named after the block, filled from it; null when
// memory is short.
CPageItem* NewBlockPageItem(const CReportBlockElement& block) noexcept;
// A new control page item filled from the control.
CPageItem* NewControlPageItem(const CReportControl& control) noexcept;

}  // namespace reports
