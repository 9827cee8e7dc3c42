#include "communication/ftp/FtpClient.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include "communication/ftp/FtpErrors.h"
#include "communication/ftp/ServerAddress.h"

namespace ftp {

namespace {

constexpr uint16_t kFtpPort = 21;
constexpr uint16_t kImplicitTlsPort = 990;
constexpr int32_t kDefaultTimeoutSeconds = 20;
constexpr char kAnonymous[] = "anonymous";

struct Connection {
  Connection() : curl(curl_easy_init(), curl_easy_cleanup) {}
  std::mutex lock;  // one request at a time on a connection
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl;  // its cache keeps the logged-in session
  std::string base;          // "ftp://host:port" or "ftps://host:port"
  std::string folder;        // the current remote folder; "" is the login folder
  std::string lastResponse;  // the server's last response line
};

// The process's connections; a connection's number is its index.
struct ConnectionTable {
  std::mutex lock;
  std::vector<std::shared_ptr<Connection>> connections;
};

ConnectionTable& Table() {
  static ConnectionTable table;
  return table;
}

std::shared_ptr<Connection> Find(int32_t number) {
  ConnectionTable& table = Table();
  std::lock_guard lock(table.lock);
  if (number < 0 || size_t(number) >= table.connections.size()) return nullptr;
  return table.connections[size_t(number)];
}

// libcurl's process-wide start, made once before the first connection.
void StartOnce() {
  static std::once_flag started;
  std::call_once(started, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t KeepResponse(char* data, size_t size, size_t count, void* context) {
  std::string_view line(data, size * count);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  try {
    if (!line.empty()) static_cast<Connection*>(context)->lastResponse = line;
  } catch (...) {
    return 0;  // out of memory: the request ends
  }
  return size * count;
}

size_t Discard(char*, size_t size, size_t count, void*) { return size * count; }

// A remote path from the current folder: names starting with "/" are from the root.
std::string Resolve(const std::string& folder, std::string_view name) {
  if (name.starts_with('/') || folder.empty()) return std::string(name);
  return folder + (folder.ends_with('/') ? "" : "/") + std::string(name);
}

// The URL of a remote path; paths from the root name it ("%2F"), others are
// below the login folder.
std::string UrlOf(const Connection& connection, const std::string& path) {
  if (path.starts_with('/')) return connection.base + "/%2F" + EscapedUrlPath(path.substr(1));
  return connection.base + "/" + EscapedUrlPath(path);
}

// Reaches a folder (the login folder for "") without a transfer: logs in
// first when the connection is not open yet.
CURLcode Visit(Connection& connection, const std::string& folder) {
  CURL* c = connection.curl.get();
  std::string url = UrlOf(connection, folder);
  if (!url.ends_with('/')) url += '/';
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Discard);
  return curl_easy_perform(c);
}

// Every session runs inside TLS (see FtpClient.h).
void SetSessionOptions(Connection& connection, const ServerAddress& server, const std::string& user,
                       const std::string& password, bool passive, long timeoutSeconds,
                       const std::string& certificateFile) {
  CURL* c = connection.curl.get();
  const char* protocol = server.kind == TransferKind::kFtps ? "ftps" : "ftp";
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, protocol);
  curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
  curl_easy_setopt(c, CURLOPT_FTPSSLAUTH, long(CURLFTPAUTH_TLS));
  curl_easy_setopt(c, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_SINGLECWD));
  if (!passive) curl_easy_setopt(c, CURLOPT_FTPPORT, "-");
  curl_easy_setopt(c, CURLOPT_PROXY, "");  // direct access: no proxy of the environment
  SetTransferBasics(c, timeoutSeconds);
  // A password without a user name logs in as "anonymous" with that password.
  if (!user.empty() || !password.empty()) {
    curl_easy_setopt(c, CURLOPT_USERNAME, user.empty() ? kAnonymous : user.c_str());
    curl_easy_setopt(c, CURLOPT_PASSWORD, password.c_str());
  }
  if (!certificateFile.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, certificateFile.c_str());
  curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, KeepResponse);
  curl_easy_setopt(c, CURLOPT_HEADERDATA, &connection);
}

