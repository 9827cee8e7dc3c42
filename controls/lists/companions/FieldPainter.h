#pragma once
// CFieldPainter: the base of every painter of the control library. A painter
// is the companion a field makes to draw itself and to react to changes of
// its state and properties; it holds the link to its field, declares the
// paint operation each kind supplies, and decides which property changes
// need a repaint.
#include <cstdint>

#include "platform/ui/Types.h"

class CField;
class CPaintContext;

class CFieldPainter {
 public:
  // Flags of the notifications.
  static constexpr uint32_t kForceRepaint = 0x1;
  static constexpr uint32_t kRepaintNow = 0x4;
  static constexpr uint32_t kMoveToPosition = 0x10;
  // Repaint flags handed to the field's invalidation.
  static constexpr uint32_t kPlainRepaint = 0x1;
  static constexpr uint32_t kImmediateRepaint = 0x100001;
  static constexpr uint32_t kEraseFlag = 0x1;
  static constexpr uint32_t kDoNotRecordFlags = 0x80000;
  static constexpr int32_t kHiddenState = 2;

  // owner may be null: the painter then ignores every notification.
  explicit CFieldPainter(CField* owner, void* reserved = nullptr) noexcept;
  CFieldPainter(const CFieldPainter&) = delete;
  CFieldPainter& operator=(const CFieldPainter&) = delete;
  virtual ~CFieldPainter() = default;

  virtual bool bAllowInteraction() noexcept { return true; }
  virtual void InteractionEnded() noexcept {}
  virtual void OnStateChange(int32_t state, uint32_t flags) noexcept;
  virtual void OnPropertyChange(uint32_t property, uint32_t flags) noexcept;
  // As OnPropertyChange, always with the plain repaint.
  virtual void OnPropertyChange2(uint32_t property, uint32_t ignored, uint32_t flags) noexcept;
  virtual void Paint(CPaintContext& context) noexcept = 0;
  CFieldPainter* pSelf() noexcept { return this; }
  // Each out rectangle becomes the empty rectangle at its point.
  virtual void GetPointRects(platform::ui::Point a, platform::ui::Point b, platform::ui::Rect* rectA,
                             platform::ui::Rect* rectB) noexcept;
  virtual bool bNeedsBackground() noexcept;
  virtual const char16_t* pszClassName() noexcept { return u"KelvaraObject"; }
  // Invalidates the owner's window; answers the system's answer (0 without one).
  virtual int32_t nInvalidate(const platform::ui::Rect* rect, uint32_t flags) noexcept;
  virtual bool bPropertyNeedsRepaint(uint32_t property) noexcept;

  // True when the owner's window exists and belongs to another thread.
  bool bOwnerWindowOnOtherThread() noexcept;

  CField* pOwner() const noexcept { return owner_; }
  int32_t nStateWord = 0;

 private:
  void InvalidateOwner(uint32_t flags, bool now) noexcept;
  CField* owner_;
};

// What a frame style tells the painter base: its shape, whether it is
// drawn, and its two border widths. Appearances that have a frame style
// answer it through IFrameStyleSource.
struct FrameStyleFacts {
  int32_t shape = 0;
  bool drawn = false;
  int32_t borderWidth1 = 0, borderWidth2 = 0;
};
class IFrameStyleSource {
 public:
  virtual bool bFrameStyle(FrameStyleFacts* facts) noexcept = 0;

 protected:
  ~IFrameStyleSource() = default;
};

// Whether a frame style needs the background behind the field.
bool bFrameNeedsBackground(const FrameStyleFacts& facts) noexcept;
