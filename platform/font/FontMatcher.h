#pragma once
// Finds the font file that stands in for a device face, through a private
// fontconfig configuration that knows only the layer's font folders (never
// the host's configuration), and an alias table from device faces to the
// stand-ins:
//
//   Tahoma, "System", "<WIN32_MENU>", "<WIN32_TOOLTIP>", unknown faces  DejaVu Sans Condensed
//   Verdana                                                             DejaVu Sans
//   Arial / Arial Narrow                                                Liberation Sans / Liberation Sans Narrow
//   Times New Roman / Courier New                                       Liberation Serif / Liberation Mono
//   charsets 128, 129, 134, 136 (characters the face lacks)             WenQuanYi Micro Hei, when installed
//
// The folders are those of the Debian font packages, or the ones listed in
// the environment variable KP_FONT_DIRS (separated by ':').
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Export.h"

namespace platform::font {

struct FontFile {
  std::string path;  // empty when nothing was found
  int32_t index = 0;
};

// The stand-in family of a device face name (without regard to case).
KP_PLATFORM_API std::string StandInFamily(std::u16string_view face) noexcept;
KP_PLATFORM_API FontFile MatchFontFile(std::u16string_view face, int32_t weight, bool italic) noexcept;
// The fallback for East Asian characters (empty path when not installed).
KP_PLATFORM_API FontFile EastAsianFallback() noexcept;

}  // namespace platform::font
