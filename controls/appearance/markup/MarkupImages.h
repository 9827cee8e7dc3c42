#pragma once
// A window's image list: images by index that the language fills and that
// caption markup draws (ESC B). Each entry holds one reference on its image
// and on the image's display settings, the name it was loaded by and its
// kind: 1 an image given by the program, 2 an image a markup text loaded
// by name.
#include <cstdint>
#include <string>
#include <vector>

#include "controls/appearance/base/PaintTarget.h"

class CField;
class CImageInterface;
class CImageListProvider;
class CImageSettings;

struct MarkupImageEntry {
  static constexpr int32_t kListImage = 1, kMarkupImage = 2;
  MarkupImageEntry() noexcept = default;
  MarkupImageEntry(MarkupImageEntry&& other) noexcept;
  MarkupImageEntry& operator=(MarkupImageEntry&& other) noexcept;
  MarkupImageEntry(const MarkupImageEntry&) = delete;
  MarkupImageEntry& operator=(const MarkupImageEntry&) = delete;
  ~MarkupImageEntry() { Clear(); }
  // Releases the image and its settings; the entry is empty again.
  void Clear() noexcept;

  CImageInterface* image = nullptr;
  CImageSettings* settings = nullptr;
  std::u16string name;
  int32_t kind = 0;
};

using MarkupImageList = std::vector<MarkupImageEntry>;

// The name of an entry whose image the program gave in memory.
inline constexpr char16_t kMemoryImageName[] = u"*EN MEMOIRE*";

// Stores the image (its reference taken over) at the index as LoadListImage
// does, named kMemoryImageName, kind 1. 1 when stored, 0 (the image
// released, nothing changed) without an image or memory.
int32_t SetMemoryImage(MarkupImageList& list, CImageInterface* image, uint32_t index, int32_t columns,
                       int32_t rows) noexcept;
// Loads the image by name: "RES:" and a number is that bitmap of the
// library's resources, any other name goes through the loader field's
// image loading (the context is handed to it) and stores it at the index, replacing the entry
// there or adding empty entries up to it; its settings draw the second
// mode 2 over the given cell counts. 1 when loaded, 0 (nothing changed)
// otherwise.
int32_t LoadListImage(MarkupImageList& list, CField& loader, CImageListProvider* context, const std::u16string& name, uint32_t index,
                      int32_t columns, int32_t rows, int32_t kind) noexcept;
// Draws the image's current cell in the rectangle (none: measures only);
// answers the cell width and gives its height. DrawListImage takes an
// entry of the program's (not one a markup loaded) and makes the given
// cell (1-based, 0 the first) current; the display modes given (-1: the
// entry's own) hold for this drawing only.
// DrawNamedListImage takes the last entry of the name, loaded and added
// when there is none.
int32_t DrawListImage(MarkupImageList& list, const SPaintTarget& paint, const platform::ui::Rect* rect,
                      uint32_t index, int32_t cell, int32_t mode, int32_t secondMode, int32_t* height) noexcept;
// The images a markup text loaded by that name leave the list; entries
// left empty at its end are dropped.
void ForgetMarkupImage(MarkupImageList& list, const std::u16string& name) noexcept;
int32_t DrawNamedListImage(MarkupImageList& list, CField& loader, const SPaintTarget& paint,
                           const platform::ui::Rect* rect, const std::u16string& name, int32_t* height) noexcept;
