/*
 * Keeps the registry in four hive files, one for each root key, in a folder of the device. An open
 * handle holds only a hive and a path of names, so each read or change looks its key up again in a
 * cached tree, which Refresh reloads once the file has changed. Reads go through ReadKey, while
 * changes go through Modify, which edits a copy and has WriteHive put it in place. gMutex comes
 * first and the lock file second, inside Modify. Results are returned as error codes; the last
 * error is not set here.
 */
#include "platform/Registry.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/DevicePaths.h"
#include "platform/FileSystemCalls.h"
#include "platform/HandleTable.h"
#include "platform/LastError.h"
#include "platform/RegistryHive.h"

namespace platform {

namespace {

// An open key: its hive and the names leading to it.
struct OpenKey {
  // Names are kept and not a node pointer, because a reload or a write replaces the whole tree and
  // would leave such a pointer dangling.
  RegistryKey hive = 0;
  std::vector<std::u16string> path;
};

// Tells whether a hive file changed since it was read: every write renames a
// new file into place.
struct FileIdentity {
  uint64_t inode = 0;
  int64_t modified = 0;
  uint64_t size = 0;
  bool operator==(const FileIdentity&) const = default;
};

FileIdentity IdentityOf(const struct statx& info) {
  // Seconds and nanoseconds are joined in one number: 2 s and 5 ns become 2000000005. Two writes
  // within the same second can thus still be told apart.
  return {info.stx_ino, info.stx_mtime.tv_sec * 1000000000ll + info.stx_mtime.tv_nsec, info.stx_size};
}

// The last tree read from or written to one hive file. `identity` belongs to the file the tree
// came from, and `loaded` set to false forces the next Refresh to read again.
struct HiveCache {
  std::string file;
  FileIdentity identity;
  bool loaded = false;
  bool corrupt = false;
  RegistryKeyNode root;
};

HandleTable<OpenKey> gKeys;
// Guards the caches and orders this process's writers; the lock file orders
// writers of different processes.
std::mutex gMutex;
// Indexed by the distance from kRegistryClassesRoot, so the four root values must be consecutive
// and in the order of the names in HiveFile. Callers hold gMutex.
HiveCache gHives[4];

const FileSystemCalls& Calls() { return CurrentFileSystemCalls(); }

bool IsHive(RegistryKey key) { return key >= kRegistryClassesRoot && key <= kRegistryUsers; }

std::string RegistryFolder() { return DeviceRoot() + "/" + kRegistryFolderName; }

std::string HiveFile(RegistryKey hive) {
  static const char* const kNames[] = {"ClassesRoot", "CurrentUser", "LocalMachine", "Users"};
  return RegistryFolder() + "/" + kNames[hive - kRegistryClassesRoot] + ".hive";
}

uint32_t ErrnoError() { return ErrorFromErrno(errno); }

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* bytes) {
  int fd = Calls().open(path.c_str(), O_RDONLY, 0);
  if (fd < 0) return false;
  struct statx info;
  // The size is taken from the open descriptor and not the path, so it fits the file being read
  // even if another one is renamed into place meanwhile.
  bool ok = Calls().stat(fd, "", AT_EMPTY_PATH, &info) == 0;
  if (ok) bytes->resize(info.stx_size);
  size_t done = 0;
  while (ok && done < bytes->size()) {
    ssize_t count = Calls().pread(fd, bytes->data() + done, bytes->size() - done, static_cast<off_t>(done));
    if (count < 0 && errno == EINTR) continue;
    // An end of file before the expected size is a failure, so a shortened read is not handed to
    // the parser.
    ok = count > 0;
    if (ok) done += static_cast<size_t>(count);
  }
  Calls().close(fd);
  return ok;
}

// Brings the cache of a hive up to date with its file; a missing file is an
// empty hive, and so is a corrupt one (kept aside at the next write).
uint32_t Refresh(RegistryKey hive, HiveCache** result) {
  HiveCache& cache = gHives[hive - kRegistryClassesRoot];
  std::string file = HiveFile(hive);
  struct statx info;
  bool present = Calls().stat(AT_FDCWD, file.c_str(), 0, &info) == 0;
  // Only a file that does not exist makes an empty hive; other failures are reported, so an
  // unreadable hive is not mistaken for an empty one and overwritten.
  if (!present && errno != ENOENT) return ErrnoError();
  FileIdentity identity = present ? IdentityOf(info) : FileIdentity();
  // The path is compared too, since it is built from DeviceRoot at each call and the cache must
  // not serve one folder's tree for another.
  if (!cache.loaded || cache.file != file || !(cache.identity == identity)) {
    std::vector<uint8_t> bytes;
    // The file may vanish between the stat and the open; starting over then sees it as missing or
    // finds its successor.
    if (present && !ReadWholeFile(file, &bytes)) return errno == ENOENT ? Refresh(hive, result) : ErrnoError();
    cache.root = RegistryKeyNode();
    cache.corrupt = present && !ParseRegistryHive(bytes.data(), bytes.size(), &cache.root);
    // The parser may have filled part of the tree before it failed, so the rest is thrown away.
    if (cache.corrupt) cache.root = RegistryKeyNode();
    cache.file = file;
    // This identity was taken before the read. If a new file came into place in between, it
    // differs at the next call and the hive is simply read again.
    cache.identity = identity;
    cache.loaded = true;
  }
  *result = &cache;
  return kErrorSuccess;
}

uint32_t SyncPath(const std::string& path, int flags) {
  int fd = Calls().open(path.c_str(), flags, 0);
  if (fd < 0) return ErrnoError();
  int synced = Calls().fsync(fd);
  // close may overwrite errno, which still has to tell why fsync failed.
  int savedErrno = errno;
  Calls().close(fd);
  errno = savedErrno;
  return synced == 0 ? kErrorSuccess : (errno == EIO ? kErrorWriteFault : ErrnoError());
}

// Writes the hive to a temporary file, syncs it and renames it over the hive
// file, so readers see the old or the new hive, never a mix.
uint32_t WriteHive(HiveCache& cache, const RegistryKeyNode& root) {
  std::string folder = RegistryFolder();
  // Keeps the unreadable file under another name before the new hive takes its place.
  if (cache.corrupt) Calls().rename(cache.file.c_str(), (cache.file + ".corrupt").c_str(), 0);
  // The temporary file is in the same folder, since a rename replaces a file in one step only
  // within a file system. Its name is fixed, so the lock taken in Modify must keep other writers
  // out.
  std::string temporary = cache.file + ".new";
  std::vector<uint8_t> bytes = SerializeRegistryHive(root);
  int fd = Calls().open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) return ErrnoError();
  uint32_t error = kErrorSuccess;
  size_t done = 0;
  while (error == kErrorSuccess && done < bytes.size()) {
    ssize_t count = Calls().pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) error = count == 0 ? kErrorDiskFull : ErrnoError();
    else done += static_cast<size_t>(count);
  }
  // The data must be on disk before the rename; otherwise a crash could leave the hive's name on a
  // file with missing contents.
  if (error == kErrorSuccess && Calls().fsync(fd) != 0) error = errno == EIO ? kErrorWriteFault : ErrnoError();
  Calls().close(fd);
  if (error == kErrorSuccess && Calls().rename(temporary.c_str(), cache.file.c_str(), 0) != 0) error = ErrnoError();
  if (error != kErrorSuccess) {
    Calls().unlink(temporary.c_str());
    cache.loaded = false;
    return error;
  }
  // The cache is trusted again only once the new file's identity is known. If the stat fails, the
  // next Refresh reads the file back.
  cache.loaded = false;
  struct statx info;
  if (Calls().stat(AT_FDCWD, cache.file.c_str(), 0, &info) == 0) {
    cache.root = root;
    cache.corrupt = false;
    cache.identity = IdentityOf(info);
    cache.loaded = true;
  }
  // Syncing the folder makes the rename itself last through a crash.
  return SyncPath(folder, O_RDONLY | O_DIRECTORY);
}

