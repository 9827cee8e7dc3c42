// The archive-level bodies of the operations that both forms of the archive
// functions share: the name form (the manager, on an archive found by its
// name) and the object form (a zipArchive variable, on its own archive).
#include "archives/manager/ArchiveOperations.h"

#include <cwctype>
#include <vector>

#include "archives/objects/Archive.h"
#include "platform/FileFind.h"
#include "platform/Files.h"

namespace archives {

namespace {

constexpr uint32_t kPartFolder = 0x02, kPartName = 0x04, kPartExtension = 0x08, kPartRoot = 0x01;
constexpr uint32_t kPartRelative = 0x10;
constexpr uint32_t kOptionSkipExisting = 0x80;
constexpr size_t kMaxPasswordChars = 255;
constexpr uint32_t kMaxPathChars = 260;

// Maps one code unit to one, so the length never changes; bComposePathParts relies on this when it
// erases prefix.size() characters from the original text.
std::u16string Upper(std::u16string text) {
  for (char16_t& c : text) c = char16_t(std::towupper(wint_t(c)));
  return text;
}

// The stored name of a file added with a path mode.
std::u16string StoredName(const std::u16string& file, uint32_t pathMode, const std::u16string& baseFolder) {
  // Name and extension are always added; of the mode only 0x01, 0x02 and 0x10 count. Mode 0 gives
  // 0x0C, the file name alone.
  uint32_t parts = (pathMode & 0x13) | kPartName | kPartExtension;
  // Root is replaced by the folder: mode 0x11 becomes 0x1E.
  if (parts & kPartRoot) parts = (pathMode & kPartRelative) | kPartFolder | kPartName | kPartExtension;
  std::u16string name;
  return bComposePathParts(file, &name, parts, baseFolder) ? name : std::u16string();
}

bool bIndexValid(CArchiveBase& a, uint32_t index) { return index != 0 && index <= a.nGetFileCount(); }

}  // namespace

bool bComposePathParts(const std::u16string& path, std::u16string* text, uint32_t parts,
                       const std::u16string& baseFolder) {
  // 260 characters pass and 261 are refused, with text left unchanged; StoredName then answers an
  // empty name.
  if (path.size() > kMaxPathChars) return false;
  const size_t slash = path.find_last_of(u'\\');
  const std::u16string folder = slash == std::u16string::npos ? std::u16string() : path.substr(0, slash + 1);
  const std::u16string file = path.substr(folder.size());
  const std::u16string base = PathWithoutExtension(file);
  std::u16string out;
  if (parts & kPartFolder) out += folder;  // device paths have no drive or share root
  if (parts & kPartName) out += base;
  if (parts & kPartExtension) out += file.substr(base.size());
  if ((parts & kPartRelative) && !baseFolder.empty()) {
    std::u16string prefix = baseFolder;
    // The closing backslash makes the prefix end at a folder: base \data must not match
    // \database\a.txt. The comparison needs the leading backslash of out, so it runs before the
    // stripping below. With base \work, \work\in\a.txt becomes in\a.txt; with a base that does not
    // match it becomes work\in\a.txt.
    if (prefix.back() != u'\\') prefix += u'\\';
    if (Upper(out).rfind(Upper(prefix), 0) == 0) out.erase(0, prefix.size());
  }
  while (!out.empty() && out[0] == u'\\') out.erase(0, 1);
  *text = out;
  return true;
}

// A drive path such as C:\a.txt counts as not absolute, and so does an empty one.
bool bIsNotAbsolutePath(const std::u16string& path) { return path.empty() || (path[0] != u'\\' && path[0] != u'/'); }

int32_t nAddFileWithPathMode(CArchiveBase& a, const std::u16string& file, uint32_t pathMode, uint32_t window,
                             bool writeDirectory, const std::u16string& baseFolder, uint32_t progressValue) {
  const int32_t added = a.nAddFile(file, StoredName(file, pathMode, baseFolder), window, writeDirectory);
  a.SetProgressValue(progressValue);
  return added == 0 ? a.nSave() : added;
}

int32_t nAddFolderTo(CArchiveBase& a, const std::u16string& wanted, bool recursive, uint32_t pathMode,
                     uint32_t window, const std::u16string& baseFolder, const FileFilter& keep) {
  if (wanted.empty() || platform::GetFileAttributes(wanted) == platform::kInvalidFileAttributes) return 1;
  const std::u16string folder = wanted.back() == u'\\' ? wanted : wanted + u'\\';
  std::vector<std::u16string> files, folders;
  bool holdsFiles = false;
  platform::FindData found{};
  // The folder is listed to its end and the handle closed before anything is added, so no find
  // handle stays open during the recursion.
  const platform::FindHandle find = platform::FindFirstFile(folder + u"*.*", &found);
  if (find != platform::kInvalidFindHandle) {
    do {
      const std::u16string path = folder + found.name;
      if (found.attributes & kAttributeFolder) {
        folders.push_back(path);
        continue;
      }
      // Set before the filter is asked: a folder whose files were all filtered out still counts as
      // holding files and gets no entry of its own.
      holdsFiles = true;
      if (!keep || keep(path)) files.push_back(path);
    } while (platform::FindNextFile(find, &found));
    platform::CloseFind(find);
  }
  a.nBeginChanges();
  int32_t result = 0;
  for (const std::u16string& file : files) {
    result = a.nAddFile(file, StoredName(file, pathMode, baseFolder), window, false);
    // This is a break and not a return, so that nEndChanges below is reached after a failure as
    // well.
    if (result != 0) break;
  }
  // A folder without files is stored itself, when the filter keeps it.
  if (!holdsFiles && (!keep || keep(folder)))
    result = a.nAddFile(folder, StoredName(folder, pathMode, baseFolder), window, false);
  const int32_t ended = a.nEndChanges();
  if (result == 0) result = ended;
  if (result != 0 || !recursive) return result;
  // Subfolders wait until this folder's batch has ended, so batches do not nest. The first failure
  // ends the walk without the ReorderFolders call.
  for (const std::u16string& sub : folders) {
    result = nAddFolderTo(a, sub, true, pathMode, window, baseFolder, keep);
    if (result != 0) return result;
  }
  a.ReorderFolders();
  return 0;
}

int32_t nAddListTo(CArchiveBase& a, const std::u16string& list, uint32_t window, uint32_t options) {
  std::vector<std::u16string> lines;
  // Blank lines are dropped, and the last line needs no line break: end is then list.size(), and
  // start = end + 2 ends the loop. An empty list gives no lines.
  for (size_t start = 0; start <= list.size();) {
    size_t end = list.find(u"\r\n", start);
    if (end == std::u16string::npos) end = list.size();
    if (end > start) lines.push_back(list.substr(start, end - start));
    start = end + 2;
  }
  if (const int32_t begun = a.nBeginChanges()) return begun;
  int32_t result = 0;
  for (size_t k = 0; k < lines.size(); ++k) {
    const size_t tab = lines[k].find(u'\t');
    const std::u16string file = lines[k].substr(0, tab);
    if (bIsNotAbsolutePath(file)) {
      result = kArchivePathNotAbsolute;
      break;
    }
    // Percent of the lines reached, this one included: 25, 50, 75, 100 for four lines. The size
    // cannot be 0 inside the loop.
    a.SetProgressValue(uint32_t((k + 1) * 100 / lines.size()));
    // options doubles as the path mode, and StoredName masks out 0x80. The base folder is empty,
    // so 0x10 has no effect.
    const std::u16string stored = tab == std::u16string::npos ? StoredName(file, options, u"") : lines[k].substr(tab + 1);
    result = a.nAddFile(file, stored, window, false);
    if (result == kArchiveNameExists && (options & kOptionSkipExisting)) continue;
    if (result != 0) break;
  }
  a.nEndChanges();
  return result;
}

int32_t nExtractEntryTo(CArchiveBase& a, const std::u16string& entry, const std::u16string& specification,
                        uint32_t options, DiskPromptFn prompt, uint32_t window, uint32_t progressValue) {
  const std::u16string target = a.TargetFromSpecification(specification, entry);
  if (target.empty()) return kArchiveFileFailed;
  return a.nExtractToFile(entry, target, prompt, 0, window, progressValue, options);
}

int32_t nExtractEntryAt(CArchiveBase& a, uint32_t index, const std::u16string& specification, uint32_t options,
                        DiskPromptFn prompt, uint32_t window, uint32_t progressValue) {
  if (!bIndexValid(a, index)) return kArchiveNotFound;
  return nExtractEntryTo(a, a.Name(index - 1), specification, options, prompt, window, progressValue);
}

int32_t nExtractEntryWithPathMode(CArchiveBase& a, const std::u16string& entry, uint32_t pathMode,
                                  DiskPromptFn prompt, uint32_t window, uint32_t progressValue) {
  const std::u16string target = a.TargetFromPathMode(pathMode, entry);
  if (target.empty()) return kArchiveFileFailed;
  // Only 0x01, 0x02 and 0x40 of the mode go on as options: 0x53 becomes 0x43.
  return a.nExtractToFile(entry, target, prompt, 0, window, progressValue, pathMode & 0x43);
}

int32_t nDeleteEntryAt(CArchiveBase& a, uint32_t index) {
  if (!bIndexValid(a, index)) return kArchiveNotFound;
  const int32_t deleted = a.nDeleteEntry(a.Name(index - 1));
  return deleted == 0 ? a.nSave() : deleted;
}

int32_t nRenameEntryAt(CArchiveBase& a, uint32_t index, const std::u16string& newName) {
  const int32_t renamed = a.nRenameEntry(index, newName);
  return renamed == 0 ? a.nSave() : renamed;
}

int32_t nGetInfoLineAt(CArchiveBase& a, uint32_t index, std::u16string* line) {
  // Index 0 is caught first, since 0 - 1 would wrap to 4294967295.
  return index == 0 ? kArchiveNotFound : a.nGetInfoLine(index - 1, line);
}

int32_t nGetNameListOf(CArchiveBase& a, std::u16string* list) {
  list->clear();
  for (uint32_t i = 0; i < a.nGetEntryCount() && i < a.nGetFileCount(); ++i) {
    if (a.bIsFolder(i)) continue;
    // The separator goes in front of a name once the list holds something, so the list does not
    // end in a line break.
    if (!list->empty()) *list += u"\r\n";
    *list += a.Name(i);
  }
  return kArchiveOk;
}

// start and the result count from 1: start 3 begins at Name(2), and a match at i = 4 answers 5. No
// match still returns kArchiveOk, with -1 in index, so callers must look at both. An empty text
// matches the first entry tried unless exact is set.
int32_t nFindEntry(CArchiveBase& a, const std::u16string& text, bool exact, uint32_t start, int32_t* index) {
  if (start == 0) return kArchiveNotFound;
  *index = -1;
  const std::u16string wanted = Upper(text);
  for (uint32_t i = start - 1; i < a.nGetFileCount(); ++i) {
    const std::u16string entry = Upper(a.Name(i));
    if (exact ? entry == wanted : entry.find(wanted) != std::u16string::npos) {
      *index = int32_t(i + 1);
      break;
    }
  }
  return kArchiveOk;
}

int32_t nGetPathPartAt(CArchiveBase& a, uint32_t index, uint32_t parts, std::u16string* text) {
  text->clear();
  if (!bIndexValid(a, index)) return kArchiveNotFound;
  return bComposePathParts(a.Name(index - 1), text, parts, u"") ? kArchiveOk : kArchiveNotFound;
}

int32_t nGetEntrySizeAt(CArchiveBase& a, uint32_t index, bool compressed, uint64_t* size) {
  if (!bIndexValid(a, index)) return kArchiveNotFound;
  *size = compressed ? a.nGetCompressedSize(index - 1) : a.nGetSize(index - 1);
  return kArchiveOk;
}

int32_t nGetTotalSize(CArchiveBase& a, bool compressed, uint64_t* size) {
  *size = 0;
  // The two totals differ in kind: the compressed one is the archive's own size, the other adds up
  // the sizes of its entries.
  if (compressed) *size = a.nGetArchiveSize();
  else
    for (uint32_t i = 0; i < a.nGetEntryCount(); ++i) *size += a.nGetSize(i);
  return kArchiveOk;
}

int32_t nCountVolumes(CArchiveBase& a, uint32_t sizeLow, uint32_t sizeHigh, uint32_t* count) {
  *count = 0;
  // The volume size must fit in 32 bits. 5 GiB arrives as sizeHigh 1 and sizeLow 1073741824 and is
  // refused; the low part alone would count volumes of 1 GiB.
  if (sizeHigh != 0) return kArchiveTooLarge;
  return a.nGetVolumeCount(sizeLow, count, 0);
}

int32_t nSetArchivePassword(CArchiveBase& a, const std::u16string& password) {
  if (password.size() > kMaxPasswordChars) return kArchiveWrongPassword;
  return a.nSetPassword(&password);
}

}  // namespace archives
