/*
 * Declares plain records, a colour test and four pure virtual interfaces; the code that draws
 * lives in the classes implementing them. A page item holds place, texts and flags and leads to a
 * renderer through GetRenderer and to an appearance through GetAppearance. The output gives the
 * renderer a converter first and then calls Draw with a rectangle and a set of draw flags.
 * Lifetime runs through AddRef and Release on each interface, whose protected destructors keep
 * callers from using delete. Methods are noexcept, so an exception that escapes an implementation
 * ends the program instead of crossing between components.
 */
#pragma once
// The page items of a laid-out report page and what draws them, as the
// report component hands them to the printing component: `IPageItem` (a
// block or a control at its place on the page), `IItemRenderer` (what an
// item shows, drawn on a drawing surface), `IItemAppearance` (border and
// background) and `IDeviceConverter` (millimetres to device units, set by
// the output). Both components call these by their places in the tables,
// so the order below is fixed. Lengths are millimetres in doubles, and
// rectangles four doubles top, bottom, left, right, unless said otherwise;
// renderers work in thousandths of a millimetre.
#include <cstdint>

// These four types appear below only as pointers, so naming them is enough and a user of this
// header doesn't pull in their definitions.
class CDynArray;
class CRefString;
class ISurface;
class CTypedValue;

// The two interfaces refer to each other: IItemRenderer::Clone takes a page item and
// IPageItem::GetRenderer answers a renderer, so the names have to exist before either class body.
class IPageItem;
class IItemRenderer;

// An item's rectangle: top, bottom, left, right (millimetres).
struct SItemRect {
  // The member order matters to brace initialisation: {10, 30, 5, 105} is top 10, bottom 30, left
  // 5, right 105, which gives a width of 100 and a height of 20.
  double top = 0;
  double bottom = 0;
  double left = 0;
  double right = 0;
  // Neither difference is clamped: a rectangle whose right lies before its left gives a negative
  // width, and a default one gives 0.
  double Width() const { return right - left; }
  double Height() const { return bottom - top; }
};

// A device rectangle of the renderers: left, top, right, bottom.
struct SDeviceRect {
  // The order differs from SItemRect, so convert member by member and never by copying the four
  // values in sequence. In thousandths, the item rectangle {10, 30, 5, 105} becomes left 5000, top
  // 10000, right 105000, bottom 30000.
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};

// One side of a frame: line kind (1 solid, 2 dashes, 3 dots, 4 double),
// width in millimetres, colour and whether the side is shown.
struct SSideRecord {
  // A default record is a solid line that is not shown and has no width, so setting style alone
  // displays nothing. The double after a 32-bit word makes the layout depend on the ABI: 24 bytes
  // where doubles align to 8, 20 where they align to 4. Both components must be built with the
  // same alignment.
  uint32_t style = 1;
  double width = 0;
  uint32_t colour = 0;
  uint32_t shown = 0;
};

// A frame corner: its kind, then its two sizes in millimetres.
struct SCornerRecord {
  // The same alignment rule holds here: the two sizes start at offset 8 or at offset 4, depending
  // on how the ABI aligns a double.
  uint32_t kind = 0;
  double first = 0;
  double second = 0;
};

// Colours that mean no colour.
inline constexpr uint32_t kNoColour = 0xFF000000u;
// Two different values mean absence, so comparing with only one of them lets the other through as
// if it were a real colour.
inline constexpr uint32_t kNoColourToo = 0xFFFFFFFFu;
// The test compares whole values and doesn't look at the top byte alone: 0xFF000001 still counts
// as a colour, and so does 0, the default of SSideRecord::colour.
inline bool bIsColour(uint32_t colour) { return colour != kNoColour && colour != kNoColourToo; }

// Draw flags of IItemRenderer::Draw.
enum : uint32_t {
  // This is a bit of its own and not the value zero, and kDrawAll leaves it out.
  kDrawNothing = 0x01,
  kDrawBackground = 0x02,
  kDrawContent = 0x04,
  kDrawBorder = 0x10,
  kDrawImage = 0x20,
  // The sum of the four parts: 0x02 + 0x04 + 0x10 + 0x20 = 0x36. It is written as a number, so a
  // new part flag has to be added here by hand.
  kDrawAll = 0x36,
};

