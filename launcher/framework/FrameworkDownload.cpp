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
#include <new>
#include <string_view>
#include <vector>

#include "common/text/Utf8.h"
#include "launcher/framework/ServerAddress.h"
#include "launcher/resources/ProgramFile.h"

namespace launcher {

namespace {

constexpr char kFtpPort[] = ":21";
// The progress counts are 32-bit: larger packages are refused.
constexpr curl_off_t kLargestPackage = curl_off_t(UINT32_MAX);
constexpr char kSignatureSuffix[] = ".sig";
constexpr size_t kDigestBlockSize = 64 * 1024;
constexpr long kTimeoutSeconds = 5;
constexpr char kClientName[] = "Kelvara 20.0";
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

std::string Setting(std::u16string_view programPath, const char16_t* key) {
  return Utf16ToUtf8(ReadFrameworkSetting(programPath, key));
}

struct Transfer {
  FILE* file = nullptr;
  DownloadProgress progress = nullptr;
  void* user = nullptr;
};

size_t WriteBlock(char* data, size_t size, size_t count, void* context) {
  auto* transfer = static_cast<Transfer*>(context);
  return std::fwrite(data, size, count, transfer->file) * size;
}

int Progress(void* context, curl_off_t total, curl_off_t done, curl_off_t, curl_off_t) {
  auto* transfer = static_cast<Transfer*>(context);
  const bool goOn = !transfer->progress || transfer->progress(uint32_t(done), uint32_t(total), transfer->user) != 0;
  return goOn ? 0 : 1;
}

// Where one remote file lies, and the one protocol libcurl may speak for it.
struct RemoteFile {
  std::string url;
  const char* protocol;
};

// A remote path as URL text: each folder and file name escaped, so that a
// name holding "#", "%" or a blank names that file.
std::string UrlPath(std::string_view remotePath) {
  std::string url;
  for (size_t start = 0;;) {
    const size_t slash = remotePath.find('/', start);
    const std::string_view name = remotePath.substr(start, slash - start);
    if (!name.empty()) {  // libcurl reads a length of 0 as "up to the zero"
      char* escaped = curl_easy_escape(nullptr, name.data(), int(name.size()));
      if (!escaped) throw std::bad_alloc();  // its only failure
      url += escaped;
      curl_free(escaped);
    }
    if (slash == std::string_view::npos) return url;
    url += '/';
    start = slash + 1;
  }
}

// FTP addresses name the folders from the root ("%2F"), so that the
// package's folder does not depend on the account's home folder.
RemoteFile RemoteFileOf(const ServerAddress& server, const std::string& remotePath) {
  if (server.kind == TransferKind::kHttps)
    return {"https://" + server.host + server.folder + UrlPath(remotePath), "https"};
  const std::string host = server.host.find(':') == std::string::npos ? server.host + kFtpPort : server.host;
  const std::string path = "/%2F" + UrlPath(remotePath.substr(remotePath.find_first_not_of('/')));
  return server.kind == TransferKind::kFtps ? RemoteFile{"ftps://" + host + path, "ftps"}
                                            : RemoteFile{"ftp://" + host + path, "ftp"};
}

// Every FTP session runs inside TLS: the account is never sent in the clear,
// and a server that does not offer TLS is not used. The address's folder is
// entered first, then the package's own.
void SetFtpOptions(CURL* c, const ServerAddress& server, curl_slist** commands) {
  curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
  curl_easy_setopt(c, CURLOPT_FTPSSLAUTH, long(CURLFTPAUTH_TLS));
  curl_easy_setopt(c, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_SINGLECWD));
  if (server.folder.empty()) return;
  *commands = curl_slist_append(nullptr, ("CWD " + server.folder).c_str());
  curl_easy_setopt(c, CURLOPT_QUOTE, *commands);
}

// One get into a new local file; a failed transfer leaves no file.
bool bFetch(const DownloadSettings& settings, const ServerAddress& server, const std::string& remotePath,
            const std::string& localFile, DownloadProgress progress, void* user) {
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) return false;
  Transfer transfer{std::fopen(localFile.c_str(), "wb"), progress, user};
  if (!transfer.file) return false;
  const RemoteFile remote = RemoteFileOf(server, remotePath);
  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_URL, remote.url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, remote.protocol);
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, remote.protocol);
  curl_slist* commands = nullptr;
  if (server.kind != TransferKind::kHttps) SetFtpOptions(c, server, &commands);
  curl_easy_setopt(c, CURLOPT_USERAGENT, kClientName);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, kTimeoutSeconds);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, kTimeoutSeconds);
  curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, kLargestPackage);
  if (!settings.user.empty()) {
    curl_easy_setopt(c, CURLOPT_USERNAME, settings.user.c_str());
    curl_easy_setopt(c, CURLOPT_PASSWORD, settings.password.c_str());
  }
  if (!settings.caFile.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, settings.caFile.c_str());
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, WriteBlock);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, Progress);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  const bool fetched = curl_easy_perform(c) == CURLE_OK;
  curl_slist_free_all(commands);
  const bool closed = std::fclose(transfer.file) == 0;
  if (fetched && closed) return true;
  std::error_code error;
  std::filesystem::remove(localFile, error);
  return false;
}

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
  while (file.read(block.data(), std::streamsize(block.size())) || file.gcount() > 0)
    if (EVP_DigestVerifyUpdate(context, block.data(), size_t(file.gcount())) != 1) return false;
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
  if (s.site.empty()) s.site = Utf8ToUtf16(s.server);
  return s;
}

