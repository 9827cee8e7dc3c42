#pragma once
// Image files kept in variants per screen density ("name@dpi240.png"): the
// request of such a file tries the asked density first, then every lower
// one down to 160, then the name as given.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

inline constexpr std::array<const char16_t*, 5> kDensityMarks{u"@dpi160", u"@dpi240", u"@dpi320", u"@dpi480",
                                                               u"@dpi640"};

// Asks for one file name; true when the element was found.
using ElementFileRequest = std::function<bool(const std::u16string& name)>;

// Requests the variant of name at densityIndex (0 = 160 ... 4 = 640) and
// the lower ones; densityIndex and foundName receive the variant found.
// Without a density mark in the name, or when no variant is found, the
// name itself is requested (densityIndex unchanged).
bool bRequestByDensity(const std::u16string& name, uint32_t& densityIndex, std::u16string& foundName,
                       const ElementFileRequest& request);
