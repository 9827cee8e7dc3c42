#pragma once
// Protocol words (schemes, listing facts) compared as FTP servers and URLs
// write them: ASCII, ignoring case.
#include <strings.h>

#include <string_view>

namespace ftp {

inline bool bSameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace ftp
