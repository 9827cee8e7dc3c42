// Image lists (declared in CommonControls.h): pictures of one size, each
// kept with its mask (set where the picture is transparent, its own pixels
// black there), drawn over the target through the mask.
#include <memory>
#include <vector>

#include "platform/controls/CommonControls.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/HandleSlots.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/RasterOps.h"
#include "platform/ui/Paint.h"

namespace platform::ui {

namespace {

// Colours for blits between one-bit and colour bitmaps: a clear mask bit takes the text colour of
// the target context and a set bit its background colour. Black and white thus turn the mask into
// all-zero and all-one pixels.
constexpr gdi::ColourRef kBlack = 0x000000, kWhite = 0xFFFFFF;
// The target where the source is clear, black where it is set.
constexpr uint32_t kTargetWhereSourceClear = 0x00220326;

// Plain handles: copying an Entry does not copy the bitmaps, which belong to the list holding it.
struct Entry {
  Hgdi image = 0, mask = 0;
};

struct ImageListObject {
  int32_t width = 0, height = 0;
  std::vector<Entry> entries;
  // Deletes the bitmaps with the list. A copy of the object would delete the same handles twice,
  // so it is shared by pointer.
  ~ImageListObject() {
    for (const Entry& entry : entries) {
      gdi::DeleteObject(entry.image);
      gdi::DeleteObject(entry.mask);
    }
  }
};

gdi::HandleSlots<ImageListObject>& Lists() {
  static auto* lists = new gdi::HandleSlots<ImageListObject>(gdi::kTagImageList);
  return *lists;
}

// A bitmap selected into a memory context of its own for the time of a use.
class Selected {
 public:
  Selected(Hdc compatible, Hgdi bitmap) noexcept : dc_(gdi::CreateMemoryDc(compatible)) {
    if (dc_) old_ = gdi::SelectObject(dc_, bitmap);
  }
  // Puts the old bitmap back before deleting the context, so the caller's bitmap is left selected
  // nowhere and can be deleted.
  ~Selected() {
    if (!dc_) return;
    gdi::SelectObject(dc_, old_);
    gdi::DeleteDc(dc_);
  }
  Selected(const Selected&) = delete;
  Selected& operator=(const Selected&) = delete;
  Hdc hDc() const noexcept { return dc_; }

