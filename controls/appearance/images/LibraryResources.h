#pragma once
// The control library's own resources, found by type and numeric id: the
// "BIN" bitmaps are bitmap files (file header, information header,
// palette, pixels) with 8 bits per pixel.
#include <cstdint>
#include <span>
#include <string_view>

inline constexpr char16_t kBitmapResourceType[] = u"BIN";

// The resource's bytes, empty when the library has none of that type and
// id. They live as long as the process.
std::span<const uint8_t> FindLibraryResource(std::u16string_view type, int32_t id) noexcept;