// Border and background of an item. One method serves several of the noted numbers, with the side
// or corner as its argument: GetSide covers 3, 5, 7 and 9, so side 3 is number 7, and SetSide for
// the same side is number 8.
class IItemAppearance {
 public:
  virtual uint32_t AddRef() noexcept = 0;                                   // 0
  virtual uint32_t Release() noexcept = 0;                                  // 1
  virtual uint32_t nKind() noexcept = 0;                                    // 2: 6
  // Sides count from 1, not 0. The caller supplies the record that is filled.
  virtual void GetSide(uint32_t side, SSideRecord* out) noexcept = 0;       // 3, 5, 7, 9 (sides 1 to 4)
  virtual void SetSide(uint32_t side, const SSideRecord& side_) noexcept = 0;  // 4, 6, 8, 10
  virtual void GetCorner(uint32_t corner, SCornerRecord* out) noexcept = 0;    // 11 to 18
  virtual void SetCorner(uint32_t corner, const SCornerRecord& record) noexcept = 0;
  virtual void SetLineWidth(double width) noexcept = 0;
  virtual void SetLineColour(uint32_t colour) noexcept = 0;
  virtual void Clear(uint32_t how) noexcept = 0;
  // Gives one kind and one pair of sizes without naming a corner, whereas SetCorner addresses a
  // single corner.
  virtual void SetCorners(uint32_t rounded, double first, double second) noexcept = 0;
  // Truth values travel as 32-bit words throughout these interfaces; test them against zero and
  // don't compare them with 1.
  virtual uint32_t bHasBorder() noexcept = 0;                               // 23
  virtual uint32_t nOperation26() noexcept = 0;                             // 26
  virtual IItemAppearance* pClone() noexcept = 0;                           // 27
  // Check the answer with bIsColour before painting with it, since two values stand for no colour.
  virtual uint32_t nBackgroundColour() noexcept = 0;                        // 32
  virtual void SetBackgroundColour(uint32_t colour) noexcept = 0;           // 33
  virtual void CopyFrom(IItemAppearance* description) noexcept = 0;        // 38
  // Whether the appearance is the full one of the frame painter (23 of a
  // description: it needs the full appearance).
  virtual uint32_t bNeedsFullAppearance() noexcept = 0;

 protected:
  // Protected and not virtual: delete through this interface doesn't compile, and the destructor
  // takes no place in the table. Making it virtual would add entries.
  ~IItemAppearance() = default;
};

// Set by the output on every renderer before it draws.
class IDeviceConverter {
 public:
  virtual uint32_t AddRef() noexcept = 0;                        // 0
  virtual uint32_t Release() noexcept = 0;                       // 1
  virtual int32_t nDeviceKind() noexcept = 0;                    // 2
  // Each axis has its own conversion because an output may have different resolutions across and
  // down: at 600 by 300 dots per inch, 25.4 mm would be 600 units across but 300 down. The
  // argument is in millimetres, so a renderer's value in thousandths must be divided by 1000
  // first.
  virtual int32_t nHorizontal(double millimetres) noexcept = 0;  // 3
  virtual int32_t nVertical(double millimetres) noexcept = 0;    // 4
  // The three placeholders keep dImageScaleX at place 8; removing one would shift the calls after
  // it.
  virtual void Reserved5() noexcept = 0;
  virtual void Reserved6() noexcept = 0;
  virtual void Reserved7() noexcept = 0;
  virtual double dImageScaleX() noexcept = 0;                    // 8
  virtual double dImageScaleY() noexcept = 0;                    // 9
  virtual uint32_t bResampleImages() noexcept = 0;               // 10

 protected:
  ~IDeviceConverter() = default;
};