// Runs `change` on a copy of the hive under both locks and stores the result
// when it answers success.
uint32_t Modify(RegistryKey hive, const std::function<uint32_t(RegistryKeyNode&)>& change) {
  std::string folder = RegistryFolder();
  if (Calls().mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return ErrnoError();
  int lockFd = Calls().open((folder + "/.lock").c_str(), O_RDWR | O_CREAT, 0600);
  if (lockFd < 0) return ErrnoError();
  uint32_t error = kErrorSuccess;
  while (Calls().flock(lockFd, LOCK_EX) != 0) {
    if (errno != EINTR) {
      error = ErrnoError();
      break;
    }
  }
  HiveCache* cache = nullptr;
  // The refresh must follow the lock: another process may have written since the cache was filled,
  // and a change based on the old tree would undo its work.
  if (error == kErrorSuccess) error = Refresh(hive, &cache);
  if (error == kErrorSuccess) {
    RegistryKeyNode root = cache->root;
    error = change(root);
    if (error == kErrorSuccess) error = WriteHive(*cache, root);
  }
  Calls().close(lockFd);  // releases the lock
  return error;
}

// An empty path gives the root itself. The pointer holds only until the tree is changed or
// reloaded.
RegistryKeyNode* FindKey(RegistryKeyNode& root, const std::vector<std::u16string>& path) {
  RegistryKeyNode* node = &root;
  for (const std::u16string& name : path) {
    if (!(node = node->FindSubKey(name))) return nullptr;
  }
  return node;
}

// The hive and full path of `parent` followed by `subKey`.
uint32_t KeyPath(RegistryKey parent, std::u16string_view subKey, OpenKey* result) {
  // A root key needs no entry in gKeys; for other handles the stored path is copied, so the parent
  // may be closed later without harm.
  if (IsHive(parent)) {
    result->hive = parent;
    result->path.clear();
  } else {
    std::shared_ptr<OpenKey> open = gKeys.Find(parent);
    if (!open) return kErrorInvalidHandle;
    *result = *open;
  }
  size_t start = 0;
  // Empty parts are skipped, so leading, trailing and doubled backslashes do no harm: "A\\B" has
  // an empty part at position 2 and yields A and B. An empty subKey adds nothing and names the
  // parent itself.
  while (start <= subKey.size()) {
    size_t end = subKey.find(u'\\', start);
    if (end == std::u16string_view::npos) end = subKey.size();
    if (end > start) result->path.emplace_back(subKey.substr(start, end - start));
    start = end + 1;
  }
  return result->path.size() > kMaxRegistryDepth ? kErrorInvalidParameter : kErrorSuccess;
}

// Runs `read` on the key a handle names, under the process lock.
uint32_t ReadKey(RegistryKey key, const std::function<uint32_t(RegistryKeyNode&)>& read) {
  OpenKey path;
  uint32_t error = KeyPath(key, u"", &path);
  if (error != kErrorSuccess) return error;
  std::lock_guard lock(gMutex);
  HiveCache* cache = nullptr;
  if ((error = Refresh(path.hive, &cache)) != kErrorSuccess) return error;
  RegistryKeyNode* node = FindKey(cache->root, path.path);
  return node ? read(*node) : kErrorKeyDeleted;
}

uint32_t ModifyKey(RegistryKey key, const std::function<uint32_t(RegistryKeyNode&)>& change) {
  OpenKey path;
  uint32_t error = KeyPath(key, u"", &path);
  if (error != kErrorSuccess) return error;
  std::lock_guard lock(gMutex);
  // The path is looked up again in the copy that Modify passes in, since a node of the cached tree
  // would not be part of what gets written.
  return Modify(path.hive, [&](RegistryKeyNode& root) {
    RegistryKeyNode* node = FindKey(root, path.path);
    return node ? change(*node) : kErrorKeyDeleted;
  });
}

uint32_t OpenOrCreate(RegistryKey parent, std::u16string_view subKey, RegistryKey* key, bool create, bool* created) {
  if (!key) return kErrorInvalidParameter;
  auto open = std::make_shared<OpenKey>();
  uint32_t error = KeyPath(parent, subKey, open.get());
  if (error != kErrorSuccess) return error;
  std::lock_guard lock(gMutex);
  HiveCache* cache = nullptr;
  if ((error = Refresh(open->hive, &cache)) != kErrorSuccess) return error;
  // An existing key is opened without a write, so the lock file and the disk are touched only when
  // something must be created.
  bool exists = FindKey(cache->root, open->path) != nullptr;
  if (!exists && !create) return kErrorFileNotFound;
  if (!exists) {
    error = Modify(open->hive, [&](RegistryKeyNode& root) {
      RegistryKeyNode* node = &root;
      // Missing parents are created on the way: creating "A\B\C" where only A exists adds B and C
      // in one write.
      for (const std::u16string& name : open->path) {
        RegistryKeyNode* next = node->FindSubKey(name);
        if (!next) {
          node->subKeys.push_back(RegistryKeyNode{name, {}, {}});
          // The pointer is taken after push_back, which may move the siblings to new memory.
          // `node` itself is in its parent's list and stays where it is.
          next = &node->subKeys.back();
        }
        node = next;
      }
      return kErrorSuccess;
    });
    if (error != kErrorSuccess) return error;
  }
  if (created) *created = !exists;
  *key = gKeys.Add(std::move(open));
  return kErrorSuccess;
}

uint32_t DeleteKey(RegistryKey parent, std::u16string_view subKey, bool withSubKeys) {
  OpenKey path;
  uint32_t error = KeyPath(parent, subKey, &path);
  if (error != kErrorSuccess) return error;
  // An empty path is a root key, which cannot be deleted. With a handle to an open key, an empty
  // subKey deletes that key itself.
  if (path.path.empty()) return kErrorAccessDenied;
  // The last name is split off because the erase needs the parent's list and not just the key.
  std::u16string name = path.path.back();
  path.path.pop_back();
  std::lock_guard lock(gMutex);
  return Modify(path.hive, [&](RegistryKeyNode& root) {
    RegistryKeyNode* node = FindKey(root, path.path);
    RegistryKeyNode* child = node ? node->FindSubKey(name) : nullptr;
    if (!child) return kErrorFileNotFound;
    if (!withSubKeys && !child->subKeys.empty()) return kErrorAccessDenied;
    // The child lies in the parent's list, so the distance from the first element is its index.
    // Its whole subtree goes with it.
    node->subKeys.erase(node->subKeys.begin() + (child - node->subKeys.data()));
    return kErrorSuccess;
  });
}

template <typename Operation>
uint32_t Guarded(Operation operation) noexcept {
  try {
    return operation();
  } catch (...) {
    return kErrorNotEnoughMemory;
  }
}

}  // namespace

