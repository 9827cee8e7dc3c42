#pragma once
// CTab: the tab control, the field of control type 16: a strip of tabs on
// one side and, in the rest of the field, the current page with its
// fields. Its panes are CTabPane objects; its look is a CTabAppearance, its
// drawing and hit test are done by CTabPainter and its taps and keys by
// CTabInputHandler. The language reads and writes the current page's
// number as its value.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "controls/lists/tabs/PaneContainer.h"
#include "controls/objectmodel/language/FontDescription.h"

class CTabAppearance;
class CTabPane;

class CTab : public CPaneContainer {
 public:
  static constexpr uint32_t kControlType = 16;
  static constexpr uint32_t kKindNameMessage = 751;
  static constexpr int32_t kWrittenVersion = 606, kOldestVersion = 601, kNewestVersion = 701;
  enum Orientation : int32_t { kTop = 0, kBottom = 1, kLeft = 2, kRight = 3 };
  enum Style : int32_t { kNormalStrip = 0, kScrollingStrip = 1, kNoStrip = 2, kPainterStrip = 3 };
  static constexpr int32_t kMostExtraSpacing = 4;

  static int32_t CreateTab(IFieldWindowPart** out) noexcept;
  CTab() noexcept;

  uint32_t nGetControlType() noexcept override { return kControlType; }
  uint32_t nGetKindNameMessage() noexcept override { return kKindNameMessage; }
  int32_t nInitialise() noexcept override;
  MadeAppearance CreateAppearance() noexcept override;
  void AfterCreate(uint32_t* flags, uint32_t wParam, int32_t lParam) noexcept override;
  void OnClientSize(int32_t width, int32_t height) noexcept override;
  bool bWriteDescription(CBinaryStream& stream) noexcept override;
  void ReadDescription(CBinaryStream& stream) noexcept override;
  bool bTakesPaneKey(bool backwards) noexcept override;

  // Layout of the strip.
  // 2, or 0 when the body frame joins the tabs (a ring) without a tab image.
  int32_t nStripInset() noexcept;
  // None without a strip; an image tab's is the described height, a drawn
  // tab's grows with the display's resolution.
  int32_t nTabHeight() noexcept;
  int32_t nTabStyle() noexcept { return nStyle == kPainterStrip && nOrientation >= kLeft ? kNormalStrip : nStyle; }
  int32_t nStripLength() noexcept;
  int32_t nTabWidth(int32_t index) noexcept;
  int32_t nRowEnd(int32_t start) noexcept;
  void AssignRows() noexcept;
  bool bBringCurrentRowToFront() noexcept;
  platform::ui::Rect GetStripRect() noexcept;
  platform::ui::Rect GetPaneArea() noexcept override;
  void LayoutPaneStrip() noexcept override;
  void UseMultiLineCaptions() noexcept override;
  bool bBodyFrameFollowsSize() noexcept override;
  // The body's colour: without one the tab lets what lies behind it show.
  uint32_t nBackgroundColour() noexcept override { return nGetFieldColour(); }
  // The strip laid out again and the field repainted, once it has a window.
  void RelayoutStrip() noexcept;
  void PlaceCurrentPane() noexcept;
  // A strip grown thinner leaves the bands at both of its ends, one
  // horizontal margin wide, between the old and new thickness to redraw.
  void InvalidateFreedStripEnds(int32_t thickness, int32_t oldThickness) noexcept;
  bool bIsCountedTab(int32_t index) const noexcept;
  // The last tab the strip walks (one past it).
  int32_t nVisibleTabEnd() noexcept;

  // Selection.
  void SelectPane(int32_t index, int32_t reason) noexcept override;
  CPane* pCreatePane() noexcept override;
  void PaintBodyAt(platform::ui::Hdc dc, int32_t dx, int32_t dy) noexcept override;
  void InvalidateStrip() noexcept;
  // The strip, where the selected tab shows the focus, is drawn again when
  // the tab gains or loses the focus.
  void InvalidateDecoration() noexcept { InvalidateStrip(); }
  void OnFocusNotification(uint32_t, uint32_t, int32_t) noexcept override { InvalidateDecoration(); }
  int32_t nPaneAtPoint(int32_t x, int32_t y) noexcept;
  void OnPaneTapped(int32_t index) noexcept;


