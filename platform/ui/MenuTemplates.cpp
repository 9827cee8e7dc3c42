/*
 * Decodes little-endian 16-bit words into live menus or a plain list of buttons. Both entry points
 * read through Words, which stops at the end of the buffer, so short data shows up as a failed
 * read and ends as kErrorInvalidData. Menus are built by recursion, each sub-menu filled before it
 * is attached to its parent.
 */
#include "platform/ui/MenuTemplates.h"

#include <string>

#include "platform/LastError.h"
#include "platform/ui/Menu.h"

namespace platform::ui {

namespace {

constexpr size_t kMenuBarButtonBytes = 12;

class Words {
 public:
  Words(const uint8_t* bytes, size_t size) : bytes_(bytes), size_(size) {}
  bool Next(uint16_t* v) {
    // A single byte left over counts as the end, and the position stays where it was.
    if (at_ + 2 > size_) return false;
    *v = static_cast<uint16_t>(bytes_[at_] | bytes_[at_ + 1] << 8);
    at_ += 2;
    return true;
  }
  bool Skip(size_t count) {
    // at_ never exceeds size_, so the subtraction cannot wrap, whereas at_ + count could for a
    // huge count.
    if (count > size_ - at_) return false;
    at_ += count;
    return true;
  }
  bool Text(std::u16string* out) {
    out->clear();
    for (uint16_t c; Next(&c);) {
      if (c == 0) return true;
      out->push_back(static_cast<char16_t>(c));
    }
    return false;
  }

 private:
  const uint8_t* bytes_;
  size_t size_;
  size_t at_ = 0;
};

// Reads items into `menu` up to the one marked MF_END.
bool ReadLevel(Words& words, Hmenu menu, int32_t depth) {
  // The top level is depth 1, so 16 levels pass and a 17th fails; this bounds the recursion
  // whatever the bytes say.
  if (depth > kMostMenuDepth) return false;
  while (true) {
    uint16_t option = 0, id = 0;
    std::u16string text;
    if (!words.Next(&option)) return false;
    bool popup = option & MF_POPUP;
    // A popup item has no id word; reading one would swallow the first character of its text.
    if (!popup && !words.Next(&id)) return false;
    if (!words.Text(&text)) return false;
    // MF_END belongs to the stream and not to the item, so it is masked out here and tested on
    // `option` below.
    uint32_t flags = option & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_OWNERDRAW | MF_SEPARATOR);
    if (!popup && id == 0 && text.empty()) flags |= MF_SEPARATOR;
    if (popup) {
      Hmenu sub = CreatePopupMenu();
      // Until the append succeeds no parent refers to `sub`, so it must be destroyed here;
      // sub-menus already attached go with the caller's menu.
      if (!sub || !ReadLevel(words, sub, depth + 1) || !AppendMenuItem(menu, flags, sub, text.c_str())) {
        DestroyMenu(sub);
        return false;
      }
    } else if (!AppendMenuItem(menu, flags, id, text.c_str())) {
      return false;
    }
    // For a popup this is tested after its children are read: option 0x0090 opens a sub-menu and
    // is also the last item of its own level.
    if (option & MF_END) return true;
  }
}

}  // namespace

Hmenu LoadMenuFromTemplate(const uint8_t* bytes, size_t size) noexcept {
  Words words(bytes, bytes ? size : 0);
  uint16_t version = 0, offset = 0;
  Hmenu menu = 0;
  // The offset counts bytes to skip after the four-byte header.
  if (words.Next(&version) && words.Next(&offset) && version == 0 && words.Skip(offset)) {
    menu = CreateMenu();
    if (menu && !ReadLevel(words, menu, 1)) {
      DestroyMenu(menu);
      menu = 0;
    }
  }
  if (!menu) SetLastError(kErrorInvalidData);
  return menu;
}

bool ParseMenuBarResource(const uint8_t* bytes, size_t size, MenuBarTemplate* out) noexcept {
  Words words(bytes, bytes ? size : 0);
  MenuBarTemplate parsed;
  uint16_t count = 0;
  // A coarse bound that leaves out the four header bytes: 36 bytes let a count of 3 through (36 /
  // 12), though 40 are needed, and the loop then fails on the missing words.
  if (!out || !words.Next(&parsed.menuId) || !words.Next(&count) || count > size / kMenuBarButtonBytes) {
    SetLastError(kErrorInvalidData);
    return false;
  }
  for (uint16_t i = 0; i < count; ++i) {
    uint16_t v[6];
    for (uint16_t& word : v)
      if (!words.Next(&word)) {
        SetLastError(kErrorInvalidData);
        return false;
      }
    // The image index is signed (0xFFFF becomes -1); state and style keep the low byte of their
    // words.
    parsed.buttons.push_back({static_cast<int16_t>(v[0]), v[1], static_cast<uint8_t>(v[2]), static_cast<uint8_t>(v[3]),
                              v[4], v[5]});
  }
  *out = std::move(parsed);
  // `out` is written only here, so a failed parse leaves the caller's value as it was.
  return true;
}

}  // namespace platform::ui
