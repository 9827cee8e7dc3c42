#include "communication/ftp/FtpClient.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include "communication/ftp/FileTransfer.h"
#include "communication/ftp/FtpErrors.h"
#include "communication/ftp/RemoteListing.h"
#include "communication/ftp/ServerAddress.h"

namespace ftp {

namespace {

constexpr uint16_t kFtpPort = 21;
constexpr uint16_t kImplicitTlsPort = 990;
constexpr int32_t kDefaultTimeoutSeconds = 20;
constexpr char kAnonymous[] = "anonymous";
// What a remote folder fetched with its tree may hold: the bytes of one
// folder's listing, the files and folders of the whole tree, and the folder
// levels below the fetched one.
constexpr size_t kLongestListing = 4 * 1024 * 1024;
constexpr size_t kMostTreeEntries = 10000;
constexpr int kDeepestTree = 16;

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

// Keeps a listing's text, up to kLongestListing bytes.
size_t KeepListing(char* data, size_t size, size_t count, void* context) {
  auto& text = *static_cast<std::string*>(context);
  if (text.size() + size * count > kLongestListing) return 0;  // the listing ends, failed
  try {
    text.append(data, size * count);
  } catch (...) {
    return 0;  // out of memory: the listing ends
  }
  return size * count;
}

// Sends the listing `command` in the remote folder `folder` ("" the login
// folder) and keeps what comes back.
CURLcode RunListing(Connection& connection, const std::string& folder, const std::string& command,
                    std::string& text) {
  CURL* c = connection.curl.get();
  std::string url = UrlOf(connection, folder);
  if (!url.ends_with('/')) url += '/';
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_NOBODY, 0L);
  curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, command.c_str());
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, KeepListing);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &text);
  const CURLcode code = curl_easy_perform(c);
  curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, nullptr);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, nullptr);
  return code;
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
  std::string listing;
  const CURLcode code = RunListing(connection, slash == std::string::npos ? "" : path.substr(0, slash + 1),
                                   "NLST " + name + "*", listing);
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

// One get's request: the connection, the remote path and the caller's arguments.
struct Get {
  Connection& connection;
  std::string path;        // from the current folder (see Resolve)
  std::string_view name;   // as the caller gave it, for errors
  FtpProgress progress;
  FtpTransferMode mode;
  void* user;
  CXError* error;
};

// "folder/name"; `folder` alone for an empty name.
std::string Below(std::string_view folder, std::string_view name) {
  return name.empty() ? std::string(folder) : std::string(folder) + "/" + std::string(name);
}

// Fetches the remote path `path` into `localFile`, as the `counts` of a
// larger fetch; false with the error recorded, none for a stop.
bool bFetchFile(const Get& get, const std::string& path, const std::string& shownName, const std::string& localFile,
                const TransferCounts& counts, FileTransferEnd& end) {
  CURL* c = get.connection.curl.get();
  const std::string url = UrlOf(get.connection, path);
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_NOBODY, 0L);
  curl_easy_setopt(c, CURLOPT_TRANSFERTEXT, long(get.mode == kFtpTransferText));
  end = FetchIntoFile(c, localFile, get.progress, get.user, counts);
  if (end.bDone()) return true;
  RecordGetError(get.error, end, shownName, localFile, get.connection.lastResponse);
  return false;
}

bool bGetFile(const Get& get, const std::string& localFile) {
  FileTransferEnd end;
  return bFetchFile(get, get.path, std::string(get.name), localFile, {}, end);
}

// A remote folder's tree, listed whole before any byte of it moves.
struct RemoteTree {
  std::vector<std::string> folders;  // below the fetched folder, each after its parent ("sub", "sub/deep")
  std::vector<ListedEntry> files;    // named below the fetched folder ("a.bin", "sub/c.bin")
  uint64_t total = 0;                // the sum of the files' sizes
  size_t entries = 0;
};

enum class TreeListing { kNotAFolder, kListed, kFailed };

