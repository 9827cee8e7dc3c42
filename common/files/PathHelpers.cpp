/*
 * Takes device paths apart and puts them together as plain text, without checking that a path
 * exists. The composing functions work on a string copy and write it back through CopyOut, so
 * input and output may share a buffer, and text past 260 characters is cut unless a length check
 * comes first. Relative paths rest on the program folder, which bGetExeFolder takes from
 * SetProgramFolder or, when none is set, from the running executable. That folder is the only
 * shared state and is guarded by a mutex.
 */
#include "common/files/PathHelpers.h"

#include <unistd.h>

#include <climits>
#include <cstring>
#include <mutex>
#include <string>

#include "common/text/WideText.h"
#include "platform/DevicePaths.h"

namespace {

bool bIsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

std::u16string TextOf(const char16_t* text) { return text ? std::u16string(text) : std::u16string(); }

// Copies a text into a 261-character buffer (cut to 260).
void CopyOut(char16_t* out, const std::u16string& text) {
  if (!out) return;
  size_t n = text.size() < kPathChars ? text.size() : kPathChars;
  std::memcpy(out, text.data(), n * sizeof(char16_t));
  out[n] = 0;
}

// In "\\server\share\x" the separators at 8 and 14 enclose the share, so the root is 14 units long
// and the rest keeps its leading backslash. A drive root is 2 units, which leaves the backslash of
// "C:\" to the folder part.
size_t nRootLength(const std::u16string& path) {
  if (path.size() >= 2 && path[1] == u':') return 2;
  if (path.size() >= 2 && bIsSeparator(path[0]) && bIsSeparator(path[1])) {
    size_t share = path.find_first_of(u"\\/", 2);
    if (share == std::u16string::npos) return path.size();
    size_t end = path.find_first_of(u"\\/", share + 1);
    return end == std::u16string::npos ? path.size() : end;
  }
  return 0;
}

size_t nFolderLength(const std::u16string& text) {
  size_t last = text.find_last_of(u"\\/");
  return last == std::u16string::npos ? 0 : last + 1;
}

std::mutex gProgramFolderLock;
std::u16string gProgramFolder;
bool gProgramFolderSet = false;

std::u16string TrimTrailingSeparators(std::u16string text) {
  while (!text.empty() && bIsSeparator(text.back())) text.pop_back();
  return text;
}

// Each unit maps to one unit and only the end is cut, so an index into the result is also valid in
// the original text; bMakeRelativePath depends on this.
std::u16string Upper(std::u16string text) {
  for (char16_t& c : text) c = nCharUpper(c);
  while (!text.empty() && (text.back() == u' ' || text.back() == u'\t' || text.back() == u'\r' ||
                           text.back() == u'\n'))
    text.pop_back();
  return text;
}

// Copies the leading part of length units of path that measure finds into
// out; answers path past that part.
const char16_t* pszLeadingPart(size_t (*measure)(const std::u16string&), char16_t* out, const char16_t* path,
                               uint32_t length, uint32_t* outLength) {
  // Takes exactly length units without looking for a terminator, so length must not exceed the
  // text.
  std::u16string text(path ? path : u"", path ? length : 0);
  size_t n = measure(text);
  if (out) CopyOut(out, text.substr(0, n));
  if (outLength) *outLength = static_cast<uint32_t>(n);
  return path ? path + n : nullptr;
}

}  // namespace

const char16_t* pszGetPathRoot(char16_t* root, const char16_t* path, uint32_t length, uint32_t* rootLength) {
  return pszLeadingPart(nRootLength, root, path, length, rootLength);
}

const char16_t* pszGetPathFolder(char16_t* folder, const char16_t* text, uint32_t length, uint32_t* folderLength) {
  return pszLeadingPart(nFolderLength, folder, text, length, folderLength);
}

void SplitPath(const char16_t* path, char16_t* root, char16_t* folder, char16_t* name, char16_t* extension) {
  std::u16string text = TextOf(path);
  std::u16string parts[4];
  if (text.size() <= kPathChars) {
    size_t rootEnd = nRootLength(text);
    std::u16string rest = text.substr(rootEnd);
    size_t folderEnd = nFolderLength(rest);
    std::u16string file = rest.substr(folderEnd);
    // The dot is looked for in the file part only: "C:\a.b\file" gives no extension, and ".cfg"
    // gives an empty name with the extension ".cfg".
    size_t dot = file.rfind(u'.');
    parts[0] = text.substr(0, rootEnd);
    parts[1] = rest.substr(0, folderEnd);
    parts[2] = dot == std::u16string::npos ? file : file.substr(0, dot);
    parts[3] = dot == std::u16string::npos ? std::u16string() : file.substr(dot);
  }
  char16_t* outputs[4] = {root, folder, name, extension};
  for (int i = 0; i < 4; ++i) CopyOut(outputs[i], parts[i]);
}

