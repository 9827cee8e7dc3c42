#include "communication/ftp/ServerAddress.h"

#include <gtest/gtest.h>

namespace {

TEST(FtpServerAddress, SplitsSchemeHostAndFolder) {
  using ftp::TransferKind;
  struct Case {
    const char* text;
    TransferKind kind;
    const char* host;
    const char* folder;
  } cases[] = {
      {"ftp://example.org/DLL", TransferKind::kFtp, "example.org", "/DLL"},
      {"FtpEs://example.org", TransferKind::kFtp, "example.org", ""},
      {"example.org:2121/a/b", TransferKind::kFtp, "example.org:2121", "/a/b"},
      {"ftps://example.org/", TransferKind::kFtps, "example.org", "/"},
      {"sftp://example.org", TransferKind::kSftp, "example.org", ""},
      {"https://example.org:8443/base", TransferKind::kHttps, "example.org:8443", "/base"},
      {"http://example.org", TransferKind::kRefused, "example.org", ""},
      {"ftp:/example.org", TransferKind::kFtp, "ftp:", "/example.org"},
      {"ftp://", TransferKind::kRefused, "", ""},
      {"", TransferKind::kRefused, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const ftp::ServerAddress address = ftp::ParseServerAddress(c.text);
    EXPECT_EQ(address.kind, c.kind);
    EXPECT_EQ(address.host, c.host);
    EXPECT_EQ(address.folder, c.folder);
  }
}

}  // namespace
