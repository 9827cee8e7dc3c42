#pragma once
// The extension table of the image library: which image kind a file name's
// extension names. Kinds other than BMP, JPEG, GIF, PNG and icon are listed
// but never read by this component.
#include <cstdint>
#include <string>
#include <string_view>

namespace images {

// The kind of the extension (with or without its leading dot, case
// ignored); 0 when the table lacks it.
int32_t nKindFromExtension(std::u16string_view extension) noexcept;

// The extensions of the table, each followed by a tab.
std::u16string ExtensionListText();
// The filters of an open dialog, their line ends removed, separated by CR LF.
std::u16string OpenFilterText();

// The extension of a path's last name, dot included; empty when it has none.
std::u16string_view ExtensionOf(std::u16string_view path) noexcept;

}  // namespace images
