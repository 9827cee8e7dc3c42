#pragma once
// Options of the automatic menus: a new popup menu for a field, and options
// whose captions are messages of the library, added unless the feature
// they offer is switched off for the field. The feature identifier is the
// option's command identifier.
#include <cstdint>

#include "platform/ui/Types.h"

class CField;

// A new empty popup menu for the field's automatic options.
platform::ui::Hmenu pNewAutoMenu(CField* field) noexcept;

struct CAutoMenuOption {
  // Adds the option at the end of the menu, greyed when not enabled,
  // checked with the mark and showing the bitmap of the library's
  // resources that `imageResource` names (0: none); false (nothing added)
  // when the feature is off for the field.
  static bool pAddOption(CField* field, platform::ui::Hmenu menu, uint32_t message, uint32_t feature, bool enabled,
                         uint32_t imageResource, bool mark) noexcept;
  // The same with the message's caption formatted with a text (cut to 25
  // characters followed by "..." when longer).
  static bool pAddOptionWithText(CField* field, platform::ui::Hmenu menu, uint32_t message, const char16_t* text,
                                 uint32_t feature, bool enabled, uint32_t unused, bool mark) noexcept;
};
