/*
 * Keeps the images that markup draws in a list whose entries own one reference to the image and
 * one to its settings. Entries are either put in at an index or loaded by name at the first use
 * and appended. Drawing and measuring share DrawEntry, which reports the cell size and paints only
 * when given a rectangle. Images loaded by name can be forgotten again without shifting the index
 * of other entries.
 */
#include "controls/appearance/markup/MarkupImages.h"

#include <algorithm>
#include <new>
#include <string_view>

#include "common/component/ImageInterfaces.h"
#include "controls/appearance/images/LibraryImages.h"
#include "controls/appearance/images/LibraryResources.h"
#include "controls/objectmodel/fields/Field.h"

namespace gdi = platform::gdi;

MarkupImageEntry::MarkupImageEntry(MarkupImageEntry&& other) noexcept
    : image(other.image), settings(other.settings), name(std::move(other.name)), kind(other.kind) {
  // The references have changed owner; emptying the source keeps them from being released twice.
  other.image = nullptr, other.settings = nullptr, other.kind = 0;
}

MarkupImageEntry& MarkupImageEntry::operator=(MarkupImageEntry&& other) noexcept {
  if (this == &other) return *this;
  // Gives up the references held so far before taking the new ones. The self test above keeps an
  // entry from clearing itself.
  Clear();
  image = other.image, settings = other.settings, name = std::move(other.name), kind = other.kind;
  other.image = nullptr, other.settings = nullptr, other.kind = 0;
  return *this;
}

void MarkupImageEntry::Clear() noexcept {
  if (settings) settings->Release();
  if (image) image->Release();
  image = nullptr, settings = nullptr, kind = 0;
  name.clear();
}

namespace {

constexpr uint32_t kListSecondMode = 2;
constexpr std::u16string_view kResourcePrefix = u"RES:";
// Nine digits always fit in an int32_t, so the sum below cannot overflow.
constexpr int32_t kMostResourceDigits = 9;

// The id of a name "RES:" and a number, else -1.
int32_t nResourceId(const std::u16string& name) noexcept {
  // The start is limited to the name's length because substr throws beyond it.
  const std::u16string_view digits = std::u16string_view(name).substr(std::min(name.size(), kResourcePrefix.size()));
  if (name.compare(0, kResourcePrefix.size(), kResourcePrefix) != 0 || digits.empty() ||
      digits.size() > kMostResourceDigits)
    return -1;
  int32_t id = 0;
  for (char16_t c : digits) {
    // One other character makes it no id: "RES:120" gives 120, while "RES:12a" gives -1 and is
    // then loaded as a file.
    if (c < u'0' || c > u'9') return -1;
    id = id * 10 + (c - u'0');
  }
  return id;
}

// Without a rectangle or device context it only reports the cell's size. An entry without an image
// has width and height 0.
int32_t DrawEntry(MarkupImageEntry& entry, const SPaintTarget& paint, const platform::ui::Rect* rect,
                  int32_t* height) noexcept {
  *height = 0;
  if (!entry.image) return 0;
  *height = entry.image->nCellHeight();
  if (rect && paint.dc) {
    const gdi::Rect destination{rect->left + paint.x, rect->top + paint.y, rect->right + paint.x,
                                rect->bottom + paint.y};
    entry.image->SetDestRect(&destination);
    entry.image->bDraw(paint.dc);
  }
  return entry.image->nCellWidth();
}

}  // namespace

// Takes over the caller's reference to the image whatever happens: the entry keeps it, or it is
// released when the list cannot grow.
int32_t SetMemoryImage(MarkupImageList& list, CImageInterface* image, uint32_t index, int32_t columns,
                       int32_t rows) noexcept {
  if (!image) return 0;
  try {
    // Slots in between stay empty: index 5 in an empty list makes six entries.
    if (index >= list.size()) list.resize(size_t(index) + 1);
  } catch (const std::bad_alloc&) {
    image->Release();
    return 0;
  }
  MarkupImageEntry& entry = list[index];
  entry.Clear();
  entry.image = image;
  entry.settings = image->pSettings();  // a reference added
  if (entry.settings) {
    entry.settings->SetSecondMode(kListSecondMode);
    entry.settings->SetCellCounts(columns, rows);
  }
  entry.name = kMemoryImageName;
  entry.kind = MarkupImageEntry::kListImage;
  return 1;
}