std::u16string DownloadQuestion(std::u16string_view resourceText, bool frameworkExists, std::u16string_view site) {
  if (!resourceText.empty()) return std::u16string(resourceText);
  return std::u16string(frameworkExists ? kQuestionTooOld : kQuestionMissing) + std::u16string(site) + u" ?";
}

std::u16string DownloadStatusText(std::u16string_view resourceText) {
  return resourceText.empty() ? std::u16string(kStatusText) : std::u16string(resourceText);
}

std::string RemotePackagePath(bool english, bool withVersion, std::u16string_view version) {
  std::string path = std::string(kRemoteFolder) + (english ? kEnglishFolder : "") + "/InstallFramework";
  if (withVersion) path += "_" + Utf16ToUtf8(version);
  return path + "_ARM.cab";
}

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
  if (error || signatureSize == 0 || signatureSize > uintmax_t(EVP_PKEY_get_size(key.get()))) return false;
  const std::vector<unsigned char> signature = FileBytes(signatureFile);
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  return context && EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha256(), nullptr, key.get()) == 1 &&
         bDigestFile(context.get(), packageFile) &&
         EVP_DigestVerifyFinal(context.get(), signature.data(), signature.size()) == 1;
}

namespace {

// A remote file is named exactly: no wildcard, never empty.
bool bIsPlainFileName(std::string_view name) { return !name.empty() && name.find_first_of("*?") == name.npos; }

struct HeldProgress {
  DownloadProgress progress;
  void* user;
  uint32_t size;
};

int32_t ReportHeldProgress(uint32_t, uint32_t, void* argument) {
  const auto& held = *static_cast<const HeldProgress*>(argument);
  return held.progress(held.size, held.size, held.user);
}

}  // namespace

DownloadOutcome DownloadPackage(const DownloadSettings& settings, const std::string& remotePath,
                                const std::string& localFile, DownloadProgress progress, void* user) {
  if (!settings.enabled) return kDownloadOff;
  const ServerAddress server = ParseServerAddress(settings.server);
  if (server.kind == TransferKind::kRefused || server.kind == TransferKind::kSftp) return kDownloadRefusedServer;
  if (!bIsPlainFileName(remotePath.substr(remotePath.rfind('/') + 1))) return kDownloadFailed;
  const std::string signatureFile = localFile + kSignatureSuffix;
  if (!bFetch(settings, server, remotePath, localFile, progress, user)) return kDownloadFailed;
  std::error_code error;
  // The signature's transfer still answers the caller's stop, with the
  // package's own counts so the progress it shows stays where it was.
  std::error_code sizeError;
  const auto packageSize = uint32_t(std::filesystem::file_size(localFile, sizeError));
  HeldProgress held{progress, user, sizeError ? 0u : packageSize};
  if (!bFetch(settings, server, remotePath + kSignatureSuffix, signatureFile, progress ? ReportHeldProgress : nullptr,
              &held)) {
    std::filesystem::remove(localFile, error);
    return kDownloadFailed;
  }
  const bool verified = bVerifyPackageSignature(localFile, signatureFile, settings.publicKeyFile);
  std::filesystem::remove(signatureFile, error);
  if (verified) return kDownloadVerified;
  std::filesystem::remove(localFile, error);
  return kDownloadBadSignature;
}

}  // namespace launcher
