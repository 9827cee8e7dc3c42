/*
 * Fetches a package and its separate signature over HTTPS or FTP, and answers kDownloadVerified
 * only when the signature matches the package under the configured public key. DownloadPackage
 * chooses the transport from the kind of server address; both transports run through bFetchSigned,
 * which treats the two files as a pair. The caller's progress function is passed down through both
 * transfers and can stop either. After the check the signature file is removed, and so is a
 * package that failed it.
 */
#include "launcher/framework/FrameworkDownload.h"

#include <curl/curl.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string_view>
#include <vector>

#include "common/errors/CXError.h"
#include "common/text/Utf8.h"
#include "communication/ftp/FileTransfer.h"
#include "communication/ftp/FtpClient.h"
#include "communication/ftp/ServerAddress.h"
#include "launcher/resources/ProgramFile.h"

namespace launcher {

namespace {

// Appended to the remote path and the local one alike, so the signature lies beside the package on
// both sides.
constexpr char kSignatureSuffix[] = ".sig";
constexpr size_t kDigestBlockSize = 64 * 1024;
constexpr long kTimeoutSeconds = 5;
constexpr char kRemoteFolder[] = "/DLL/20.0";
constexpr char kEnglishFolder[] = "/US";
constexpr char16_t kQuestionTooOld[] =
    u"Ce programme a \u00e9t\u00e9 cr\u00e9\u00e9 avec une version du framework Kelvara plus r\u00e9cente que celle "
    u"qui se trouve sur cette machine.\r\nVoulez-vous t\u00e9l\u00e9charger la derni\u00e8re version du framework "
    u"depuis le site ";
constexpr char16_t kQuestionMissing[] =
    u"Cette application a besoin de la version du framework Kelvara pour fonctionner.\r\nIl n'est pas install\u00e9 "
    u"sur votre machine.\r\nVoulez-vous le t\u00e9l\u00e9charger depuis le site ";
constexpr char16_t kStatusText[] =
    u"Recherche et installation du framework Kelvara.\r\nRemarque : Vous devez avoir un acc\u00e8s Internet pour le "
    u"t\u00e9l\u00e9chargement.\r\nAucune information ne sera transmise pendant l'op\u00e9ration de "
    u"t\u00e9l\u00e9chargement.\r\n";

// Settings are read as UTF-16, while the transfer and file calls here take byte strings.
std::string Setting(std::u16string_view programPath, const char16_t* key) {
  return Utf16ToUtf8(ReadFrameworkSetting(programPath, key));
}

// One HTTPS get into a new local file; a failed transfer leaves no file.
bool bFetchOverHttps(const DownloadSettings& settings, const ftp::ServerAddress& server,
                     const std::string& remotePath, const std::string& localFile, ftp::FtpProgress progress,
                     void* user) {
  // The owner releases the handle on every return. libcurl copies the option strings, so they need
  // not outlive the calls that set them.
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) return false;
  CURL* c = curl.get();
  const std::string url = "https://" + server.host + server.folder + ftp::EscapedUrlPath(remotePath);
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  // Both limits are needed: the first covers the address itself, the second keeps a redirect from
  // leading the transfer to another protocol.
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  ftp::SetTransferBasics(c, kTimeoutSeconds);
  // Without this an HTTP answer of 400 or above would count as a success, and its error page would
  // be stored as the package.
  curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
  if (!settings.user.empty()) {
    curl_easy_setopt(c, CURLOPT_USERNAME, settings.user.c_str());
    curl_easy_setopt(c, CURLOPT_PASSWORD, settings.password.c_str());
  }
  // A given file replaces the library's default authorities; an empty setting leaves them in
  // force.
  if (!settings.caFile.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, settings.caFile.c_str());
  return ftp::FetchIntoFile(c, localFile, progress, user).bDone();
}

// Reads the whole file into memory, so it is used just for the signature, whose size is checked
// beforehand.
std::vector<unsigned char> FileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::vector<unsigned char>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Feeds a file to the check in blocks: a package may be larger than this
// process can hold.
bool bDigestFile(EVP_MD_CTX* context, const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::vector<char> block(kDigestBlockSize);
  // The last, shorter block makes read() fail but still leaves a count, hence the second test. A
  // file of 150,000 bytes goes in as 65536, 65536 and 18928, and the next read, with a count of 0,
  // ends the loop.
  while (file.read(block.data(), std::streamsize(block.size())) || file.gcount() > 0)
    if (EVP_DigestVerifyUpdate(context, block.data(), size_t(file.gcount())) != 1) return false;
  // Reaching the end is the normal way out; only a real read error makes the digest incomplete.
  return !file.bad();
}

}  // namespace

