#pragma once
// Images of fields through the application's image services: from a block
// of bytes and from a module's resource. The field's own loads (by name,
// through the image component, from a description) are operations of the
// field base; every load leaves no image when it fails.
#include <cstdint>

#include "platform/Modules.h"

class IPicture;
struct ImageSize;

// On success the image and its size go out; a failure releases the image
// it made and leaves the out pointer as it was.
bool pLoadImageFromBlock(const uint8_t* block, uint32_t blockSize, uint32_t flags, IPicture** image,
                         ImageSize* size) noexcept;
// A resource of the owner module; null when it does not load.
IPicture* pLoadImageResource(const char16_t* resource, platform::ModuleHandle owner, ImageSize* size) noexcept;
