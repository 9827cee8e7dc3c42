/*
 * Creates the entries of automatic menus, with captions from the library's messages and, for some,
 * an image from its resources. Each option is first checked against the features switched off for
 * the field, then its caption is loaded and appended, and an image is given to the item just
 * added. Exceptions stop here and become false, so callers building a menu need no handling of
 * their own.
 */
#include "controls/objectmodel/contextmenu/MenuOptions.h"

#include <cstdarg>
#include <span>
#include <string>
#include <vector>

#include "common/errors/MessageFormat.h"
#include "common/heapstrings/HeapString.h"
#include "controls/appearance/captions/HeaderImages.h"
#include "controls/appearance/images/LibraryResources.h"
#include "controls/objectmodel/component/MessageStrings.h"
#include "controls/objectmodel/contextmenu/AutoFeatures.h"
#include "platform/display/DeviceProfile.h"
#include "platform/gdi/Gdi.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Paint.h"

namespace ui = platform::ui;

namespace {

// Counts UTF-16 units, without the three dots added after a cut.
constexpr size_t kLongestTextInCaption = 25;

std::u16string MessageText(uint32_t message) {
  char16_t* text = nullptr;
  std::u16string caption;
  // The text is copied before its heap string is freed. A message that can't be loaded gives an
  // empty caption.
  if (bLoadComponentString(message, &text)) caption = text;
  HStrFree(&text);
  return caption;
}

std::u16string FormatWith(const std::u16string& text, ...) {
  va_list arguments;
  va_start(arguments, text);
  std::u16string formatted = FormatMessageInserts(text, arguments);
  va_end(arguments);
  return formatted;
}

bool AppendOption(ui::Hmenu menu, const std::u16string& caption, uint32_t feature, bool enabled,
                  bool mark) {
  // The feature identifier becomes the item's command, so the WM_COMMAND of a chosen option
  // carries the very number that was tested for availability.
  const uint32_t flags = ui::MF_STRING | (enabled ? 0 : ui::MF_GRAYED) | (mark ? ui::MF_CHECKED : 0);
  return ui::AppendMenuItem(menu, flags, feature, caption.c_str());
}

// The bitmap of the library's resources as a device bitmap, its see-through
// pixels in the menu's colour; 0 when the library has no such bitmap.
ui::Hgdi hOptionBitmap(uint32_t resource) {
  // A missing resource gives no bytes, hence an image that isn't loaded and the result 0. The
  // bitmap returned otherwise belongs to the caller.
  const std::span<const uint8_t> bytes = FindLibraryResource(kBitmapResourceType, int32_t(resource));
  const CHeaderImage image = HeaderImageFromBitmap(std::vector<uint8_t>(bytes.begin(), bytes.end()), 1);
  if (!image.bLoaded()) return 0;
  const ui::Hdc screen = ui::ClientDc(0);
  const ui::Hgdi bitmap = platform::gdi::CreateCompatibleBitmap(screen, image.width, image.height);
  const ui::Hdc memory = bitmap ? platform::gdi::CreateMemoryDc(screen) : 0;
  if (memory) {
    const ui::Hgdi previous = platform::gdi::SelectObject(memory, bitmap);
    const ui::Hgdi brush = platform::gdi::CreateSolidBrush(platform::display::SystemColour(platform::display::COLOR_MENU));
    // A new bitmap has undefined contents, so the menu colour must be laid down before the frame
    // is drawn; the see-through pixels then show that colour.
    platform::gdi::FillRect(memory, {0, 0, image.width, image.height}, brush);
    platform::gdi::DeleteObject(brush);
    image.DrawFrame(memory, 1, 0, 0);
    // The bitmap has to leave the device context before that is deleted, since a bitmap still
    // selected can't be used elsewhere.
    platform::gdi::SelectObject(memory, previous);
    platform::gdi::DeleteDc(memory);
  }
  ui::ReleaseDc(0, screen);
  return bitmap;
}

// The last option of the menu takes the image of the resource.
void GiveImage(ui::Hmenu menu, uint32_t resource) {
  const ui::Hgdi bitmap = hOptionBitmap(resource);
  // Works on the last item, so it must follow the append directly: with four items it takes
  // position 3.
  const int32_t last = ui::MenuItemCount(menu) - 1;
  // The bitmap is deleted here only when the menu refuses it.
  if (bitmap && !ui::SetMenuItemImage(menu, uint32_t(last), ui::MF_BYPOSITION, bitmap))
    platform::gdi::DeleteObject(bitmap);
}

}  // namespace

ui::Hmenu pNewAutoMenu(CField*) noexcept { return ui::CreatePopupMenu(); }

bool CAutoMenuOption::pAddOption(CField* field, ui::Hmenu menu, uint32_t message, uint32_t feature, bool enabled,
                                 uint32_t imageResource, bool mark) noexcept {
  try {
    // A feature switched off leaves no trace in the menu, whereas one that is merely not enabled
    // appears greyed.
    if (!bIsAutoFeatureEnabled(field, feature)) return false;
    if (!AppendOption(menu, MessageText(message), feature, enabled, mark)) return false;
    // The image is optional: if it can't be made, the option stays with its caption alone and the
    // answer is still true.
    if (imageResource) GiveImage(menu, imageResource);
    return true;
  } catch (...) {
    return false;
  }
}

bool CAutoMenuOption::pAddOptionWithText(CField* field, ui::Hmenu menu, uint32_t message, const char16_t* text,
                                         uint32_t feature, bool enabled, uint32_t, bool mark) noexcept {
  try {
    if (!bIsAutoFeatureEnabled(field, feature)) return false;
    std::u16string insert = text ? text : u"";
    // 25 units pass unchanged; 26 become the first 25 and "...", 28 in all. A null text is
    // inserted as an empty one.
    if (insert.size() > kLongestTextInCaption) insert = insert.substr(0, kLongestTextInCaption) + u"...";
    return AppendOption(menu, FormatWith(MessageText(message), insert.c_str()), feature, enabled, mark);
  } catch (...) {
    return false;
  }
}