// Draws what one item shows. Its rectangles are SDeviceRect, except in OnItemRectChanged, which
// receives item rectangles in millimetres.
class IItemRenderer {
 public:
  // This method takes place 0, so AddRef sits at 1 here, while it is at 0 in the appearance and
  // the converter and at 46 in the page item. A pointer to one interface therefore can't be used
  // as another just to count references.
  virtual uint32_t nObjectKind() noexcept = 0;                                               // 0: 15
  virtual uint32_t AddRef() noexcept = 0;                                                    // 1
  virtual uint32_t Release() noexcept = 0;                                                   // 2
  virtual uint32_t GetKind() noexcept = 0;                                                   // 3
  virtual const char16_t* GetName() noexcept = 0;                                            // 4
  virtual CTypedValue* GetValue() noexcept = 0;                                              // 5
  virtual void SetValue(const CTypedValue* value) noexcept = 0;                              // 6
  // The flags are passed by address, so the caller needs a uint32_t variable holding the
  // combination; an enumerator such as kDrawAll can't be passed directly. HasSomethingToDraw takes
  // the same kind of word by value.
  virtual void Draw(ISurface* surface, const SDeviceRect* rect, const uint32_t* flags) noexcept = 0;  // 7
  virtual void GetSizeRect(SDeviceRect* out) noexcept = 0;                                   // 8
  virtual void* pKindInterface9() noexcept = 0;                                              // 9
  virtual void* pKindInterface10() noexcept = 0;                                             // 10
  // Reserved entries hold their places in the table and must stay even when nothing calls them.
  virtual uintptr_t nReserved11() noexcept = 0;                                              // 11
  virtual uintptr_t nReserved12() noexcept = 0;                                              // 12
  virtual void OnItemRectChanged(const SItemRect* rect, const SItemRect* itemRect) noexcept = 0;  // 13
  virtual uintptr_t nReserved14() noexcept = 0;                                              // 14
  virtual uintptr_t nReserved15() noexcept = 0;                                              // 15
  virtual void* GetFramedObject() noexcept = 0;                                              // 16
  virtual void SetConverter(IDeviceConverter* converter) noexcept = 0;                       // 17
  virtual IDeviceConverter* GetConverter() noexcept = 0;                                     // 18
  virtual uint32_t HasSomethingToDraw(uint32_t flags) noexcept = 0;                          // 19
  virtual void GetContentRect(SDeviceRect* out) noexcept = 0;                                // 20
  virtual IItemRenderer* Clone(IPageItem* item) noexcept = 0;                                // 21
  virtual uint32_t HasTransparency() noexcept = 0;                                           // 22
  virtual void* pAuxiliaryObject() noexcept = 0;                                             // 23
  virtual void* GetImageDescriptionAccess() noexcept = 0;                                    // 24
  virtual uint32_t GetExtraMargins(int32_t* x, int32_t* y) noexcept = 0;                     // 25
  // DrawContent, FillBackground and DrawImage each handle one part and so take no flags.
  // FillBackground is also told which appearance to use.
  virtual void DrawContent(ISurface* surface, const SDeviceRect* rect) noexcept = 0;         // 26
  virtual uint32_t HasContent() noexcept = 0;                                                // 27
  virtual void FillBackground(ISurface* surface, IItemAppearance* appearance, const SDeviceRect* rect) noexcept = 0;  // 28
  virtual void DrawImage(ISurface* surface, const SDeviceRect* rect) noexcept = 0;           // 29

 protected:
  ~IItemRenderer() = default;
};

