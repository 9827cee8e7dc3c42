#pragma once
// The address of a server as "host:port" text: blanks and tabs around are
// ignored; an IPv6 literal without brackets is all host; otherwise the port
// follows the last ':' and a bracketed host loses its brackets. The host is
// cut to 1024 characters; without a port, the default port.
#include <cstdint>
#include <string>

inline constexpr size_t kHostNameLimit = 1024;

void SplitHostPort(const std::u16string& address, uint32_t defaultPort, std::u16string* host, uint32_t* port);
// An IPv6 literal: hexadecimal groups of at most 4 digits, at most one
// "::", at most 7 colons, and a "::" or exactly 7 colons.
bool bIsBareIpv6(const std::u16string& text) noexcept;