uint32_t OpenRegistryKey(RegistryKey parent, std::u16string_view subKey, RegistryKey* key) noexcept {
  return Guarded([&] { return OpenOrCreate(parent, subKey, key, false, nullptr); });
}

uint32_t CreateRegistryKey(RegistryKey parent, std::u16string_view subKey, RegistryKey* key, bool* created) noexcept {
  return Guarded([&] { return OpenOrCreate(parent, subKey, key, true, created); });
}

uint32_t CloseRegistryKey(RegistryKey key) noexcept {
  // Root keys are constants and not entries of gKeys, so closing one succeeds and changes nothing.
  if (IsHive(key)) return kErrorSuccess;
  return gKeys.Remove(key) ? kErrorSuccess : kErrorInvalidHandle;
}

uint32_t DeleteRegistryKey(RegistryKey parent, std::u16string_view subKey) noexcept {
  return Guarded([&] { return DeleteKey(parent, subKey, false); });
}

uint32_t DeleteRegistryTree(RegistryKey parent, std::u16string_view subKey) noexcept {
  return Guarded([&] { return DeleteKey(parent, subKey, true); });
}

uint32_t EnumRegistrySubKey(RegistryKey key, uint32_t index, std::u16string* name) noexcept {
  return Guarded([&] {
    return ReadKey(key, [&](RegistryKeyNode& node) {
      // The index is a place in the current list. Deleting a key moves the later ones down by one,
      // so a loop that deletes as it goes should ask for index 0 again.
      if (index >= node.subKeys.size()) return kErrorNoMoreItems;
      if (name) *name = node.subKeys[index].name;
      return kErrorSuccess;
    });
  });
}