// Lists the folder `relative` (below the fetched one, "" for itself) at
// `depth` into `tree`, and the folders below it in turn.
TreeListing ListFolder(const Get& get, const std::string& relative, int depth, RemoteTree& tree) {
  std::string text;
  const CURLcode code = RunListing(get.connection, Below(get.path, relative), "MLSD", text);
  // A name that cannot be entered is fetched as a file.
  if (code == CURLE_REMOTE_ACCESS_DENIED && relative.empty()) return TreeListing::kNotAFolder;
  const std::string shown = Below(get.name, relative);
  if (code != CURLE_OK) {
    RecordFtpError(get.error, kErrorRead, {shown, {}, get.connection.lastResponse});
    return TreeListing::kFailed;
  }
  const ParsedListing listing = ParseMachineListing(text);
  if (listing.fault == ListingFault::kUnsafeName) {
    RecordFtpError(get.error, kErrorNotFound, {Below(shown, listing.faulty)});
    return TreeListing::kFailed;
  }
  tree.entries += listing.entries.size();
  const bool tooDeep = depth == kDeepestTree &&
                       std::any_of(listing.entries.begin(), listing.entries.end(), [](auto& e) { return e.folder; });
  if (listing.fault == ListingFault::kMalformed || tree.entries > kMostTreeEntries || tooDeep) {
    RecordFtpError(get.error, kErrorRead, {shown, {}, listing.faulty});
    return TreeListing::kFailed;
  }
  for (const ListedEntry& entry : listing.entries) {
    const std::string name = relative.empty() ? entry.name : relative + "/" + entry.name;
    if (!entry.folder) {
      tree.files.push_back({name, false, entry.size});
      // Counted at most one past the limit, so that no sum of sizes wraps round.
      tree.total += std::min(entry.size, kLargestFetch + 1);
      continue;
    }
    tree.folders.push_back(name);
    if (ListFolder(get, name, depth + 1, tree) == TreeListing::kFailed) return TreeListing::kFailed;
  }
  return TreeListing::kListed;
}

// What a tree's fetch wrote, undone when the fetch does not end whole.
struct LocalWrites {
  std::vector<std::filesystem::path> folders, files;  // in the order made
  void Undo() const {
    std::error_code error;
    for (auto file = files.rbegin(); file != files.rend(); ++file) std::filesystem::remove(*file, error);
    // Folders go only when empty: nothing but this fetch wrote into them.
    for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder) std::filesystem::remove(*folder, error);
  }
};

// Makes `folder` unless it is one already.
bool bMakeFolder(const std::filesystem::path& folder, LocalWrites& writes, CXError* error) {
  std::error_code failure;
  if (std::filesystem::create_directory(folder, failure)) {
    writes.folders.push_back(folder);
    return true;
  }
  if (std::filesystem::is_directory(folder, failure)) return true;
  RecordFtpError(error, kErrorLocalFile, {folder.string()});
  return false;
}

bool bFetchTree(const Get& get, const RemoteTree& tree, const std::filesystem::path& root, LocalWrites& writes) {
  if (!bMakeFolder(root, writes, get.error)) return false;
  for (const std::string& folder : tree.folders)
    if (!bMakeFolder(root / folder, writes, get.error)) return false;
  uint64_t done = 0;
  for (size_t i = 0; i < tree.files.size(); ++i) {
    const std::string& name = tree.files[i].name;
    const std::string localFile = (root / name).string();
    FileTransferEnd end;
    if (!bFetchFile(get, Below(get.path, name), Below(get.name, name), localFile, {done, int64_t(tree.total)}, end))
      return false;
    writes.files.emplace_back(localFile);
    done += end.bytes;
    if (end.stopAsked && i + 1 < tree.files.size()) return false;  // a stop after a file's last block
  }
  return true;
}

// Fetches a listed tree into the local folder `root`, made when missing;
// anything but a whole fetch removes what it wrote.
bool bGetTree(const Get& get, const RemoteTree& tree, const std::string& root) {
  if (tree.total > kLargestFetch) {
    RecordFtpError(get.error, kErrorTooLarge, {get.name});
    return false;
  }
  LocalWrites writes;
  if (bFetchTree(get, tree, root, writes)) return true;
  writes.Undo();
  return false;
}

}  // namespace

bool bIsPlainRemoteName(std::string_view name) {
  const std::string_view last = name.substr(name.rfind('/') + 1);
  return !last.empty() && last != ".." && name.find_first_of("*?") == name.npos;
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
  const Get get{*connection, Resolve(connection->folder, remoteName), remoteName, progress, mode, user, error};
  bool found = false;
  const CURLcode listed = FindRemoteName(get.connection, get.path, found);
  if (!found) {
    RecordFtpError(error, bNothingListed(listed) ? kErrorNotFound : kErrorRead,
                   {remoteName, {}, connection->lastResponse});
    return false;
  }
  RemoteTree tree;
  switch (ListFolder(get, "", 0, tree)) {
    case TreeListing::kNotAFolder:
      return bGetFile(get, LocalTarget(localPath, remoteName));
    case TreeListing::kListed:
      return bGetTree(get, tree, LocalTarget(localPath, remoteName));
    case TreeListing::kFailed:
      break;
  }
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
