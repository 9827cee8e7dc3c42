// Server addresses split into host and port.
#include <gtest/gtest.h>

#include <string>

#include "database/foundation/HostPort.h"

namespace {

TEST(HostPort, SplitsAddresses) {
  const struct {
    const char16_t* address;
    const char16_t* host;
    uint32_t port;
  } cases[] = {
      {u"server:4901", u"server", 4901},
      {u" \tserver \t", u"server", 4900},        // blanks around, the default port
      {u"[::1]:5000", u"::1", 5000},
      {u"[fe80::1]", u"fe80::1", 4900},
      {u"fe80::1", u"fe80::1", 4900},             // a bare IPv6 literal is all host
      {u"1:2:3:4:5:6:7:8", u"1:2:3:4:5:6:7:8", 4900},  // exactly seven colons
      {u"1:2:3:4:5:6:7", u"1:2:3:4:5:6", 7},      // six colons, no "::": the last part is the port
      {u"12345::1", u"12345:", 1},                // a group of five digits: not IPv6
      {u"10.0.0.1:80", u"10.0.0.1", 80},
      {u"host:", u"host", 4900},
  };
  for (const auto& c : cases) {
    std::u16string host;
    uint32_t port = 0;
    SplitHostPort(c.address, 4900, &host, &port);
    EXPECT_EQ(host, c.host) << std::string(c.address, c.address + 5);
    EXPECT_EQ(port, c.port) << std::string(c.address, c.address + 5);
  }
  std::u16string host;
  uint32_t port = 0;
  SplitHostPort(std::u16string(2000, u'h') + u":1", 9, &host, &port);
  EXPECT_EQ(host.size(), kHostNameLimit);
  EXPECT_EQ(port, 1u);
}

}  // namespace