std::string HostWithPort(const ServerAddress& server, uint16_t port) {
  if (server.host.find(':') != std::string::npos) return server.host;
  if (port == 0) port = server.kind == TransferKind::kFtps ? kImplicitTlsPort : kFtpPort;
  return server.host + ":" + std::to_string(port);
}

bool bChangeFolder(Connection& connection, std::string_view folder, CXError* error) {
  const std::string path = Resolve(connection.folder, folder);
  if (Visit(connection, path) != CURLE_OK) {
    RecordFtpError(error, kErrorFolder, {folder, {}, connection.lastResponse});
    return false;
  }
  connection.folder = path;
  return true;
}

std::string LocalTarget(const std::string& localPath, std::string_view remoteName) {
  std::error_code error;
  if (!std::filesystem::is_directory(localPath, error)) return localPath;
  return (std::filesystem::path(localPath) / std::string(remoteName.substr(remoteName.rfind('/') + 1))).string();
}

size_t KeepListing(char* data, size_t size, size_t count, void* context) {
  try {
    static_cast<std::string*>(context)->append(data, size * count);
  } catch (...) {
    return 0;  // out of memory: the listing ends
  }
  return size * count;
}

// Whether a name listing holds `name`: one name a line, which some servers
// give with its folder.
bool bListsName(std::string_view listing, std::string_view name) {
  for (size_t start = 0; start < listing.size();) {
    const size_t end = std::min(listing.find('\n', start), listing.size());
    std::string_view line = listing.substr(start, end - start);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.substr(line.rfind('/') + 1) == name) return true;
    start = end + 1;
  }
  return false;
}

// Asks the remote folder of `path` for the names starting with its last
// name; answers whether that exact name is among them. A name holding a
// line break is not sent, since it would end the command.
CURLcode FindRemoteName(Connection& connection, const std::string& path, bool& found) {
  found = false;
  const size_t slash = path.rfind('/');
  const std::string name = path.substr(slash + 1);
  if (name.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) return CURLE_REMOTE_FILE_NOT_FOUND;
  CURL* c = connection.curl.get();
  std::string url = UrlOf(connection, slash == std::string::npos ? "" : path.substr(0, slash + 1));
  if (!url.ends_with('/')) url += '/';
  const std::string command = "NLST " + name + "*";
  std::string listing;
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_NOBODY, 0L);
  curl_easy_setopt(c, CURLOPT_DIRLISTONLY, 1L);
  curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, command.c_str());
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, KeepListing);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &listing);
  const CURLcode code = curl_easy_perform(c);
  curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, nullptr);
  curl_easy_setopt(c, CURLOPT_DIRLISTONLY, 0L);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, nullptr);
  found = code == CURLE_OK && bListsName(listing, name);
  return code;
}

// Whether a listing's end means that no such name is there: the server
// answered it, without the name or with a refusal.
bool bNothingListed(CURLcode code) {
  return code == CURLE_OK || code == CURLE_REMOTE_FILE_NOT_FOUND || code == CURLE_FTP_COULDNT_RETR_FILE;
}

// The error of a get that did not end whole; none for a stop the progress asked for.
void RecordGetError(CXError* error, const FileTransferEnd& end, std::string_view remoteName,
                    const std::string& localFile, const std::string& response) {
  if (!end.created) return RecordFtpError(error, kErrorLocalFile, {localFile});
  switch (end.code) {
    case CURLE_OK:
      return RecordFtpError(error, kErrorWrite, {localFile});  // the close failed
    case CURLE_ABORTED_BY_CALLBACK:
      return;
    case CURLE_WRITE_ERROR:
      return RecordFtpError(error, kErrorWrite, {localFile});
    case CURLE_FILESIZE_EXCEEDED:
      return RecordFtpError(error, kErrorTooLarge, {remoteName, {}, response});
    case CURLE_REMOTE_FILE_NOT_FOUND:
    case CURLE_REMOTE_ACCESS_DENIED:
      return RecordFtpError(error, kErrorNotFound, {remoteName, {}, response});
    default:
      return RecordFtpError(error, kErrorRead, {remoteName, {}, response});
  }
}

}  // namespace

