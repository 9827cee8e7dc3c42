#pragma once
// The FTP client's tests run against local servers (ftps_server.py).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/errors/CXError.h"
#include "common/text/Utf8.h"
#include "communication/ftp/FtpClient.h"
#include "tests/communication/ftp/ServerProcesses.h"

namespace fs = std::filesystem;

constexpr size_t kPackageSize = 150000;

// A folder served by local FTP servers that share one certificate:
// /pub/a.cab, /pub/sub/b.cab and /pub/short.cab (announced larger than it is).
class FtpClient : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("kp-ftp-client-" + std::to_string(getpid()));
    fs::create_directories(dir_ / "site" / "pub" / "sub");
    ASSERT_TRUE(bMakeLocalCertificate((dir_ / "tls").string()));
    std::ofstream(dir_ / "site" / "pub" / "a.cab", std::ios::binary) << std::string(kPackageSize, 'a');
    std::ofstream(dir_ / "site" / "pub" / "sub" / "b.cab", std::ios::binary) << "b";
    std::ofstream(dir_ / "site" / "pub" / "short.cab", std::ios::binary) << std::string(1000, 's');
  }
  void TearDown() override {
    CXError error;
    ftp::FtpDisconnectAll(&error);
    servers_.StopAll();
    fs::remove_all(dir_);
  }
  // Starts a server of that mode ("explicit", "implicit" or "plain"); answers its address.
  std::string Server(const char* mode) {
    const int port = servers_.Start("tests/communication/ftp/ftps_server.py",
                                    {(dir_ / "site").string(), Certificate(), (dir_ / "tls.key").string(), mode,
                                     (dir_ / "ftp.log").string()});
    EXPECT_NE(port, 0);
    return "127.0.0.1:" + std::to_string(port);
  }
  int32_t Connect(const std::string& address, CXError& error, const char* password = "secret",
                  bool trusted = true) {
    return ftp::nFtpConnectByAddress(address, "account", password, 21, true, 5, &error,
                                     trusted ? Certificate() : "");
  }
  std::string Certificate() const { return (dir_ / "tls.crt").string(); }
  std::string Local(const char* name) const { return (dir_ / name).string(); }

  fs::path dir_;
  ServerProcesses servers_;
};

inline std::string MessageOf(const CXError& error) { return error.pszMessage ? Utf16ToUtf8(error.pszMessage) : ""; }
