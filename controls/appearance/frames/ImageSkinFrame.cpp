/*
 * Draws a button in two layers: the inherited frame, then one cell of a strip of state images over
 * the frame's inner rectangle. DrawForState loads the strip on first use, borrows a shape that
 * suits the state for the frame, and leaves the picture to DrawSkin, which cuts out the cell that
 * nCurrentSkinState selects. The strip is held by one reference, given back before each load and
 * on destruction.
 */
#include "controls/appearance/frames/ImageSkinFrame.h"

#include "common/component/ImageInterfaces.h"
#include "controls/appearance/images/LibraryImages.h"
#include "controls/appearance/images/LibraryResources.h"
#include "controls/objectmodel/fields/Field.h"
#include "controls/objectmodel/images/ImageComponents.h"

namespace {

constexpr char16_t kImageResourceType[] = u"RT_IIMAGE";

}  // namespace

CImageSkinFrame::~CImageSkinFrame() { ReleaseSkin(); }

void CImageSkinFrame::ReleaseSkin() noexcept {
  if (pSkinImage) pSkinImage->Release();
  pSkinImage = nullptr;
}

bool CImageSkinFrame::bLoadImage() noexcept {
  // Set before the attempt, so a failed load is not tried again on each draw; a changed name or
  // resource needs another call.
  bSkinLoaded = 1;
  ReleaseSkin();
  if (pOwner && !pszSkinName.empty()) {
    ImageSize size;
    pOwner->LoadImageFile(pszSkinName.c_str(), &pSkinImage, &size, nullptr);
    // A 64 x 16 image gives 64 / 16 = 4 cells; a ratio outside 1 to 5 leaves the earlier state
    // count.
    const int32_t columns = pSkinImage && size.height > 0 ? size.width / size.height : 0;
    if (columns >= 1 && columns <= kMostStateColumns) nSkinStates = columns, nCurrentSkinState = 0;
  } else if (nResourceId) {
    pSkinImage = pLoadLibraryImage(bImageResource ? kImageResourceType : kBitmapResourceType, nResourceId);
  }
  return pSkinImage != nullptr;
}

void CImageSkinFrame::DrawForState(const SPaintTarget& paint, int32_t state) noexcept {
  if (!bSkinLoaded) bLoadImage();
  const int32_t shape = nShape;
  int32_t drawn = shape;
  if (state == kSkinPressed) drawn = shape == kStateFirst ? kStatePressed : kRing;
  else if (state == kSkinGreyedShape && shape == kStateFirst) drawn = kStateGreyed;
  SetShape(drawn);
  if (drawn == kImage) bSetImageState(state);
  if (pSkinImage) nCurrentSkinState = state < nSkinStates ? state : 0;
  Draw(paint);
  // Put back before DrawSkin, so the content rectangle follows the lasting shape and not the
  // borrowed one.
  SetShape(shape);
  if (pSkinImage) DrawSkin(paint, state);
}

// The state's image over the content rectangle, moved by a pixel while
// pressed; a skin without an image of its own for the disabled state shows
// the image's disabled look.
void CImageSkinFrame::DrawSkin(const SPaintTarget& paint, int32_t state) noexcept {
  platform::ui::Rect content;
  GetOwnInnerRect(&content);
  const int32_t shift = state == kSkinPressed ? 1 : 0;
  int32_t size[2] = {0, 0};
  pSkinImage->GetSize(size);
  const int32_t columns = nSkinStates > 0 ? nSkinStates : 1, cell = size[0] / columns;
  const platform::gdi::Rect source{cell * nCurrentSkinState, 0, cell * (nCurrentSkinState + 1), size[1]};
  const platform::gdi::Rect destination{content.left + paint.x + shift, content.top + paint.y + shift,
                                        content.right + paint.x + shift, content.bottom + paint.y + shift};
  pSkinImage->SetSourceRect(&source);
  pSkinImage->SetDestRect(&destination);
  if (state == kSkinDisabled && nSkinStates < 2)
    pSkinImage->DrawDisabled(paint.dc);
  else
    pSkinImage->bDraw(paint.dc);
}