// If loading gives no image, SetMemoryImage returns before touching the list, so an entry already
// at the index survives.
int32_t LoadListImage(MarkupImageList& list, CField& loader, CImageListProvider* context, const std::u16string& name, uint32_t index,
                      int32_t columns, int32_t rows, int32_t kind) noexcept {
  CImageInterface* image = nullptr;
  const int32_t resource = nResourceId(name);
  if (resource >= 0) image = pLoadLibraryImage(kBitmapResourceType, resource);
  else loader.LoadImageFile(name.c_str(), &image, nullptr, context);
  if (!SetMemoryImage(list, image, index, columns, rows)) return 0;
  try {
    // Must follow SetMemoryImage, which writes its own name and kind into the entry.
    list[index].name = name;
  } catch (const std::bad_alloc&) {
    list[index].Clear();
    return 0;
  }
  list[index].kind = kind;
  return 1;
}

int32_t DrawListImage(MarkupImageList& list, const SPaintTarget& paint, const platform::ui::Rect* rect,
                      uint32_t index, int32_t cell, int32_t mode, int32_t secondMode, int32_t* height) noexcept {
  *height = 0;
  // Entries that markup loaded by name cannot be drawn by index.
  if (index >= list.size() || list[index].kind == MarkupImageEntry::kMarkupImage) return 0;
  MarkupImageEntry& entry = list[index];
  // Cells count from 1; smaller values mean the first.
  if (entry.image) entry.image->SetCurrentCell(cell > 0 ? cell : 1);
  CImageSettings* settings = entry.settings;
  // The settings belong to the entry and outlast this call, so its own modes are kept and put back
  // after drawing. A negative mode leaves the entry's own in force.
  const uint32_t ownMode = settings ? settings->nDisplayMode() : 0, ownSecond = settings ? settings->nSecondMode() : 0;
  if (settings && mode >= 0) settings->SetDisplayMode(uint32_t(mode));
  if (settings && secondMode >= 0) settings->SetSecondMode(uint32_t(secondMode));
  const int32_t width = DrawEntry(entry, paint, rect, height);
  if (settings) settings->SetDisplayMode(ownMode), settings->SetSecondMode(ownSecond);
  return width;
}

int32_t DrawNamedListImage(MarkupImageList& list, CField& loader, const SPaintTarget& paint,
                           const platform::ui::Rect* rect, const std::u16string& name, int32_t* height) noexcept {
  *height = 0;
  // Searched from the end, so the newest of several entries with the same name wins. Entries of
  // the program match too.
  for (size_t at = list.size(); at-- > 0;)
    if (list[at].image && list[at].name == name) return DrawEntry(list[at], paint, rect, height);
  // Taken before loading, which appends the new entry at exactly this index.
  const auto index = uint32_t(list.size());
  // A failed load leaves no entry of that name, so the next pass tries again.
  if (!LoadListImage(list, loader, nullptr, name, index, 1, 1, MarkupImageEntry::kMarkupImage)) return 0;
  return DrawEntry(list[index], paint, rect, height);
}

// Entries are emptied in place because the others are addressed by index; only empty ones at the
// end are removed. With a program image at 0 and a, b at 1 and 2, forgetting a leaves a gap, and
// forgetting b then shortens the list to one entry.
void ForgetMarkupImage(MarkupImageList& list, const std::u16string& name) noexcept {
  for (MarkupImageEntry& entry : list)
    if (entry.kind == MarkupImageEntry::kMarkupImage && entry.name == name) entry.Clear();
  while (!list.empty() && !list.back().image && list.back().kind == 0) list.pop_back();
}