DownloadSettings ReadDownloadSettings(std::u16string_view programPath) {
  DownloadSettings s;
  s.enabled = bDownloadEnabledSetting(programPath);
  s.server = Setting(programPath, u"SERVER");
  s.user = Setting(programPath, u"USER");
  s.password = Setting(programPath, u"PASSWORD");
  s.publicKeyFile = Setting(programPath, u"PUBLICKEY");
  s.caFile = Setting(programPath, u"CAFILE");
  s.installer = Setting(programPath, u"INSTALLER");
  s.site = Utf8ToUtf16(Setting(programPath, u"SITE"));
  // The built-in questions name the site, so the server stands in when none is set.
  if (s.site.empty()) s.site = Utf8ToUtf16(s.server);
  return s;
}

// The built-in texts break off after "depuis le site ", which is why the site and the question
// mark are added. A resource text is used exactly as given, without the site.
std::u16string DownloadQuestion(std::u16string_view resourceText, bool frameworkExists, std::u16string_view site) {
  if (!resourceText.empty()) return std::u16string(resourceText);
  return std::u16string(frameworkExists ? kQuestionTooOld : kQuestionMissing) + std::u16string(site) + u" ?";
}

std::u16string DownloadStatusText(std::u16string_view resourceText) {
  return resourceText.empty() ? std::u16string(kStatusText) : std::u16string(resourceText);
}

// With english and withVersion set and version "1.2" the result is
// "/DLL/20.0/US/InstallFramework_1.2_ARM.cab"; with neither it is
// "/DLL/20.0/InstallFramework_ARM.cab".
std::string RemotePackagePath(bool english, bool withVersion, std::u16string_view version) {
  std::string path = std::string(kRemoteFolder) + (english ? kEnglishFolder : "") + "/InstallFramework";
  if (withVersion) path += "_" + Utf16ToUtf8(version);
  return path + "_ARM.cab";
}

// The key is read as a PEM public key. A missing or unreadable file, a damaged key and a wrong
// signature all answer false alike, so the caller cannot tell them apart.
bool bVerifyPackageSignature(const std::string& packageFile, const std::string& signatureFile,
                             const std::string& publicKeyFile) {
  FILE* keyFile = std::fopen(publicKeyFile.c_str(), "rb");
  if (!keyFile) return false;
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(PEM_read_PUBKEY(keyFile, nullptr, nullptr, nullptr),
                                                          EVP_PKEY_free);
  std::fclose(keyFile);
  if (!key) return false;
  std::error_code error;
  const uintmax_t signatureSize = std::filesystem::file_size(signatureFile, error);
  // The key's size is the longest signature it can produce, 256 bytes for a 2048-bit RSA key. A
  // longer file cannot be valid and is refused before it is read into memory.
  if (error || signatureSize == 0 || signatureSize > uintmax_t(EVP_PKEY_get_size(key.get()))) return false;
  const std::vector<unsigned char> signature = FileBytes(signatureFile);
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  // The steps must run in this order, and each must answer exactly 1: the final call gives 0 for a
  // mismatch and may give a negative value for other errors, which a plain truth test would take
  // for success. The digest is fixed to SHA-256, so a key type that accepts no separate digest,
  // such as Ed25519, fails at the first step.
  return context && EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha256(), nullptr, key.get()) == 1 &&
         bDigestFile(context.get(), packageFile) &&
         EVP_DigestVerifyFinal(context.get(), signature.data(), signature.size()) == 1;
}

