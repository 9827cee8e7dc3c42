#pragma once
// Images made by the image component from the control library's own
// resources.
#include <cstdint>
#include <string_view>

class CImageInterface;

// The resource of that type and id as an image (one reference), null when
// the library has no such resource or the image component cannot read it.
CImageInterface* pLoadLibraryImage(std::u16string_view type, int32_t id) noexcept;