// The page item interface: a block or a control at its place on the page.
// Getters of control-only fields answer 0, null or an empty text on a
// block; their setters do nothing there.
class IPageItem {
 public:
  virtual uint32_t CreateAttributes() noexcept = 0;                         // 0
  virtual void CopyFrom(IPageItem* source, uintptr_t arg) noexcept = 0;     // 1
  virtual void Assign(IPageItem* source, uintptr_t arg) noexcept = 0;       // 2
  virtual uint32_t IsControlItem() noexcept = 0;                            // 3
  // Fills all four edges at once. The single getters after it offer no right or bottom edge, which
  // follow from the others: left 5 plus width 100 gives right 105.
  virtual void GetRect(SItemRect* out) noexcept = 0;                        // 4
  virtual double GetHeight() noexcept = 0;                                  // 5
  virtual double GetWidth() noexcept = 0;                                   // 6
  virtual double GetLeft() noexcept = 0;                                    // 7
  virtual double GetTop() noexcept = 0;                                     // 8
  virtual void SetBorderSides(uint32_t bits) noexcept = 0;                  // 9
  virtual uint32_t GetBorderSides() noexcept = 0;                           // 10
  // The four side tests stand in the order 1, 3, 2, 4. Since their signatures are equal, putting
  // them in numeric order would compile and silently exchange the answers for sides 2 and 3.
  virtual uint32_t IsSide1Shown() noexcept = 0;                             // 11
  virtual uint32_t IsSide3Shown() noexcept = 0;                             // 12
  virtual uint32_t IsSide2Shown() noexcept = 0;                             // 13
  virtual uint32_t IsSide4Shown() noexcept = 0;                             // 14
  // Line width, colour and style can be read here for side 1 only; the other sides are reached
  // through GetAppearance and its GetSide.
  virtual double GetSide1LineWidth() noexcept = 0;                          // 15
  virtual uint32_t GetSide1LineColour() noexcept = 0;                       // 16
  virtual uint32_t IsTransparent() noexcept = 0;                            // 17
  virtual uint32_t GetBackgroundColor() noexcept = 0;                       // 18
  virtual uint32_t GetSide1LineStyle() noexcept = 0;                        // 19
  // Unlike most setters here, this one answers a value. The rectangle is in SItemRect order, top
  // and bottom before left and right.
  virtual uint32_t SetRect(const SItemRect* rect) noexcept = 0;             // 20
  // Kinds are 16 bits wide, so a larger number loses its upper half in the call: 65537 would
  // arrive as 1.
  virtual void SetKind(uint16_t kind) noexcept = 0;                         // 21
  virtual void SetVisible(uint32_t visible) noexcept = 0;                   // 22
  virtual uint16_t GetKind() noexcept = 0;                                  // 23
  virtual uint32_t IsVisible() noexcept = 0;                                // 24
  virtual void ClearBackground(uint32_t clear) noexcept = 0;                // 25
  virtual void SetBackgroundColor(uint32_t colour) noexcept = 0;            // 26
  virtual void GetImageFileName(CRefString* out) noexcept = 0;              // 27
  virtual void Reserved28() noexcept = 0;                                   // 28
  virtual void* GetAttributes() noexcept = 0;                               // 29
  // The sub-mode comes before the mode, both here and in the setters at 40 and 41. The signatures
  // match, so the compiler won't notice a swap.
  virtual uint16_t GetImageSubMode() noexcept = 0;                          // 30
  virtual uint16_t GetImageMode() noexcept = 0;                             // 31
  virtual void GetImageExtent(SItemRect* out) noexcept = 0;                 // 32
  // Answers a pointer that isn't const, where GetImageExtent fills a record of the caller's.
  // Writing through it doesn't go through SetImageExtent.
  virtual SItemRect* pImageExtent() noexcept = 0;                           // 33
  virtual SItemRect* pImageCrop() noexcept = 0;                             // 34
  virtual CDynArray* pChildren() noexcept = 0;                              // 35
  // Unlike pChildren, this accessor announces a null answer in its name, so test the result before
  // walking it.
  virtual CDynArray* pChildrenOrNull() noexcept = 0;                        // 36
  virtual int32_t GetSortKey() noexcept = 0;                                // 37
  virtual void SetSortKey(int32_t key) noexcept = 0;                        // 38
  virtual void SetImageFileName(const char16_t* name) noexcept = 0;         // 39
  virtual void SetImageSubMode(uint16_t mode) noexcept = 0;                 // 40
  virtual void SetImageMode(uint16_t mode) noexcept = 0;                    // 41
  virtual void SetImageExtent(const SItemRect* rect) noexcept = 0;          // 42
  virtual void SetImageCrop(const SItemRect* rect) noexcept = 0;            // 43
  virtual uint32_t AppendCopies(CDynArray* items) noexcept = 0;             // 44
  virtual void SortChildren(uint32_t byPositionOnly) noexcept = 0;          // 45
  // The count functions sit in the middle of this table, at 46 and 47, not at its start.
  virtual uint32_t AddRef() noexcept = 0;                                   // 46
  virtual uint32_t Release() noexcept = 0;                                  // 47
  virtual uint32_t ReleaseContent() noexcept = 0;                           // 48
  virtual double dAppearanceFirst() noexcept = 0;                           // 49
  virtual double dAppearanceSecond() noexcept = 0;                          // 50
  // The way from an item to its drawing: take the renderer, give it the output's converter with
  // SetConverter, then call Draw.
  virtual IItemRenderer* GetRenderer() noexcept = 0;                        // 51
  virtual uint32_t GetFlagBit1() noexcept = 0;                              // 52
  // Exactly ten placeholders fill 53 to 62. With one fewer, GetControlFlag1 would land at 62, and
  // callers built with the old table would reach the wrong method from there on.
  virtual void Reserved53() noexcept = 0;                                   // 53-62
  virtual void Reserved54() noexcept = 0;
  virtual void Reserved55() noexcept = 0;
  virtual void Reserved56() noexcept = 0;
  virtual void Reserved57() noexcept = 0;
  virtual void Reserved58() noexcept = 0;
  virtual void Reserved59() noexcept = 0;
  virtual void Reserved60() noexcept = 0;
  virtual void Reserved61() noexcept = 0;
  virtual void Reserved62() noexcept = 0;
  // Flag 1 comes before flag 0, and the setter of flag 0 stands apart at 74.
  virtual uint32_t GetControlFlag1() noexcept = 0;                          // 63
  virtual void SetControlFlag1(uint32_t on) noexcept = 0;                   // 64
  virtual uint32_t GetControlFlag0() noexcept = 0;                          // 65
  virtual uint32_t GetControlFlag0Again() noexcept = 0;                     // 66
  virtual int32_t GetOptionWord() noexcept = 0;                             // 67
  // The getters put vertical before horizontal, but the setters at 78 and 79 put horizontal first.
  // All of them use int32_t, so pairing them by position would exchange the two alignments without
  // an error.
  virtual int32_t GetVerticalAlignment() noexcept = 0;                      // 68
  virtual int32_t GetHorizontalAlignment() noexcept = 0;                    // 69
  // Hands a modifiable text back through the argument, while GetDisplayText answers a const
  // pointer. Nothing in the interface promises that the latter outlives a later SetDisplayText or
  // TruncateDisplayText.
  virtual void CopyDisplayText(char16_t** out) noexcept = 0;                // 70
  virtual const char16_t* GetDisplayText() noexcept = 0;                    // 71
  virtual void* GetImageObject() noexcept = 0;                              // 72
  virtual int32_t GetInterfaceInteger() noexcept = 0;                       // 73
  virtual void SetControlFlag0(uint32_t on) noexcept = 0;                   // 74
  virtual void SetInterfaceInteger(int32_t value) noexcept = 0;             // 75
  virtual void Reserved76() noexcept = 0;                                   // 76
  virtual void SetOptionWord(int32_t value) noexcept = 0;                   // 77
  virtual void SetHorizontalAlignment(int32_t value) noexcept = 0;          // 78
  virtual void SetVerticalAlignment(int32_t value) noexcept = 0;            // 79
  virtual void SetDisplayText(const CRefString* text) noexcept = 0;         // 80
  virtual int32_t TruncateDisplayText(int32_t length) noexcept = 0;         // 81
  // Fourteen placeholders, 82 to 95, keep GetFurtherText1 at 96.
  virtual uintptr_t nReserved82() noexcept = 0;                             // 82-95
  virtual uintptr_t nReserved83() noexcept = 0;
  virtual uintptr_t nReserved84() noexcept = 0;
  virtual uintptr_t nReserved85() noexcept = 0;
  virtual uintptr_t nReserved86() noexcept = 0;
  virtual uintptr_t nReserved87() noexcept = 0;
  virtual uintptr_t nReserved88() noexcept = 0;
  virtual uintptr_t nReserved89() noexcept = 0;
  virtual uintptr_t nReserved90() noexcept = 0;
  virtual uintptr_t nReserved91() noexcept = 0;
  virtual uintptr_t nReserved92() noexcept = 0;
  virtual uintptr_t nReserved93() noexcept = 0;
  virtual uintptr_t nReserved94() noexcept = 0;
  virtual uintptr_t nReserved95() noexcept = 0;
  virtual const char16_t* GetFurtherText1() noexcept = 0;                   // 96
  virtual const char16_t* GetFurtherText2() noexcept = 0;                   // 97
  virtual void SetFurtherText1(const char16_t* text) noexcept = 0;          // 98
  virtual void SetFurtherText2(const char16_t* text) noexcept = 0;          // 99
  virtual int32_t GetModeWord() noexcept = 0;                               // 100
  virtual void SetModeWord(int32_t value) noexcept = 0;                     // 101
  virtual int32_t GetCountWord() noexcept = 0;                              // 102
  virtual void SetCountWord(int32_t value) noexcept = 0;                    // 103
  // Flags 2, 3 and 6 can only be read through this interface; flags 0 and 1 have setters as well.
  virtual uint32_t GetControlFlag2() noexcept = 0;                          // 104
  virtual void* GetSource() noexcept = 0;                                   // 105
  virtual void* GetAuxiliaryObject() noexcept = 0;                          // 106
  virtual uint32_t GetControlFlag3() noexcept = 0;                          // 107
  // The font number of the item's text (1001 and up: the job's declared
  // fonts; below: none).
  virtual int32_t GetFontNumber() noexcept = 0;                             // 108
  // Numbers below 1001 mean no declared font, so 0 and 1000 are alike in that respect.
  virtual void SetFontNumber(int32_t number) noexcept = 0;                  // 109
  virtual int32_t GetImageFrameIndex() noexcept = 0;                        // 110
  virtual const char16_t* GetMaskText() noexcept = 0;                       // 111
  virtual const char16_t* GetValueText() noexcept = 0;                      // 112
  virtual int32_t GetControlIntegerCopy() noexcept = 0;                     // 113
  virtual void SetControlIntegerCopy(int32_t value) noexcept = 0;           // 114
  virtual int32_t GetFreeWord() noexcept = 0;                               // 115
  virtual void SetFreeWord(int32_t value) noexcept = 0;                     // 116
  virtual int32_t GetControlIntegerAfter() noexcept = 0;                    // 117
  // Both possible answers are non-zero, so compare with 1 or 2 and don't use the result as a truth
  // value.
  virtual uint32_t GetDirectionValue() noexcept = 0;                        // 118: 1 or 2
  virtual uint32_t HasNameText() noexcept = 0;                              // 119
  virtual void* GetBarcodeParameters() noexcept = 0;                        // 120
  virtual uint32_t GetAttachmentCount() noexcept = 0;                       // 121
  virtual void* GetAttachment(uint32_t index) noexcept = 0;                 // 122
  virtual const CRefString* pNameText() noexcept = 0;                       // 123
  virtual const CRefString* pNameTextOrNull() noexcept = 0;                 // 124
  virtual double GetHorizontalMargin() noexcept = 0;                        // 125
  virtual double GetVerticalMargin() noexcept = 0;                          // 126
  virtual uint32_t nAnswer8() noexcept = 0;                                 // 127
  virtual void* GetExtraObject() noexcept = 0;                              // 128
  virtual void SetExtraObject(void* object) noexcept = 0;                   // 129
  virtual void* GetTextPair() noexcept = 0;                                 // 130
  virtual IItemAppearance* GetAppearance() noexcept = 0;                    // 131
  // Has the same signature as the entry before it and keeps its own place, so the two can't be
  // merged without moving what follows.
  virtual IItemAppearance* GetAppearanceAgain() noexcept = 0;               // 132
  virtual uint32_t nAppearanceOperation26() noexcept = 0;                   // 133
  virtual uint32_t IsSeeThrough() noexcept = 0;                             // 134
  virtual uint32_t GetKeepBit() noexcept = 0;                               // 135
  virtual uint32_t GetControlFlag6() noexcept = 0;                          // 136
  virtual int32_t GetRendererNumber() noexcept = 0;                         // 137
  virtual void Destroy(uint32_t flags) noexcept = 0;                        // 138
  // The last of 140 entries, 0 to 139. A new method belongs after this one, because inserting it
  // earlier would renumber existing calls.
  virtual uint32_t bLinkedToPageNumber() noexcept = 0;                      // 139

 protected:
  ~IPageItem() = default;
};
