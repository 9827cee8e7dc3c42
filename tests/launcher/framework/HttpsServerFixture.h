#pragma once
// A local HTTPS server with its own certificate, serving a folder of
// packages, local FTP servers on demand with the same certificate, and a
// signing key whose public half the settings trust.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "common/profile/ProfileFile.h"
#include "common/text/Utf8.h"
#include "launcher/framework/FrameworkDownload.h"
#include "launcher/framework/FrameworkLocation.h"
#include "launcher/resources/InfoExeRecord.h"
#include "platform/DevicePaths.h"

namespace fs = std::filesystem;

inline int Shell(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

class FrameworkDownload : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("kp-launcher-download-" + std::to_string(getpid()));
    fs::create_directories(dir_ / "site" / "DLL" / "20.0");
    const std::string d = dir_.string();
    ASSERT_EQ(Shell("openssl req -x509 -newkey rsa:2048 -nodes -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1"
                    " -days 1 -keyout " + d + "/tls.key -out " + d + "/tls.crt"), 0);
    ASSERT_EQ(Shell("openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out " + d + "/sign.key"), 0);
    ASSERT_EQ(Shell("openssl pkey -in " + d + "/sign.key -pubout -out " + d + "/sign.pub"), 0);
    StartServer();
    ASSERT_NE(port_, 0);
    settings_.enabled = true;
    settings_.server = "https://127.0.0.1:" + std::to_string(port_);
    settings_.user = "account";
    settings_.password = "secret";
    settings_.publicKeyFile = d + "/sign.pub";
    settings_.caFile = d + "/tls.crt";
  }
  void TearDown() override {
    for (pid_t server : servers_) {
      kill(server, SIGTERM);
      waitpid(server, nullptr, 0);
    }
    fs::remove_all(dir_);
  }
  void StartServer() { port_ = Serve("https_server.py", {}); }
  // An FTP server of that mode ("explicit", "implicit" or "plain") over the
  // same folder; it logs the commands it gets into `log`. Answers its port.
  int StartFtpServer(const std::string& mode, const fs::path& log) {
    return Serve("ftps_server.py", {mode, log.string()});
  }
  // Runs a server script of this folder with the site, the certificate and
  // its key, then `extra`; answers the port it prints.
  int Serve(const char* script, const std::vector<std::string>& extra) {
    int out[2];
    if (pipe(out) != 0) return 0;
    std::vector<std::string> words = {"python3", std::string(KP_SOURCE_DIR) + "/tests/launcher/framework/" + script,
                                      (dir_ / "site").string(), (dir_ / "tls.crt").string(),
                                      (dir_ / "tls.key").string()};
    words.insert(words.end(), extra.begin(), extra.end());
    const pid_t server = fork();
    if (server < 0) {
      close(out[0]);
      close(out[1]);
      return 0;
    }
    if (server == 0) {
      dup2(out[1], 1);
      close(out[0]);
      std::vector<char*> argv;
      for (std::string& word : words) argv.push_back(word.data());
      argv.push_back(nullptr);
      execvp("python3", argv.data());
      _exit(127);
    }
    close(out[1]);
    servers_.push_back(server);
    FILE* from = fdopen(out[0], "r");
    int port = 0;
    if (std::fscanf(from, "%d", &port) != 1) port = 0;
    std::fclose(from);
    return port;
  }
  // Publishes a package; `sign` adds its signature, `corrupt` changes a byte after signing.
  void Publish(const std::string& name, bool sign, bool corrupt,
               const std::string& bytes = "framework package bytes") {
    const fs::path package = dir_ / "site" / "DLL" / "20.0" / name;
    std::ofstream(package, std::ios::binary) << bytes;
    if (sign) {
      ASSERT_EQ(Shell("openssl dgst -sha256 -sign " + (dir_ / "sign.key").string() + " -out " + package.string() +
                      ".sig " + package.string()), 0);
    }
    if (corrupt) std::ofstream(package, std::ios::binary | std::ios::in) << "F";
  }
  // The program \app\table under the device root (dir_): its profile turns
  // the download on from this server, with the further settings rows given;
  // its location looks for the framework beside the program only.
  void SetUpProgram(std::initializer_list<std::pair<const char16_t*, std::string>> rows) {
    platform::SetDeviceRoot(dir_.string());
    fs::create_directories(dir_ / "app");
    ASSERT_TRUE(bWriteProfileString(u"FRAMEWORK", u"DOWNLOAD", u"1", kProgramProfile));
    ASSERT_TRUE(bWriteProfileString(u"FRAMEWORK", u"SERVER", Utf8ToUtf16(settings_.server).c_str(), kProgramProfile));
    for (const auto& [key, value] : rows)
      ASSERT_TRUE(bWriteProfileString(u"FRAMEWORK", key, Utf8ToUtf16(value).c_str(), kProgramProfile));
    record_.requiredVersion = u"06F200041k";
    record_.besideProgramOnly = 1;
    location_.launcherFolder = (dir_ / "app").string();
    location_.launcherName = u"table";
    location_.programPath = u"\\app\\table";
    location_.record = &record_;
    location_.loadRetryMs = 0;
  }
  static constexpr const char16_t* kProgramProfile = u"\\app\\table.kx";
  fs::path dir_;
  std::vector<pid_t> servers_;
  int port_ = 0;
  launcher::DownloadSettings settings_;
  launcher::InfoExeRecord record_;
  launcher::FrameworkLocation location_;
};

