#pragma once
#include <string>
#include <string_view>

#include "platform/Export.h"

namespace platform {

// Host names (paths, module names, environment) are UTF-8; the system's text
// is UTF-16. Unpaired surrogates and malformed bytes become U+FFFD.
KP_PLATFORM_API std::string ToHostText(std::u16string_view text);
KP_PLATFORM_API std::u16string FromHostText(std::string_view text);

}  // namespace platform
