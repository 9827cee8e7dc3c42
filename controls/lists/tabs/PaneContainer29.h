#pragma once
// CPaneContainer29: the stacked-header pane container, the field of control
// type 29. Every page has a header the full width of the field; the headers
// up to the current page are stacked at the top, the following ones at the
// bottom, and the current page's content fills the space between them. A
// tap on a header opens its page.
#include <cstdint>
#include <string>

#include "controls/lists/tabs/PaneContainer.h"

class CContainerPane63;
class CImageInterface;
class CStackedHeaderAppearance;

class CPaneContainer29 : public CPaneContainer {
 public:
  static constexpr uint32_t kControlType = 29;
  static constexpr int32_t kWrittenVersion = 601, kOldestVersion = 600, kNewestVersion = 700;
  static constexpr int32_t kDefaultHeaderHeight = 26;
  static constexpr int32_t kMostImageStates = 5;
  static constexpr uint32_t kKindNameMessage = 3594;

  static int32_t CreateContainer(IFieldWindowPart** out) noexcept;
  CPaneContainer29() noexcept;
  ~CPaneContainer29() override;

  uint32_t nGetControlType() noexcept override { return kControlType; }
  uint32_t nGetKindNameMessage() noexcept override { return kKindNameMessage; }
  MadeAppearance CreateAppearance() noexcept override;
  // The look the painter draws with; made with the field.
  CStackedHeaderAppearance& Look() noexcept { return *pLook; }
  // The colour of the open page's body, and a new one for the body and
  // the headers, the open page drawn again.
  uint32_t nGetFieldColour() noexcept;
  ILanguageObject* SetProperty21(CTypedValue* value) noexcept override;
  void AfterCreate(uint32_t* flags, uint32_t wParam, int32_t lParam) noexcept override;
  void OnClientSize(int32_t width, int32_t height) noexcept override;
  bool bWriteDescription(CBinaryStream& stream) noexcept override;
  void ReadDescription(CBinaryStream& stream) noexcept override;

  CPane* pCreatePane() noexcept override;
  void SelectPane(int32_t index, int32_t reason) noexcept override;
  platform::ui::Rect GetPaneArea() noexcept override;
  // The headers' and pages' rectangles.
  void LayoutPaneStrip() noexcept override { LayoutHeaders(); }
  void LayoutHeaders() noexcept;
  void PlaceCurrentPane() noexcept;
  void PaintBodyAt(platform::ui::Hdc dc, int32_t dx, int32_t dy) noexcept override;
  void CountShownPanes() noexcept override;
  // A proposed size keeps at least the height of the shown headers.
  void LimitRect(platform::ui::Rect& rect) noexcept override;
  int32_t nPaneAtPoint(int32_t x, int32_t y) noexcept;
  void OnPaneTapped(int32_t index) noexcept;
  CContainerPane63* pContainerPaneAt(int32_t index) const noexcept;
  // The slide from one open page to another (nothing unless the container
  // animates and both pages exist); the frames it showed.
  int32_t nAnimate(int32_t from, int32_t to) noexcept;
  // The header image, its states stacked from the top: loaded when named,
  // and its cell height the header height then.
  void LoadHeaderImage(int32_t states) noexcept;
  void UpdateLayout() noexcept;
  // The state a header shows from the image (1 to 5): 1 normal, 2 current,
  // 3 grayed, 4 current with the focus, 5 under the stylus; only states
  // the image has.
  int32_t HeaderState(int32_t index) noexcept;
  // The header image's cell of a header's state drawn over `target`;
  // false without a header image to draw.
  bool bDrawHeaderImage(platform::ui::Hdc dc, const platform::ui::Rect& target, int32_t index) noexcept;
  bool bIsGrayed() const noexcept { return nState == kGreyed; }
  // The header image's name (52) and its number of states (53).
  ILanguageObject* SetProperty52(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty52(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty53(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty53(CTypedValue* out) noexcept override;


  int32_t nDescHeaderHeight = kDefaultHeaderHeight;
  std::u16string ImageName;
  int32_t bStretchHeaderImage = 0;
  int32_t nImageStates = kMostImageStates;
  int32_t bImageNamed = 0;
  int32_t bAnimate = 1;
  int32_t nHeaderHeight = kDefaultHeaderHeight;
  int32_t nLastHoveredHeader = -1;
  int32_t nHotHeader = -1;
  // The pointer left the field: no header is hot, and the field is drawn
  // again.
  void OnHoverEnd() noexcept;
  int32_t nShownPanes = 0;
  // The width of the widest page image, -1 when no page has one; the
  // caption styles keep that room for the image.
  int32_t nWidestPaneImage = -1;
  CImageInterface* pHeaderImage = nullptr;  // one reference

 protected:
  void BeforeShowingPane(int32_t previous, int32_t reason) noexcept override;
  CFieldPainter* pMakeOwnPainter() noexcept override;
  CFieldHandler* pMakeOwnHandler() noexcept override;
 private:
  void MeasureWidestPaneImage() noexcept;
  void RepaintWithCurrentPane() noexcept;
  CStackedHeaderAppearance* pLook = nullptr;  // owned by the field's appearance
  // An image of the headers after `first` (none: -1) up to `last`, then
  // the body of `last` with its fields, drawn into `image` for `rect`.
  void BuildImage(platform::ui::Hdc image, const platform::ui::Rect& rect, int32_t last, int32_t first) noexcept;
  int32_t nSlide(platform::ui::Hdc screen, const platform::ui::Rect& area, platform::ui::Hdc a, platform::ui::Hdc b,
                 int32_t overlap, bool down) noexcept;
};

// Installs the stacked-header container as the creator of its kind.
void InstallPaneContainer29Kind() noexcept;
