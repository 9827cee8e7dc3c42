#include "controls/appearance/frames/ImageSkinFrame.h"

#include "common/component/ImageInterfaces.h"
#include "controls/appearance/images/LibraryImages.h"
#include "controls/appearance/images/LibraryResources.h"
#include "controls/objectmodel/fields/Field.h"
#include "controls/objectmodel/images/ImageComponents.h"
#include "platform/gdi/Draw.h"

namespace {

constexpr char16_t kImageResourceType[] = u"RT_IIMAGE";

// The drawn pixels of the rectangle turned to their grey: a skin without
// an image of its own for the disabled state shows it greyed.
void GreyRect(platform::gdi::Hdc dc, const platform::gdi::Rect& rect) noexcept {
  for (int32_t y = rect.top; y < rect.bottom; ++y)
    for (int32_t x = rect.left; x < rect.right; ++x) {
      const uint32_t c = platform::gdi::GetPixel(dc, x, y);
      const uint32_t grey = ((c & 0xFF) * 30 + ((c >> 8) & 0xFF) * 59 + ((c >> 16) & 0xFF) * 11) / 100;
      platform::gdi::SetPixel(dc, x, y, grey | grey << 8 | grey << 16);
    }
}

}  // namespace

CImageSkinFrame::~CImageSkinFrame() { ReleaseSkin(); }

void CImageSkinFrame::ReleaseSkin() noexcept {
  if (pSkinImage) pSkinImage->Release();
  pSkinImage = nullptr;
}

bool CImageSkinFrame::bLoadImage() noexcept {
  bSkinLoaded = 1;
  ReleaseSkin();
  if (pOwner && !pszSkinName.empty()) {
    ImageSize size;
    pOwner->LoadImageFile(pszSkinName.c_str(), &pSkinImage, &size, nullptr);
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
  SetShape(shape);
  if (pSkinImage) DrawSkin(paint, state);
}

// The state's image over the content rectangle, moved by a pixel while
// pressed.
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
  pSkinImage->bDraw(paint.dc);
  if (state == kSkinDisabled && nSkinStates < 2) GreyRect(paint.dc, destination);
}
