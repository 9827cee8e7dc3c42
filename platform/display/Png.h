#pragma once
// PNG files of surfaces (through libpng): 8-bit RGB, no time or gamma
// chunks, so the same pixels always give the same bytes.
#include <memory>
#include <string>

#include "platform/Export.h"
#include "platform/gdi/Surface.h"

namespace platform::display {

KP_PLATFORM_API bool WritePng(const gdi::Surface& surface, const std::string& path) noexcept;
// A top-down 32-bit surface of the file's pixels; null when unreadable.
KP_PLATFORM_API std::shared_ptr<gdi::Surface> ReadPng(const std::string& path) noexcept;

}  // namespace platform::display