bool bIsPlainRemoteName(std::string_view name) {
  const std::string_view last = name.substr(name.rfind('/') + 1);
  return !last.empty() && name.find_first_of("*?") == name.npos;
}

int32_t nFtpConnectByAddress(std::string_view address, const std::string& user, const std::string& password,
                             uint16_t port, bool passive, int32_t timeoutSeconds, CXError* error,
                             const std::string& certificateFile) {
  const ServerAddress server = ParseServerAddress(address);
  if (server.kind != TransferKind::kFtp && server.kind != TransferKind::kFtps) {
    RecordFtpError(error, kErrorNoProtocol, {address});
    return -1;
  }
  StartOnce();
  auto connection = std::make_shared<Connection>();
  if (!connection->curl) {
    RecordFtpError(error, kErrorConnect, {server.host});
    return -1;
  }
  connection->base = (server.kind == TransferKind::kFtps ? "ftps://" : "ftp://") + HostWithPort(server, port);
  SetSessionOptions(*connection, server, user, password, passive,
                    timeoutSeconds < 1 ? kDefaultTimeoutSeconds : timeoutSeconds, certificateFile);
  const CURLcode login = Visit(*connection, "");
  if (login != CURLE_OK) {
    RecordFtpError(error, login == CURLE_LOGIN_DENIED ? kErrorLoginRefused : kErrorConnect,
                   {server.host, user, connection->lastResponse});
    return -1;
  }
  // A connection whose first folder cannot be entered is closed again.
  if (!server.folder.empty() && !bChangeFolder(*connection, server.folder, error)) return -1;
  ConnectionTable& table = Table();
  std::lock_guard lock(table.lock);
  table.connections.push_back(std::move(connection));
  return int32_t(table.connections.size() - 1);
}

bool bFtpSetCurrentFolder(int32_t number, std::string_view folder, CXError* error) {
  const std::shared_ptr<Connection> connection = Find(number);
  if (!connection) {
    RecordFtpError(error, kErrorFolder, {folder});
    return false;
  }
  std::lock_guard lock(connection->lock);
  return bChangeFolder(*connection, folder, error);
}

bool bFtpGet(int32_t number, std::string_view remoteName, const std::string& localPath, FtpProgress progress,
             FtpTransferMode mode, void* user, CXError* error) {
  const std::shared_ptr<Connection> connection = Find(number);
  if (!connection) {
    RecordFtpError(error, kErrorConnect, {std::to_string(number)});
    return false;
  }
  if (!bIsPlainRemoteName(remoteName)) {
    RecordFtpError(error, kErrorNotFound, {remoteName});
    return false;
  }
  std::lock_guard lock(connection->lock);
  CURL* c = connection->curl.get();
  const std::string path = Resolve(connection->folder, remoteName);
  bool found = false;
  const CURLcode listed = FindRemoteName(*connection, path, found);
  if (!found) {
    RecordFtpError(error, bNothingListed(listed) ? kErrorNotFound : kErrorRead,
                   {remoteName, {}, connection->lastResponse});
    return false;
  }
  const std::string url = UrlOf(*connection, path);
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_NOBODY, 0L);
  curl_easy_setopt(c, CURLOPT_TRANSFERTEXT, long(mode == kFtpTransferText));
  const std::string localFile = LocalTarget(localPath, remoteName);
  const FileTransferEnd end = FetchIntoFile(c, localFile, progress, user);
  if (end.bDone()) return true;
  RecordGetError(error, end, remoteName, localFile, connection->lastResponse);
  return false;
}

void FtpDisconnectAll(CXError* error) {
  std::vector<std::shared_ptr<Connection>> closing;
  {
    ConnectionTable& table = Table();
    std::lock_guard lock(table.lock);
    closing.swap(table.connections);
  }
  // Each session ends (QUIT) when its last user lets it go.
}

}  // namespace ftp
