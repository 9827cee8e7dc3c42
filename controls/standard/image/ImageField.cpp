/*
 * Ties an image field's window life, painting and memory count to its two possible contents: the
 * loaded image, or the bitmap of drawing_ once one has been made. Painting and the memory count
 * ask drawing_ first and otherwise use the image. RunEvent14 loads a named image before it starts
 * the animation, and the window's destruction ends drawing before the base handler runs.
 */
#include "controls/standard/image/ImageField.h"

#include "controls/standard/image/ImageObjects.h"

#include <new>

#include "controls/appearance/descriptions/PlainStyleDesc.h"
#include "controls/appearance/base/PaintTarget.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/objectmodel/interaction/InteractionHandler.h"
#include "platform/ui/Messages.h"

namespace ui = platform::ui;
namespace gdi = platform::gdi;

namespace {

// The type codes whose fields are image fields.
constexpr uint32_t kSharedTypes[] = {CImageField::kControlType, 92, 93};
// Memory the field counts beyond the base amount.
constexpr uint64_t kOwnMemory = 1280;
constexpr uint32_t kBaseMemoryOnly = 1;

int32_t OnDestroy(CWindowObject* object, uint32_t wParam, int32_t lParam) {
  auto* field = static_cast<CImageField*>(object->pOwningField());
  field->EndDrawing();
  // The call names CField because the virtual lookup would return OnDestroy itself and recurse
  // without end.
  const WindowHandler base = field->CField::pGetWindowHandlerFor(ui::WM_DESTROY);
  return base ? base(object, wParam, lParam) : object->nDefaultProcessing(object->hWnd(), ui::WM_DESTROY, wParam, lParam);
}

}  // namespace

void InstallImageFieldKind() noexcept {
  for (uint32_t type : kSharedTypes) SetKindCreator(type, nCreateFieldOfKind<CImageField>);
}

CImageField::CImageField() noexcept {
  bTabStop = 0;
  bTabFlag2 = 0;
}

CImageField::~CImageField() {
  StopAnimation();
  if (animation_) animation_->Release();
  ReleaseImageObject(image_);
}

MadeAppearance CImageField::CreateAppearance() noexcept { return MakeAppearanceOf<CInsetHolderStyleDesc>(); }

CTextStyle& CImageField::CaptionStyle() noexcept { return style_ ? style_->Frame.CaptionStyle : plainStyle_; }

void* CImageField::pGetFont() noexcept { return captionFont_.pDescribe(&CaptionStyle()); }

void CImageField::SetFont(const void* logFont, uint32_t colour, uint32_t) noexcept {
  if (CStyleFont::bWrite(&CaptionStyle(), logFont, colour)) InvalidateField(nullptr, 0);
}

void CImageField::Repaint() noexcept {
  if (hWnd()) InvalidateField(nullptr, 1);
}

void CImageField::RunEvent14() noexcept {
  // The window lives: the image named by the application is loaded now.
  if (!image_ && !imageName.empty()) bLoadByName(imageName, OnFailure::kKeepOld);
  StartAnimation();
  CField::RunEvent14();
}

// bMakeImage also comes through here while it fills a new bitmap; bHasImage() is still false then,
// so the painter draws the picture into it.
void CImageField::PaintContent(ui::Hdc dc) noexcept {
  if (drawing_.bHasImage()) return drawing_.PaintInto(dc);
  SPaintTarget paint;
  paint.dc = dc;
  painter_.Paint(paint);
}

bool CImageField::bRepaintsWholeOnResize() noexcept { return !image_ || bPlacedByFieldSize(); }

bool CImageField::bPlacedByFieldSize() const noexcept {
  if (bImageFrameOn) return true;
  // The mode as the picture is drawn with it, without the reload flag.
  return CImageSettings::nModeTest(settings.nDisplayMode & ~kFlag21) != 0;
}

void CImageField::OnClientSize(int32_t, int32_t) noexcept {
  // Only the width decides. A drawing 200 wide follows the field to 300 but stays 200 when the
  // field shrinks to 150. Without a drawing the resize call does nothing.
  if (nWidth >= drawing_.nWidth()) drawing_.ResizeKeepingContent(nWidth, nHeight);
}

uint64_t CImageField::nGetFieldMemory(uint32_t flags) noexcept {
  uint64_t memory = CField::nGetFieldMemory(flags);
  if (flags & kBaseMemoryOnly) return memory;
  memory += kOwnMemory;
  // A drawing of 100 x 50 adds 20000 bytes to the base amount and the 1280 above; the loaded image
  // is then not counted.
  return memory + (drawing_.bHasImage() ? drawing_.nImageBytes() : nImageBytes(image_));
}

void CImageField::EndDrawing() noexcept {
  drawing_.EndWithComponent();
  ReleaseImage();
}

WindowHandler CImageField::pGetWindowHandlerFor(uint32_t message) noexcept {
  return message == ui::WM_DESTROY ? OnDestroy : CField::pGetWindowHandlerFor(message);
}

void* CImageField::pMember(uint32_t number) noexcept {
  // pGetMember casts the void* back to IDrawingDestination, so the pointer stored in it must be of
  // exactly that type.
  return number == kDrawingMember ? static_cast<IDrawingDestination*>(&drawing_) : nullptr;
}

IDrawingDestination* CImageField::pGetMember(uint32_t number) noexcept {
  auto* member = static_cast<IDrawingDestination*>(pMember(number));
  // The first such reference also makes the field the drawing target; the caller owes a Release.
  if (member) member->AddRef();
  return member;
}

void CImageField::RelayoutForNaturalSize() noexcept {
  ComputeShownRect();
  Repaint();
}

void CImageField::DrawImage(ui::Hdc dc, const gdi::Rect& target, const ui::Rect& clip) noexcept {
  DrawImageObject(image_, dc, shown_, target, clip, settings.nDisplayMode & ~kFlag21, settings.nSecondMode);
}