uint32_t EnumRegistryValue(RegistryKey key, uint32_t index, std::u16string* name, uint32_t* type,
                           std::vector<uint8_t>* data) noexcept {
  return Guarded([&] {
    return ReadKey(key, [&](RegistryKeyNode& node) {
      if (index >= node.values.size()) return kErrorNoMoreItems;
      const RegistryValueNode& value = node.values[index];
      if (name) *name = value.name;
      if (type) *type = value.type;
      if (data) *data = value.data;
      return kErrorSuccess;
    });
  });
}

uint32_t QueryRegistryValue(RegistryKey key, std::u16string_view valueName, uint32_t* type, void* data,
                            uint32_t* dataSize) noexcept {
  if (data && !dataSize) return kErrorInvalidParameter;
  return Guarded([&] {
    return ReadKey(key, [&](RegistryKeyNode& node) {
      const RegistryValueNode* value = node.FindValue(valueName);
      if (!value) return kErrorFileNotFound;
      if (type) *type = value->type;
      uint32_t size = static_cast<uint32_t>(value->data.size());
      // The caller's room is read before the same variable receives the real size. With room for 4
      // and a value of 10 bytes, dataSize becomes 10, the buffer stays untouched and the answer is
      // kErrorMoreData.
      uint32_t room = dataSize ? *dataSize : 0;
      if (dataSize) *dataSize = size;
      // Without a buffer this is a question for the type and size only, and it succeeds.
      if (!data) return kErrorSuccess;
      if (room < size) return kErrorMoreData;
      // An empty value may have a null data pointer, which memcpy must not be given.
      if (size) std::memcpy(data, value->data.data(), size);
      return kErrorSuccess;
    });
  });
}