namespace {

// Lives on bFetchSigned's stack for the length of the signature's transfer; the callback must not
// keep it.
struct HeldProgress {
  ftp::FtpProgress progress;
  void* user;
  uint32_t size;
};

// The signature's own counts are dropped, as they would throw the bar back. The package's size is
// reported as both done and total, which reads as 100%. `progress` is not null here, because
// bFetchSigned passes this function only when the caller gave one.
int32_t ReportHeldProgress(uint32_t, uint32_t, void* argument) {
  const auto& held = *static_cast<const HeldProgress*>(argument);
  return held.progress(held.size, held.size, held.user);
}

// Fetches the package, then its signature beside it, with `fetch` (remote
// path, local file, progress, user value -> success); neither is left when
// one fails. The signature's transfer still answers the caller's stop, with
// the package's own counts so the progress it shows stays where it was.
template <typename Fetch>
bool bFetchSigned(Fetch fetch, const std::string& remotePath, const std::string& localFile,
                  ftp::FtpProgress progress, void* user) {
  if (!fetch(remotePath, localFile, progress, user)) return false;
  std::error_code sizeError;
  const auto packageSize = uint32_t(std::filesystem::file_size(localFile, sizeError));
  // If the size cannot be read, 0 is reported, which the window takes as a total not yet known.
  HeldProgress held{progress, user, sizeError ? 0u : packageSize};
  if (fetch(remotePath + kSignatureSuffix, localFile + kSignatureSuffix, progress ? ReportHeldProgress : nullptr,
            &held))
    return true;
  std::error_code error;
  std::filesystem::remove(localFile, error);
  return false;
}

// One file of the download: a remote folder fetched in its place (with its
// tree) is removed again, unless the local path was a folder already.
bool bGetFileOverFtp(int32_t connection, const std::string& remoteName, const std::string& local,
                     ftp::FtpProgress progress, void* user, CXError& error) {
  std::error_code failure;
  // Must be asked before the transfer: afterwards a folder the transfer made looks the same as one
  // that was there already.
  const bool existed = std::filesystem::exists(local, failure);
  if (!ftp::bFtpGet(connection, remoteName, local, progress, ftp::kFtpTransferBinary, user, &error)) return false;
  // A transfer can succeed and still leave a folder, when the remote name is one; only a regular
  // file counts as fetched.
  if (std::filesystem::is_regular_file(local, failure)) return true;
  if (!existed) std::filesystem::remove_all(local, failure);
  return false;
}

// The FTP session: connect by address, enter the package's folder, get the
// package and its signature, disconnect.
bool bFetchOverFtp(const DownloadSettings& settings, const std::string& remotePath, const std::string& localFile,
                   ftp::FtpProgress progress, void* user) {
  CXError error;
  // Port 0: the default of the address's kind (990 for implicit TLS, else 21).
  const int32_t connection = ftp::nFtpConnectByAddress(settings.server, settings.user, settings.password, 0,
                                                       true, kTimeoutSeconds, &error, settings.caFile);
  if (connection < 0) return false;
  // "/DLL/20.0/InstallFramework_ARM.cab" gives the folder "/DLL/20.0"; the file is then asked for
  // by its name alone.
  const size_t slash = remotePath.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : remotePath.substr(0, slash);
  bool fetched = folder.empty() || ftp::bFtpSetCurrentFolder(connection, folder, &error);
  if (fetched) {
    auto get = [&](const std::string& remote, const std::string& local, ftp::FtpProgress report, void* value) {
      // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole string is the
      // name.
      return bGetFileOverFtp(connection, remote.substr(remote.rfind('/') + 1), local, report, value, error);
    };
    fetched = bFetchSigned(get, remotePath, localFile, progress, user);
  }
  // Reached after a failed folder change or transfer too, so an opened session does not stay
  // behind.
  ftp::FtpDisconnectAll(&error);
  return fetched;
}

}  // namespace

// The checks run from the cheapest on, and nothing is sent until the switch, the server's kind and
// the remote name have all passed. Each refusal has its own result, but every transfer error comes
// back as kDownloadFailed.
DownloadOutcome DownloadPackage(const DownloadSettings& settings, const std::string& remotePath,
                                const std::string& localFile, ftp::FtpProgress progress, void* user) {
  if (!settings.enabled) return kDownloadOff;
  const ftp::ServerAddress server = ftp::ParseServerAddress(settings.server);
  // Only HTTPS has its own branch below; any kind not turned away here is handled as FTP.
  if (server.kind == ftp::TransferKind::kRefused || server.kind == ftp::TransferKind::kSftp)
    return kDownloadRefusedServer;
  if (!ftp::bIsPlainRemoteName(remotePath)) return kDownloadFailed;
  const bool fetched =
      server.kind == ftp::TransferKind::kHttps
          ? bFetchSigned(
                [&](const std::string& remote, const std::string& local, ftp::FtpProgress report, void* value) {
                  return bFetchOverHttps(settings, server, remote, local, report, value);
                },
                remotePath, localFile, progress, user)
          : bFetchOverFtp(settings, remotePath, localFile, progress, user);
  if (!fetched) return kDownloadFailed;
  const std::string signatureFile = localFile + kSignatureSuffix;
  // Checks the local copies, after both transfers have ended, so the bytes verified are those on
  // disk.
  const bool verified = bVerifyPackageSignature(localFile, signatureFile, settings.publicKeyFile);
  std::error_code error;
  std::filesystem::remove(signatureFile, error);
  if (verified) return kDownloadVerified;
  // Removed before the result goes back, so that a package with a bad signature is not left at the
  // path the caller knows.
  std::filesystem::remove(localFile, error);
  return kDownloadBadSignature;
}

}  // namespace launcher