void SplitFolderAndFile(const char16_t* path, char16_t* folder, char16_t* file) {
  char16_t root[kPathBuffer], dir[kPathBuffer], name[kPathBuffer], extension[kPathBuffer];
  SplitPath(path, root, dir, name, extension);
  // Both outputs must hold terminated text on entry, since the parts are appended. The path has
  // already been split, so it may be one of them.
  if (folder) CopyOut(folder, TextOf(folder) + root + dir);
  if (file) CopyOut(file, TextOf(file) + name + extension);
}

void BuildPath(char16_t* out, const char16_t* folder, const char16_t* name, const char16_t* extension) {
  std::u16string text = TextOf(folder);
  if (!text.empty() && text.back() != u'\\') text += u'\\';
  text += TextOf(name);
  std::u16string ext = TextOf(extension);
  if (!ext.empty() && ext[0] != u'.') text += u'.';
  CopyOut(out, text + ext);
}

void AddTrailingBackslash(char16_t* path) {
  std::u16string text = TextOf(path);
  // A path already 260 characters long stays as it is, because CopyOut cuts the added unit.
  if (!text.empty() && text.back() != u'\\') CopyOut(path, text + u'\\');
}

uint32_t nRemoveTrailingSeparators(char16_t* path) {
  if (!path) return 0;
  size_t n = std::char_traits<char16_t>::length(path);
  while (n > 0 && bIsSeparator(path[n - 1])) path[--n] = 0;
  return static_cast<uint32_t>(n);
}

std::u16string FileNameOf(const std::u16string& path) { return path.substr(nFolderLength(path)); }

const char16_t* pszFindFileName(const char16_t* path) {
  if (!path) return nullptr;
  const char16_t* name = path;
  // A drive prefix ends the folder part even without a separator: "C:x" gives "x".
  if (path[0] && path[1] == u':') name = path + 2;
  for (const char16_t* c = name; *c; ++c)
    if (bIsSeparator(*c)) name = c + 1;
  return name;
}

void SetFileExtension(char16_t* name, const char16_t* extension) {
  if (!name) return;
  std::u16string text = name;
  std::u16string ext = TextOf(extension);
  size_t fileStart = text.rfind(u'\\');
  fileStart = fileStart == std::u16string::npos ? 0 : fileStart + 1;
  size_t dot = text.rfind(u'.');
  // A dot before the last backslash belongs to a folder, so "a.b\c" with "txt" becomes
  // "a.b\c.txt".
  if (dot != std::u16string::npos && dot >= fileStart) {
    // The dot in the name stays and the one in the extension is dropped, so "bak" and ".bak" both
    // turn "a.txt" into "a.bak".
    text.erase(dot + 1);
    if (!ext.empty() && ext[0] == u'.') ext.erase(0, 1);
  } else {
    // Without room for a dot and one more unit the name is left unchanged.
    if (text.size() >= kPathChars - 1) return;
    if (ext.empty() || ext[0] != u'.') text += u'.';
  }
  CopyOut(name, text + ext);
}

void UpperTrimmed(char16_t* out, const char16_t* text) {
  if (!out) return;
  CopyOut(out, Upper(TextOf(text ? text : out)));
}

uint32_t nMakeAbsolutePath(const char16_t* path, char16_t* out) {
  std::u16string text = TextOf(path);
  // The path was copied first, so it may share its buffer with out; both early returns below leave
  // out empty.
  out[0] = 0;
  if (text.empty() || (text[0] != u'\\' && text.find(u':') == std::u16string::npos)) {
    char16_t folder[kPathBuffer] = {};
    // When no folder is found the buffer stays empty, and the path is placed after a lone
    // backslash.
    bGetExeFolder(folder);
    size_t folderLength = std::char_traits<char16_t>::length(folder);
    if (folderLength + text.size() >= kPathChars - 1) return static_cast<uint32_t>(folderLength + text.size() + 2);
    text = std::u16string(folder) + u'\\' + text;
  }
  // Each pass removes "\.." together with the folder before it: in "C:\a\..\b" at is 4 and
  // previous is 2, so five units go and "C:\b" remains. With no earlier backslash only "\.." goes,
  // so "C:\..\b" gives "C:\b" too.
  for (size_t at; (at = text.find(u"\\..\\")) != std::u16string::npos;) {
    size_t previous = at == 0 ? std::u16string::npos : text.rfind(u'\\', at - 1);
    text.erase(previous == std::u16string::npos ? at : previous, previous == std::u16string::npos ? 3 : at + 3 - previous);
  }
  for (size_t at; (at = text.find(u"\\.\\")) != std::u16string::npos;) text.erase(at, 2);
  if (text.size() > kPathChars) return static_cast<uint32_t>(text.size());
  CopyOut(out, text);
  return static_cast<uint32_t>(text.size());
}

