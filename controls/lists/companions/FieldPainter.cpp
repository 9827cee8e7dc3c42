#include "controls/lists/companions/FieldPainter.h"

#include <algorithm>
#include <iterator>

#include "controls/lists/companions/CompanionField.h"
#include "controls/objectmodel/fields/Field.h"
#include "platform/Threads.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {

// Properties whose change never needs a repaint on its own.
constexpr uint32_t kQuietProperties[] = {4,  6,  7,  12, 13, 14, 15, 17, 24,  25, 37,
                                         38, 44, 45, 59, 67, 75, 76, 79, 140, 159};

constexpr int32_t kShapeAlwaysBackground = 30;
constexpr int32_t kShapesWithWideBorders[] = {23, 27, 29};
constexpr int32_t kWideBorder = 4;

bool bHasWindow(CField* field) { return field && field->hWnd(); }

}  // namespace

CFieldPainter::CFieldPainter(CField* owner, void*) noexcept : owner_(owner) {}

void CFieldPainter::InvalidateOwner(uint32_t flags, bool now) noexcept {
  owner_->Invalidate(nullptr, flags);
  if (now) owner_->RepaintNow();
}

void CFieldPainter::OnStateChange(int32_t state, uint32_t flags) noexcept {
  if (!bHasWindow(owner_)) return;
  if (!(flags & kForceRepaint)) {
    if (flags & kMoveToPosition) {
      const ui::Rect rect = owner_->CurrentRect();
      ui::MoveWindow(owner_->hWnd(), rect.left, rect.top, rect.Width(), rect.Height(), true);
      if (auto* companion = dynamic_cast<CCompanionField*>(owner_)) companion->RefreshHorizontalScroll();
    }
    if (state < 0) return;
    if (state == kHiddenState) {
      ui::ShowWindow(owner_->hWnd(), ui::SW_HIDE);
      return;
    }
    if (state > 1) return;
  }
  InvalidateOwner(kPlainRepaint, flags & kRepaintNow);
}

void CFieldPainter::OnPropertyChange(uint32_t property, uint32_t flags) noexcept {
  if (!bHasWindow(owner_)) return;
  if (!(flags & kForceRepaint) && !bPropertyNeedsRepaint(property)) return;
  const bool now = flags & kRepaintNow;
  InvalidateOwner(now ? kImmediateRepaint : kPlainRepaint, now);
}

void CFieldPainter::OnPropertyChange2(uint32_t property, uint32_t, uint32_t flags) noexcept {
  if (!bHasWindow(owner_)) return;
  if (!(flags & kForceRepaint) && !bPropertyNeedsRepaint(property)) return;
  InvalidateOwner(kPlainRepaint, flags & kRepaintNow);
}

void CFieldPainter::GetPointRects(ui::Point a, ui::Point b, ui::Rect* rectA, ui::Rect* rectB) noexcept {
  if (rectA) *rectA = {a.x, a.y, a.x, a.y};
  if (rectB) *rectB = {b.x, b.y, b.x, b.y};
}

bool bFrameNeedsBackground(const FrameStyleFacts& facts) noexcept {
  if (facts.shape == kShapeAlwaysBackground) return true;
  const bool wideShape =
      std::find(std::begin(kShapesWithWideBorders), std::end(kShapesWithWideBorders), facts.shape) !=
      std::end(kShapesWithWideBorders);
  return wideShape && facts.drawn && facts.borderWidth1 == facts.borderWidth2 && facts.borderWidth1 > kWideBorder;
}

bool CFieldPainter::bNeedsBackground() noexcept {
  if (!owner_) return false;
  auto* source = dynamic_cast<IFrameStyleSource*>(owner_->pAppearance);
  FrameStyleFacts facts;
  return source && source->bFrameStyle(&facts) && bFrameNeedsBackground(facts);
}

int32_t CFieldPainter::nInvalidate(const ui::Rect* rect, uint32_t flags) noexcept {
  if (!bHasWindow(owner_)) return 0;
  const int32_t answer = ui::InvalidateRect(owner_->hWnd(), rect, flags & kEraseFlag);
  if (!(flags & kDoNotRecordFlags)) owner_->nLastInvalidateFlags = flags;
  return answer;
}

bool CFieldPainter::bPropertyNeedsRepaint(uint32_t property) noexcept {
  return std::find(std::begin(kQuietProperties), std::end(kQuietProperties), property) ==
         std::end(kQuietProperties);
}

bool CFieldPainter::bOwnerWindowOnOtherThread() noexcept {
  if (!bHasWindow(owner_)) return false;
  return ui::WindowThread(owner_->hWnd()) != platform::CurrentThreadId();
}
