/*
 * Fetches packages from local HTTPS and FTP servers and checks the outcome together with what is
 * left on disk. Publish first puts a package, signed or not, on the served site; DownloadPackage
 * then fetches it, and only a verified one may remain at the local path. For FTP the server's log
 * also shows which commands were sent and in what order. One test follows the whole path through
 * LoadVirtualMachine, from the question over the installer to the loaded module, and the last
 * checks the question's wording and the remote path without any server.
 */
#include "launcher/framework/FrameworkDownload.h"

#include <algorithm>
#include <vector>

#include "launcher/download/DownloadWindow.h"
#include "platform/DevicePaths.h"
#include "platform/MessageBox.h"
#include "platform/Modules.h"
#include "platform/Registry.h"
#include "platform/ui/Window.h"
#include "tests/launcher/framework/HttpsServerFixture.h"

namespace {

// Context of the Answer hook: `answer` goes in and may be changed between two questions, the lists
// come out. Entry i of both lists belongs to the same question.
struct Answers {
  int32_t answer = platform::kMessageBoxResultYes;
  std::vector<std::u16string> asked;
  std::vector<std::u16string> ownerClasses;
};

// Copies the text, as a string view need not outlive the call, and looks up the owner's class at
// once, while the owning window still exists.
int32_t Answer(void* context, uint32_t owner, std::u16string_view text, std::u16string_view, uint32_t) {
  auto* answers = static_cast<Answers*>(context);
  answers->asked.emplace_back(text);
  char16_t name[64] = {};
  platform::ui::WindowClassName(owner, name, 64);
  answers->ownerClasses.emplace_back(name);
  return answers->answer;
}

// Overwrites the count at each call, so after the transfer `user` holds the last one reported.
// `user` must point to a uint32_t.
int32_t CountProgress(uint32_t done, uint32_t, void* user) {
  *static_cast<uint32_t*>(user) = done;
  return 1;
}

TEST_F(FrameworkDownload, KeepsOnlyAPackageWhoseSignatureVerifies) {
  // The first flag asks for a signature, the second for damage that makes the verification fail.
  Publish("good.cab", true, false);
  Publish("good#1%41.cab", true, false);  // a name is fetched as it stands, never read as URL text
  Publish("corrupt.cab", true, true);
  Publish("unsigned.cab", false, false);
  // An unsigned package counts as a failed download and not as a bad signature, because there is
  // no signature to fetch. "good*.cab" would find good.cab if the name were treated as a pattern,
  // and "good.cab?" would if the question mark began a URL query; both must fail. The empty name
  // leaves a path ending in a slash.
  struct Case {
    const char* name;
    launcher::DownloadOutcome outcome;
  } cases[] = {
      {"good.cab", launcher::kDownloadVerified},
      {"good#1%41.cab", launcher::kDownloadVerified},
      {"corrupt.cab", launcher::kDownloadBadSignature},
      {"unsigned.cab", launcher::kDownloadFailed},
      {"missing.cab", launcher::kDownloadFailed},
      {"good*.cab", launcher::kDownloadFailed},
      {"good.cab?", launcher::kDownloadFailed},
      {"", launcher::kDownloadFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string local = (dir_ / "local").string();
    uint32_t done = 0;
    EXPECT_EQ(launcher::DownloadPackage(settings_, std::string("/DLL/20.0/") + c.name, local, CountProgress, &done),
              c.outcome);
    EXPECT_EQ(fs::exists(local), c.outcome == launcher::kDownloadVerified) << "what does not pass is deleted";
    // The signature is needed only for the check, so no outcome may leave it beside the package.
    EXPECT_FALSE(fs::exists(local + ".sig"));
    if (c.outcome == launcher::kDownloadVerified) {
      // The count covers the package alone, without its signature; the FTP test shows the same
      // with 150000 for a file of 150000 bytes.
      EXPECT_EQ(done, 23u);
    }
    // The cases share one local path, so a verified package must go before the next case looks for
    // a leftover.
    fs::remove(local);
  }
}

// The transfer takes packages of up to 4 GB: one of 3 GB is checked in
// blocks, as this process cannot hold it; a signature longer than the key's
// is refused unread.
TEST_F(FrameworkDownload, ChecksAPackageLargerThanTheProcessCanHold) {
  Publish("good.cab", true, false);
  const fs::path site = dir_ / "site" / "DLL" / "20.0";
  const fs::path big = site / "big.cab";
  std::ofstream(big, std::ios::binary).close();
  // 3ull << 30 is 3221225472: above the largest signed 32-bit number and below 4 GB. The suffix
  // matters, as 3 << 30 would overflow an int.
  fs::resize_file(big, 3ull << 30);  // sparse: takes no disk
  // Signs the file in place with the private key that belongs to settings_.publicKeyFile, so no
  // transfer is involved. Without a signature the next check would mean nothing, hence the ASSERT.
  ASSERT_EQ(Shell("openssl dgst -sha256 -sign " + (dir_ / "sign.key").string() + " -out " + big.string() + ".sig " +
                  big.string()),
            0);
  EXPECT_TRUE(launcher::bVerifyPackageSignature(big.string(), big.string() + ".sig", settings_.publicKeyFile));
  const fs::path longSignature = site / "long.sig";
  // Begins with the bytes of a valid signature and is then extended with zeros, so its length is
  // the only thing wrong with it.
  fs::copy_file(site / "good.cab.sig", longSignature);
  fs::resize_file(longSignature, 3ull << 30);
  EXPECT_FALSE(launcher::bVerifyPackageSignature((site / "good.cab").string(), longSignature.string(),
                                                 settings_.publicKeyFile));
  // The counterpart of the check above: the same package passes with the signature at its true
  // length.
  EXPECT_TRUE(launcher::bVerifyPackageSignature((site / "good.cab").string(), (site / "good.cab.sig").string(),
                                                settings_.publicKeyFile));
}

TEST_F(FrameworkDownload, IsOffByDefaultAndRefusesServersItDoesNotSpeak) {
  Publish("good.cab", true, false);
  const std::string local = (dir_ / "local").string();
  // Only the switch differs from settings that work, so the outcome can come from nothing else.
  launcher::DownloadSettings off = settings_;
  off.enabled = false;
  EXPECT_EQ(launcher::DownloadPackage(off, "/DLL/20.0/good.cab", local, nullptr, nullptr), launcher::kDownloadOff);
  for (const char* scheme : {"http://", "sftp://", "gopher://"}) {
    launcher::DownloadSettings refused = settings_;
    // Points at the port of the running server, so the refusal is due to the scheme and not to a
    // missing listener.
    refused.server = scheme + std::string("127.0.0.1:") + std::to_string(port_);
    EXPECT_EQ(launcher::DownloadPackage(refused, "/DLL/20.0/good.cab", local, nullptr, nullptr),
              launcher::kDownloadRefusedServer)
        << scheme;
  }
  // This one fails in the transfer, before there is a package to verify. The wrong key below lets
  // the transfer succeed and fails only the verification, which gives the other outcome.
  launcher::DownloadSettings untrusted = settings_;
  untrusted.caFile.clear();  // the test server's certificate is not the system's
  EXPECT_EQ(launcher::DownloadPackage(untrusted, "/DLL/20.0/good.cab", local, nullptr, nullptr),
            launcher::kDownloadFailed);
  launcher::DownloadSettings wrongKey = settings_;
  wrongKey.publicKeyFile = (dir_ / "tls.crt").string();  // not a public key
  EXPECT_EQ(launcher::DownloadPackage(wrongKey, "/DLL/20.0/good.cab", local, nullptr, nullptr),
            launcher::kDownloadBadSignature);
  // One check serves all the calls above, as they share the local path.
  EXPECT_FALSE(fs::exists(local));
}

// A log that does not exist gives an empty list.
std::vector<std::string> LogLines(const fs::path& log) {
  std::vector<std::string> lines;
  std::ifstream file(log);
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

// Compares whole lines, so "CWD /DLL" is not found in "CWD /DLL/20.0". The folder checks depend on
// that.
bool bHas(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// FTP is spoken only inside TLS: explicit (no scheme, "ftp", "ftpes") or
// implicit ("ftps"). A server without TLS never sees the account. The
// address's folder is entered before the package's; the signature is checked
// as for HTTPS.
TEST_F(FrameworkDownload, FetchesOverFtpOnlyInsideTls) {
  Publish("good.cab", true, false, std::string(150000, 'p'));
  Publish("good#1%41.cab", true, false, std::string(150000, 'p'));
  Publish("corrupt.cab", true, true);
  struct Case {
    const char* mode;
    const char* scheme;
    const char* folder;
    const char* name;
    const char* password;
    launcher::DownloadOutcome outcome;
    bool trusted = true;  // the settings trust the server's certificate
  } cases[] = {
      {"explicit", "ftpes://", "", "good.cab", "secret", launcher::kDownloadVerified},
      {"explicit", "FTP://", "", "good.cab", "secret", launcher::kDownloadVerified},
      {"explicit", "", "", "good.cab", "secret", launcher::kDownloadVerified},
      {"implicit", "ftps://", "", "good.cab", "secret", launcher::kDownloadVerified},
      {"explicit", "ftp://", "/DLL", "good.cab", "secret", launcher::kDownloadVerified},
      {"explicit", "ftp://", "/nowhere", "good.cab", "secret", launcher::kDownloadFailed},
      {"explicit", "ftp://", "", "good#1%41.cab", "secret", launcher::kDownloadVerified},
      {"explicit", "ftp://", "", "corrupt.cab", "secret", launcher::kDownloadBadSignature},
      {"explicit", "ftp://", "", "missing.cab", "secret", launcher::kDownloadFailed},
      {"explicit", "ftp://", "", "largest.cab", "secret", launcher::kDownloadFailed},
      {"explicit", "ftp://", "", "over.cab", "secret", launcher::kDownloadFailed},
      {"explicit", "ftp://", "", "huge.cab", "secret", launcher::kDownloadFailed},
      {"explicit", "ftp://", "", "good.cab", "wrong", launcher::kDownloadFailed},
      {"plain", "ftp://", "", "good.cab", "secret", launcher::kDownloadFailed},
      {"explicit", "ftp://", "", "good.cab", "secret", launcher::kDownloadFailed, false},
      {"implicit", "ftps://", "", "good.cab", "secret", launcher::kDownloadFailed, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " " + c.scheme + c.folder + " " + c.name + " " + c.password +
                 (c.trusted ? "" : " untrusted"));
    const fs::path log = dir_ / "ftp.log";
    // Removed before the server starts, so every line read later belongs to this case.
    fs::remove(log);
    const int port = StartFtpServer(c.mode, log);
    ASSERT_NE(port, 0);
    launcher::DownloadSettings ftp = settings_;
    ftp.server = std::string(c.scheme) + "127.0.0.1:" + std::to_string(port) + c.folder;
    ftp.password = c.password;
    if (!c.trusted) ftp.caFile.clear();  // the test server's certificate is not the system's
    const std::string local = (dir_ / "local").string();
    uint32_t done = 0;
    EXPECT_EQ(launcher::DownloadPackage(ftp, std::string("/DLL/20.0/") + c.name, local, CountProgress, &done),
              c.outcome);
    EXPECT_EQ(fs::exists(local), c.outcome == launcher::kDownloadVerified) << "what does not pass is deleted";
    EXPECT_FALSE(fs::exists(local + ".sig"));
    if (c.outcome == launcher::kDownloadVerified) {
      EXPECT_EQ(fs::file_size(local), 150000u);
      EXPECT_EQ(done, 150000u);
    }
    const std::vector<std::string> lines = LogLines(log);
    EXPECT_FALSE(bHas(lines, "PASS clear")) << "the account never travels in the clear";
    // Stricter than the check above: not even the user name may be sent, so the encryption and the
    // certificate must be settled before the login.
    if (std::string(c.mode) == "plain" || !c.trusted) {
      EXPECT_TRUE(std::none_of(lines.begin(), lines.end(), [](const std::string& line) { return line.starts_with("USER"); }))
          << "the account goes only to a trusted server inside TLS";
    }
    if (*c.folder) {
      EXPECT_TRUE(bHas(lines, std::string("CWD ") + c.folder));
    }
    // Verified and badly signed packages were both transferred, so their commands must be in the
    // log. Failed cases can stop at any earlier step. Searching for RETR from the folder's line
    // onwards proves the order, and RETR carries the bare name.
    if (c.outcome != launcher::kDownloadFailed) {
      const auto folder = std::find(lines.begin(), lines.end(), "CWD /DLL/20.0");
      EXPECT_NE(folder, lines.end());
      EXPECT_TRUE(std::find(folder, lines.end(), std::string("RETR ") + c.name) != lines.end());
    }
    // 4 GB less one byte is the largest package the 32-bit counts hold.
    if (std::string(c.name) == "largest.cab") {
      EXPECT_TRUE(bHas(lines, "RETR largest.cab"));
    }
    // A size of 4294967296 would wrap to 0 in a 32-bit count, so a package that is too large has
    // to be refused by its size, before the transfer.
    if (std::string(c.name) == "over.cab" || std::string(c.name) == "huge.cab") {
      EXPECT_FALSE(bHas(lines, std::string("RETR ") + c.name)) << "refused before the get";
    }
    fs::remove(local);
  }
}

// The package and its signature are files: a remote folder in the place of
// either fails the download, and nothing of its tree is left.
TEST_F(FrameworkDownload, AFolderInThePlaceOfThePackageOrItsSignatureIsNotKept) {
  const fs::path site = dir_ / "site" / "DLL" / "20.0";
  // The nested folder makes the tree two levels deep, so deleting only the top-level files would
  // not be enough.
  fs::create_directories(site / "folder.cab" / "inner");
  std::ofstream(site / "folder.cab" / "inner" / "x.bin") << "x";
  // Gives the folder a plain file as its signature, so the package is the part that is wrong. The
  // second name is the reverse: a plain package with a folder as its signature.
  Publish("folder.cab.sig", false, false);
  Publish("unsignable.cab", false, false);
  fs::create_directories(site / "unsignable.cab.sig" / "inner");
  std::ofstream(site / "unsignable.cab.sig" / "inner" / "y.bin") << "y";
  const int port = StartFtpServer("explicit", dir_ / "ftp.log");
  ASSERT_NE(port, 0);
  launcher::DownloadSettings ftp = settings_;
  ftp.server = "ftp://127.0.0.1:" + std::to_string(port);
  for (const char* name : {"folder.cab", "unsignable.cab"}) {
    SCOPED_TRACE(name);
    // An output folder of its own lets one emptiness check catch leftovers under whatever name.
    const fs::path local = dir_ / "out" / "package";
    fs::create_directories(local.parent_path());
    EXPECT_EQ(launcher::DownloadPackage(ftp, std::string("/DLL/20.0/") + name, local.string(), nullptr, nullptr),
              launcher::kDownloadFailed);
    EXPECT_TRUE(fs::is_empty(local.parent_path())) << "nothing of the tree is left";
    const std::vector<std::string> lines = LogLines(dir_ / "ftp.log");
    // MLSD lists a folder, so its presence shows that the tree was really entered and the empty
    // output folder is the result of a cleanup.
    EXPECT_TRUE(bHas(lines, "MLSD")) << "the folder was fetched as a tree";
    // Otherwise the MLSD of the first name would satisfy the check for the second.
    fs::remove(dir_ / "ftp.log");
  }
}

// A framework missing beside the program is downloaded, verified, handed to
// the installer of the settings, and then loaded.
TEST_F(FrameworkDownload, AMissingFrameworkIsDownloadedInstalledAndLoaded) {
  // The name must be the one RemotePackagePath builds for version 200041k, or the launcher would
  // ask the server for a file that is not there.
  Publish("InstallFramework_200041k_ARM.cab", true, false);
  const fs::path installer = dir_ / "install.sh";
  // The script notes its first argument, the package path, and then puts the module beside the
  // program as an installation would. The && creates the second file only if the copy succeeded.
  std::ofstream(installer) << "#!/bin/sh\necho \"$1\" > " << (dir_ / "installed-from").string() << "\ncp "
                           << KP_TEST_MODULE_DIR << "/launcher-full/kp200vm.so " << (dir_ / "app").string()
                           << "/ && touch " << (dir_ / "app" / "kp200zip.so").string() << "\n";
  // The script needs the execute permission to be started as a program.
  fs::permissions(installer, fs::perms::owner_all);
  ASSERT_NO_FATAL_FAILURE(SetUpProgram({{u"USER", "account"},
                                        {u"PASSWORD", "secret"},
                                        {u"PUBLICKEY", settings_.publicKeyFile},
                                        {u"CAFILE", settings_.caFile},
                                        {u"INSTALLER", installer.string()}}));
  Answers answers;
  // Answering no first shows that the framework is really missing and that a refusal leaves the
  // launcher able to ask again.
  answers.answer = platform::kMessageBoxResultNo;
  const platform::MessageBoxHook previous = platform::InstallMessageBoxHook({Answer, &answers});
  const launcher::VmLoad refused = launcher::LoadVirtualMachine(location_, u"kp200vm.dll", u"");
  EXPECT_EQ(refused.outcome, launcher::kVmNotFound) << "answering no downloads nothing";
  answers.answer = platform::kMessageBoxResultYes;
  const launcher::VmLoad load = launcher::LoadVirtualMachine(location_, u"kp200vm.dll", u"");
  // Restored before the first ASSERT: a failing one returns at once, and the hook would keep
  // pointing at the local `answers`.
  platform::InstallMessageBoxHook(previous);
  // One question per load. The check is fatal because the lines below index both entries.
  ASSERT_EQ(answers.asked.size(), 2u);
  EXPECT_EQ(answers.ownerClasses[1], launcher::kDownloadWindowClass) << "the download window asks";
  EXPECT_EQ(answers.asked[0], u"Cette application a besoin de la version du framework Kelvara pour fonctionner.\r\n"
                              u"Il n'est pas install\u00e9 sur votre machine.\r\nVoulez-vous le t\u00e9l\u00e9charger "
                              u"depuis le site " + launcher::ReadDownloadSettings(u"\\app\\table").site + u" ?");
  ASSERT_EQ(load.outcome, launcher::kVmLoaded);
  ASSERT_NE(load.module, nullptr);
  EXPECT_EQ(location_.frameworkFolder, (dir_ / "app").string() + "/");
  // Reading with >> drops the newline that echo added.
  std::string from;
  std::ifstream(dir_ / "installed-from") >> from;
  EXPECT_EQ(from.substr(from.size() - 4), ".cab") << from;
  EXPECT_TRUE(fs::exists(from)) << "the installer is handed the verified package";
  platform::RegistryKey key = 0;
  ASSERT_EQ(platform::OpenRegistryKey(platform::kRegistryCurrentUser,
                                      u"SOFTWARE\\Morvane\\Kelvara Mobile\\20.0\\APPLI\\table", &key), 0u);
  // The size passed below is in bytes, 44 for 22 characters. "200041k" with its terminator takes
  // 16, and the zeroed buffer keeps the text terminated.
  char16_t offered[22] = {};
  uint32_t size = sizeof offered;
  EXPECT_EQ(platform::QueryRegistryValue(key, u"LAST_FRAMEWORK", nullptr, offered, &size), 0u);
  EXPECT_EQ(std::u16string(offered), u"200041k");
  platform::CloseRegistryKey(key);
  platform::FreeModule(load.module);
  platform::SetDeviceRoot("");
}

// Needs neither the fixture nor a server, since these functions only build text.
TEST(FrameworkDownloadNames, NamesTheRemotePackageAndAsksWithTheProgramsText) {
  // The program's own text replaces the whole question, so neither the flag nor the site shows in
  // it. With an empty text the flag chooses between the wording for a framework that is too old
  // and for one that is missing.
  EXPECT_EQ(launcher::DownloadQuestion(u"Own text", true, u"site"), u"Own text");
  const std::u16string tooOld = launcher::DownloadQuestion(u"", true, u"example.org");
  EXPECT_EQ(tooOld.rfind(u"Ce programme a \u00e9t\u00e9 cr\u00e9\u00e9 avec une version", 0), 0u);
  const std::u16string missing = launcher::DownloadQuestion(u"", false, u"example.org");
  const std::u16string end = u"depuis le site example.org ?";
  EXPECT_EQ(missing.substr(missing.size() - end.size()), end);
  // The two calls differ in both flags: the first path carries the version, the second lies in the
  // US folder and leaves the version out, although one was passed.
  EXPECT_EQ(launcher::RemotePackagePath(false, true, u"200051m"), "/DLL/20.0/InstallFramework_200051m_ARM.cab");
  EXPECT_EQ(launcher::RemotePackagePath(true, false, u"200051m"), "/DLL/20.0/US/InstallFramework_ARM.cab");
}

}  // namespace