 private:
  Hdc dc_;
  Hgdi old_ = 0;
};

// The list's copy of a picture and its mask: set where the picture has the
// key colour, clear everywhere without a key.
bool bMakeEntry(const ImageListObject& list, Hgdi bitmap, const gdi::ColourRef* key, Entry* entry) {
  const int32_t w = list.width, h = list.height;
  const Hdc screen = ClientDc(0);
  entry->image = gdi::CreateCompatibleBitmap(screen, w, h);
  entry->mask = gdi::CreateBitmap(w, h, 1, 1, nullptr);
  bool made = entry->image && entry->mask;
  if (made) {
    // These contexts end with this block, before the failure path below deletes the bitmaps; GDI
    // does not delete a bitmap that is still selected.
    const Selected source(screen, bitmap), image(screen, entry->image), mask(screen, entry->mask);
    made = source.hDc() && image.hDc() && mask.hDc() &&
           gdi::Blit(image.hDc(), 0, 0, w, h, source.hDc(), 0, 0, gdi::SRCCOPY);
    if (!key) {
      // Clears the whole mask, which makes the entire picture opaque.
      made = made && gdi::PatternBlit(mask.hDc(), 0, 0, w, h, gdi::BLACKNESS);
    } else {
      // A blit from colour to one bit sets the bits whose source pixel equals the source's
      // background colour, so the key colour becomes the mask.
      gdi::SetBackColour(image.hDc(), *key);
      made = made && gdi::Blit(mask.hDc(), 0, 0, w, h, image.hDc(), 0, 0, gdi::SRCCOPY);
      gdi::SetTextColour(image.hDc(), kBlack);
      gdi::SetBackColour(image.hDc(), kWhite);
      // Blackens the key pixels, since DrawFromImageList ORs the picture onto the target and any
      // colour left there would show through. It must follow the mask blit, which still needs the
      // key colour.
      made = made && gdi::Blit(image.hDc(), 0, 0, w, h, mask.hDc(), 0, 0, kTargetWhereSourceClear);
    }
  }
  ReleaseDc(0, screen);
  if (made) return true;
  gdi::DeleteObject(entry->image);
  gdi::DeleteObject(entry->mask);
  return false;
}

// Answers the index of the new entry, or -1 on failure. The list keeps its own copies, so `bitmap`
// stays with the caller.
int32_t nAddEntry(uint32_t list, Hgdi bitmap, const gdi::ColourRef* key) noexcept {
  const std::shared_ptr<ImageListObject> object = Lists().Find(list);
  Entry entry;
  if (!object || !bitmap || !bMakeEntry(*object, bitmap, key, &entry)) return -1;
  object->entries.push_back(entry);
  return static_cast<int32_t>(object->entries.size()) - 1;
}

}  // namespace

// The last three parameters are ignored; the list grows as pictures are added.
uint32_t CreateImageList(int32_t width, int32_t height, uint32_t, int32_t, int32_t) noexcept {
  if (width <= 0 || height <= 0) return 0;
  auto list = std::make_shared<ImageListObject>();
  list->width = width, list->height = height;
  return Lists().Add(std::move(list));
}

bool DestroyImageList(uint32_t list) noexcept { return Lists().Remove(list) != nullptr; }

int32_t ImageListCount(uint32_t list) noexcept {
  const std::shared_ptr<ImageListObject> object = Lists().Find(list);
  return object ? static_cast<int32_t>(object->entries.size()) : 0;
}

int32_t AddToImageList(uint32_t list, Hgdi bitmap) noexcept { return nAddEntry(list, bitmap, nullptr); }

int32_t AddMaskedToImageList(uint32_t list, Hgdi bitmap, gdi::ColourRef key) noexcept {
  return nAddEntry(list, bitmap, &key);
}

bool DrawFromImageList(uint32_t list, int32_t index, Hdc dc, int32_t x, int32_t y) noexcept {
  // The shared pointer keeps the bitmaps alive until drawing ends, even if the list is removed
  // meanwhile.
  const std::shared_ptr<ImageListObject> object = Lists().Find(list);
  if (!object || index < 0 || static_cast<size_t>(index) >= object->entries.size()) return false;
  const Entry& entry = object->entries[static_cast<size_t>(index)];
  const Selected image(dc, entry.image), mask(dc, entry.mask);
  if (!image.hDc() || !mask.hDc()) return false;
  const gdi::ColourRef text = gdi::SetTextColour(dc, kBlack), back = gdi::SetBackColour(dc, kWhite);
  // The mask first blackens the target where the picture is opaque, then the picture is ORed in.
  // Over a target of 0x00FF00, an opaque 0x0000FF pixel goes through 0 to 0x0000FF; a transparent
  // one keeps 0x00FF00, as its mask is white and its picture black.
  const bool drawn = gdi::Blit(dc, x, y, object->width, object->height, mask.hDc(), 0, 0, gdi::SRCAND) &&
                     gdi::Blit(dc, x, y, object->width, object->height, image.hDc(), 0, 0, gdi::SRCPAINT);
  // The caller's colours come back whether or not the blits succeeded.
  gdi::SetTextColour(dc, text);
  gdi::SetBackColour(dc, back);
  return drawn;
}

bool ImageListImageSize(uint32_t list, int32_t* width, int32_t* height) noexcept {
  const std::shared_ptr<ImageListObject> object = Lists().Find(list);
  if (!object || !width || !height) return false;
  *width = object->width, *height = object->height;
  return true;
}

}  // namespace platform::ui