  // Description and layout values (see the description's order).
  int32_t nDescTabHeight = 20;
  int32_t bWidthsFollowCaptions = 1;
  int32_t nOrientation = kTop;
  int32_t nTabsPerRow = 0;
  int32_t nExtension[7] = {0, 0, 1, 1, 1, 0, 0};
  std::u16string ExtensionText1, ExtensionText2;
  // The field's colour table, kept as the description gave it (a count
  // byte, then the entries; none by default).
  std::vector<uint8_t> ColourTable{0};
  int32_t nStripThickness = 40;
  int32_t nRowCount = 1;
  int32_t nHotTab = -1;
  int32_t nExtraSpacing = 0;
  int32_t nStyle = kNormalStrip;
  int32_t nFirstVisibleTab = 0;
  // What the tab image's height refers to: the resolution it was drawn
  // for; set when the image is too low for a caption line on a
  // high-resolution display (it is then drawn for 192); set when a caption
  // breaks its line on an image that stretches (the tab height stays).
  static constexpr int32_t kImageReferenceDpi = 96, kTwoLineImageDpi = 192;
  int32_t nTabHeightReference = kImageReferenceDpi;
  int32_t bTwoLineImage = 0;
  int32_t bLineBreak = 0;
  // The appearance object the tab made as its field appearance, and the
  // values of it the painter draws with.
  CTabAppearance& Look() noexcept { return *pTabAppearance; }
  CTabAppearance* pTabAppearance = nullptr;
  uint32_t nStripBackground() noexcept;
  uint32_t nBodyColour() noexcept;
  uint32_t nCaptionColour(bool selected) noexcept;
  bool bDrawsFocus() noexcept;
  // The tab's colour is its body's; a new one colours the strip, the body
  // and (a lighter shade) the tabs, and the frames take a darker shade.
  uint32_t nGetFieldColour() noexcept;
  bool bHasNoColour() noexcept;
  void SetFieldColour(uint32_t colour) noexcept;
  ILanguageObject* SetProperty21(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty21(CTypedValue* out) noexcept override;
  // The tab image's name for the current style and side; a new one is
  // loaded and the strip laid out again.
  ILanguageObject* SetProperty52(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty52(CTypedValue* out) noexcept override;
  // The field's flags (65) with bit 0x40: the tab widths follow their
  // captions.
  static constexpr int32_t kWidthsFollowCaptionsFlag = 0x40;
  ILanguageObject* SetProperty65(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty65(CTypedValue* out) noexcept override;
  // The modified flag goes to every field of every page; the tab is
  // modified when one of them is.
  ILanguageObject* SetProperty24(CTypedValue* value) noexcept override;
  int32_t bGetVisibleDirect() noexcept override;
  // The tab image's number of states, 1 to 5.
  static constexpr int32_t kMostTabImageStates = 5;
  ILanguageObject* SetProperty53(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty53(CTypedValue* out) noexcept override;
  // A tab that is no tab stop has no place of its own in the tab order
  // when its page has a field to take the focus.
  ILanguageObject* GetProperty76(CTypedValue* out) noexcept override;
  // The tab image: its name for the style and orientation, whether the
  // strip draws its tabs from it, stretches it, and shows five states.
  std::u16string* ppTabImageName() noexcept;
  bool bUsesTabImage() noexcept;
  bool bStretchTabImage() noexcept;
  bool bHasFiveStateImage() noexcept;
  void LoadTabImage() noexcept;
  // The tab image shows the cell of a tab's state while it is drawn.
  void ShowTabImageState(int32_t state) noexcept;
  bool bHasLoadedTabImage() noexcept;
  // A ring body frame joins the tabs.
  bool bBodyJoinsTabs() noexcept;
  // The font the language reads is the other tabs' caption style's; a new
  // one goes to both caption styles (their text colour too, when given),
  // and the captions are measured and drawn in their style's font.
  void* pGetFont() noexcept override;
  void SetFont(const void* logFont, uint32_t colour, uint32_t resolution) noexcept override;
  const LogFontRecord& CaptionFont(bool selected) noexcept;

 protected:
  ~CTab() override;
  CFieldPainter* pMakeOwnPainter() noexcept override;
  CFieldHandler* pMakeOwnHandler() noexcept override;

 private:
  void CreatePaneWindows() noexcept;
  // The caption's extent in the larger of the two caption styles' fonts.
  int32_t nMeasureCaption(const std::u16string& caption) noexcept;
  // What a page's image adds to its tab: one state picture's width across
  // the strip, its height along a side strip.
  int32_t nPageImageExtent(const CPane& pane) noexcept;
  // The length of a tab drawn from the tab image: half the image's width
  // along a top or bottom strip, its height along a side one, less the
  // inset on both ends.
  int32_t nImageTabLength() noexcept;
  // Tabs of a tab image that may not stretch all take the image's size.
  bool bFixedImageTabs() noexcept { return bUsesTabImage() && !bStretchTabImage(); }
  // A loaded tab image gives the tab height, unless a caption of two lines
  // needs the described one from an image that stretches; an image drawn
  // for another resolution than 96 gives it in that proportion.
  void TakeTabHeightFromImage() noexcept;
  bool bSomeCaptionBreaksLine() noexcept;
  int32_t nCaptionLineHeight() noexcept;
  std::unique_ptr<FontDescription> fontDescription_;
};

// Installs the tab control as the creator of its kind in the control factory.
void InstallTabKind() noexcept;
