#pragma once
// The framework download: the package is fetched over HTTPS, or FTP inside
// TLS (the transfer
// account, the server and the trust settings come from the program settings
// and are never logged), then checked against its detached signature with
// the public key of the settings before anything hands it to the installer.
// Off unless the settings turn it on.
#include <cstdint>
#include <string>

#include "communication/ftp/FtpProgress.h"

namespace launcher {

// Section "FRAMEWORK" of the program settings file.
struct DownloadSettings {
  bool enabled = false;        // DOWNLOAD=1
  std::string server;          // SERVER: see communication/ftp/ServerAddress.h; http and sftp are refused
  std::string user, password;  // USER, PASSWORD: the transfer account
  std::string publicKeyFile;   // PUBLICKEY: host path of the PEM public key
  std::string caFile;          // CAFILE: host path of the trusted certificates, empty: the system's
  std::string installer;       // INSTALLER: host program that installs a package given as its argument
  std::u16string site;         // SITE: the web site named in the question, default the server
};
DownloadSettings ReadDownloadSettings(std::u16string_view programPath);

enum DownloadOutcome : uint32_t {
  kDownloadVerified = 0,
  kDownloadOff = 1,
  kDownloadRefusedServer = 2,  // a scheme the launcher does not speak
  kDownloadFailed = 3,         // the package or its signature could not be fetched
  kDownloadBadSignature = 4,   // the package does not match its signature (or no key)
};

// The question asked before a download: the resource text when the program
// has one, else the built-in text for an old or a missing framework followed
// by the site and " ?".
std::u16string DownloadQuestion(std::u16string_view resourceText, bool frameworkExists, std::u16string_view site);

// The text the download window keeps: the resource text when the program has
// one, else the built-in one.
std::u16string DownloadStatusText(std::u16string_view resourceText);

// The remote package: "<folder>/InstallFramework[_<version>]_ARM.cab".
std::string RemotePackagePath(bool english, bool withVersion, std::u16string_view version);

// Fetches `remotePath` and "<remotePath>.sig" into `localFile` and beside it,
// and checks the signature; anything that does not pass is deleted. A file
// name that is not plain (ftp::bIsPlainRemoteName) fails without a transfer.
// `progress` (may be null) follows the transfers. A remote folder in the
// place of the package or its signature fails the download.
DownloadOutcome DownloadPackage(const DownloadSettings& settings, const std::string& remotePath,
                                const std::string& localFile, ftp::FtpProgress progress, void* user);

// Whether the file's SHA-256 signature verifies with the PEM public key.
bool bVerifyPackageSignature(const std::string& packageFile, const std::string& signatureFile,
                             const std::string& publicKeyFile);

}  // namespace launcher
