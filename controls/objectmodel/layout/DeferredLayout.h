#pragma once
// CDeferredLayout: the repaint and frame work that a batch of moves and
// resizes collects for its windows, carried out once at the end so that
// each window is invalidated or moved after all geometry has settled.
#include <cstdint>
#include <vector>

#include "platform/ui/Types.h"

class CDeferredLayout {
 public:
  // The operations of an entry.
  enum Kind : int32_t {
    kInvalidate = 1,
    kInvalidateWithParent = 2,
    kFrameChanged = 4,
    kInvalidateDescendants = 5,
    kInvalidateParentOnly = 6,
    kMoveTo = 7,
  };
  struct Entry {
    int32_t kind;
    platform::ui::Hwnd window;
    platform::ui::Rect rect;
  };

  // Records nothing for an empty rectangle, a null window or the desktop.
  void Add(int32_t kind, platform::ui::Hwnd window, platform::ui::Rect rect);
  // Carries out every entry in order; the entries stay.
  void Apply() noexcept;
  const std::vector<Entry>& Entries() const noexcept { return entries_; }

 private:
  std::vector<Entry> entries_;
};

// Invalidates the rectangle (in the window's client coordinates) in every
// descendant of the window, each in its own coordinates, deepest first.
void InvalidateDescendants(platform::ui::Hwnd window, platform::ui::Rect rect) noexcept;