bool ResolveRelativePath(char16_t* out, const char16_t* path, const char16_t* base) {
  std::u16string text = TextOf(path);
  std::u16string folder = TextOf(base);
  if (text == u".") {
    CopyOut(out, folder);
    return true;
  }
  if (text.rfind(u".\\", 0) == 0) {
    std::u16string result = TrimTrailingSeparators(folder) + text.substr(1);
    if (result.size() > kPathChars + 1) return false;
    CopyOut(out, result);
    return true;
  }
  if (text.rfind(u"..", 0) == 0) {
    folder = TrimTrailingSeparators(folder);
    // Each "..\" takes one level off the base: "..\..\x" against "C:\a\b" leaves "C:" and gives
    // "C:\x". A folder without a separator becomes empty.
    while (text.rfind(u"..\\", 0) == 0) {
      text.erase(0, 3);
      size_t last = folder.find_last_of(u"\\/");
      folder.erase(last == std::u16string::npos ? 0 : last);
    }
    std::u16string result = folder + u'\\' + text;
    if (result.size() > kPathChars) return false;
    CopyOut(out, result);
    return true;
  }
  CopyOut(out, text);
  return true;
}

bool bMakeRelativePath(char16_t* out, const char16_t* path, const char16_t* base) {
  std::u16string text = TextOf(path);
  if (!base || !*base) {
    CopyOut(out, text);
    return true;
  }
  std::u16string upperPath = Upper(text);
  std::u16string folder = Upper(base);
  // The closing backslash makes the prefix test respect whole folder names, so "C:\a" does not
  // match "C:\ab".
  if (folder.empty() || folder.back() != u'\\') folder += u'\\';
  size_t rootLength = nRootLength(folder);
  std::u16string rootPrefix = folder.substr(0, rootLength) + (folder.size() > rootLength && folder[rootLength] == u'\\' ? u"\\" : u"");
  // A different root is refused here, so the loop below finds a match at the root at the latest.
  if (upperPath.rfind(rootPrefix, 0) != 0) return false;
  int dropped = 0;
  // Drops one folder of the base per turn until it is a prefix of the path: base "C:\a\b" and path
  // "C:\a\c\x" drop one, leave the 5 units "C:\a\" and give "..\c\x".
  while (upperPath.rfind(folder, 0) != 0) {
    if (folder.size() <= rootPrefix.size()) return false;
    folder.pop_back();
    folder.erase(folder.rfind(u'\\') + 1);
    ++dropped;
  }
  std::u16string result;
  if (dropped == 0) result = u".\\";
  for (int i = 0; i < dropped; ++i) result += u"..\\";
  // Cut from the original text, so the result keeps its case.
  result += text.substr(folder.size());
  if (result.size() > kPathChars) return false;
  CopyOut(out, result);
  return true;
}

void SetProgramFolder(const char16_t* folder) {
  std::lock_guard<std::mutex> guard(gProgramFolderLock);
  // An empty but non-null folder still counts as set.
  gProgramFolderSet = folder != nullptr;
  gProgramFolder = TrimTrailingSeparators(TextOf(folder));
}

bool bGetExeFolder(char16_t* out) {
  {
    std::lock_guard<std::mutex> guard(gProgramFolderLock);
    if (gProgramFolderSet) {
      CopyOut(out, gProgramFolder);
      return true;
    }
  }
  char host[PATH_MAX];
  // readlink writes no terminator, so one byte is held back for it.
  ssize_t n = readlink("/proc/self/exe", host, sizeof host - 1);
  if (n <= 0) return false;
  host[n] = 0;
  std::u16string device = platform::DevicePathFromHost(host);
  if (device.empty()) return false;
  device.erase(nFolderLength(device));
  CopyOut(out, TrimTrailingSeparators(device));
  return true;
}