uint32_t SetRegistryValue(RegistryKey key, std::u16string_view valueName, uint32_t type, const void* data,
                          uint32_t dataSize) noexcept {
  if (!data && dataSize) return kErrorInvalidParameter;
  return Guarded([&] {
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    return ModifyKey(key, [&](RegistryKeyNode& node) {
      RegistryValueNode* value = node.FindValue(valueName);
      if (!value) {
        // The type 0 is a placeholder that is overwritten just below, where new and existing
        // values take the same path.
        node.values.push_back({std::u16string(valueName), 0, {}});
        value = &node.values.back();
      }
      value->type = type;
      // Replaces the old data entirely. Null data with size 0 is allowed and stores an empty
      // value.
      value->data.assign(bytes, bytes + dataSize);
      return kErrorSuccess;
    });
  });
}

uint32_t DeleteRegistryValue(RegistryKey key, std::u16string_view valueName) noexcept {
  return Guarded([&] {
    return ModifyKey(key, [&](RegistryKeyNode& node) {
      RegistryValueNode* value = node.FindValue(valueName);
      if (!value) return kErrorFileNotFound;
      // The value lies in the node's own list, so the pointer difference is its index.
      node.values.erase(node.values.begin() + (value - node.values.data()));
      return kErrorSuccess;
    });
  });
}

}  // namespace platform
