/*
 * Keeps the listing of an archive and works out where extracted entries go, leaving the extraction
 * of one entry to the derived class. Entries, name index and file count describe the same listing
 * and must change together, which is why removing, renaming and reordering all end in
 * RebuildNameIndex. The extraction methods gather names and pass them to nExtractEach, which
 * builds a target for each, creates its folders and calls nExtractToFile. An empty target string
 * means that no usable target exists.
 */
#include "archives/objects/ArchiveBase.h"

#include <algorithm>
#include <cwctype>

#include "archives/callbacks/LanguageCallbacks.h"
#include "common/digest/Md5Digest.h"
#include "common/files/PathHelpers.h"
#include "common/text/CodePages.h"
#include "platform/Clock.h"
#include "platform/Directories.h"
#include "platform/Files.h"

namespace archives {

namespace {

constexpr uint32_t kMaxTargetChars = 260;
constexpr uint32_t kPathModeMask = 0x43;
constexpr uint32_t kPathModeFullPath = 0x01;
constexpr uint32_t kPathModeProgramFolder = 0x02;
constexpr int32_t kSelfExtractingUnavailable = 5;
constexpr int32_t kNoTarget = 2;
constexpr int32_t kNotFound = 1;

// Works unit by unit, so the length never changes.
std::u16string Upper(const std::u16string& text) {
  std::u16string out = text;
  for (char16_t& c : out) c = char16_t(std::towupper(wint_t(c)));
  return out;
}

// FolderPart keeps the last separator and FilePart starts after it, so the two joined give the
// path again: "a/b\c.txt" is "a/b\" and "c.txt".
std::u16string FolderPart(const std::u16string& path) {
  const size_t slash = path.find_last_of(u"\\/");
  return slash == std::u16string::npos ? std::u16string() : path.substr(0, slash + 1);
}

std::u16string FilePart(const std::u16string& path) {
  const size_t slash = path.find_last_of(u"\\/");
  return slash == std::u16string::npos ? path : path.substr(slash + 1);
}

// The folder part of an entry name as a relative path that cannot leave
// the folder it is put in: no root, drive, empty, "." or ".." names.
std::u16string ConfinedFolder(const std::u16string& folder) {
  std::u16string out;
  size_t start = 0;
  while (start <= folder.size()) {
    size_t end = folder.find_first_of(u"\\/", start);
    if (end == std::u16string::npos) end = folder.size();
    const std::u16string part = folder.substr(start, end - start);
    // Only the parts that pass are joined again, with backslashes: "C:\..\docs/x\" becomes
    // "docs\x\". A part with a colon anywhere in it is dropped whole.
    if (!part.empty() && part != u"." && part != u".." && part.find(u':') == std::u16string::npos)
      out += part + u"\\";
    start = end + 1;
  }
  return out;
}

std::u16string ProgramFolder() {
  char16_t folder[kMaxTargetChars + 2] = {};
  if (!bGetExeFolder(folder)) return u"\\";
  return folder;
}

// A file name that an entry may give its target: not empty, ".", "..".
bool bUsableFileName(const std::u16string& name) { return !name.empty() && name != u"." && name != u".."; }

// Empty lines are kept: "a" followed by CR LF gives "a" and an empty name, and an empty list gives
// one empty name.
std::vector<std::u16string> SplitLines(const std::u16string& list) {
  std::vector<std::u16string> lines;
  size_t start = 0;
  while (true) {
    const size_t end = list.find(u"\r\n", start);
    lines.push_back(list.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start));
    if (end == std::u16string::npos) break;
    start = end + 2;
  }
  return lines;
}

// 5 March 2024, 07:08:09 becomes "20240305070809"; milliseconds are left out.
void AppendDate(std::u16string& line, const ArchiveDate& d) {
  char text[32];
  std::snprintf(text, sizeof(text), "%04i%02i%02i%02i%02i%02i", d.year, d.month, d.day, d.hour, d.minute, d.second);
  line.append(text, text + std::char_traits<char>::length(text));
}

// Zero gives an empty text, so the size columns of an empty entry stay blank between their tabs.
std::u16string Decimal(uint64_t value) {
  if (value == 0) return {};
  const std::string text = std::to_string(value);
  return std::u16string(text.begin(), text.end());
}

}  // namespace

// Creates each missing folder of the path from the top down; an empty path succeeds with nothing
// to do. Only backslashes divide the path. It fails when a file stands where a folder is needed,
// and folders made before a failure remain.
bool bCreateFolderTree(const std::u16string& folder) {
  for (size_t at = 1; at <= folder.size(); ++at) {
    // Stops at each backslash and at the end: "C:\a\b" is tried as "C:", "C:\a" and "C:\a\b".
    if (at < folder.size() && folder[at] != u'\\') continue;
    const std::u16string prefix = folder.substr(0, at);
    if (prefix.empty() || prefix == u"\\") continue;
    const uint32_t attributes = platform::GetFileAttributes(prefix);
    if (attributes != platform::kInvalidFileAttributes) {
      if (!(attributes & kAttributeFolder)) return false;
      continue;
    }
    if (!platform::CreateDirectory(prefix)) return false;
  }
  return true;
}

// The dot must come after the last backslash: "C:\a.b\data" is returned whole, while
// "C:\a\data.zip" becomes "C:\a\data".
std::u16string PathWithoutExtension(const std::u16string& path) {
  const size_t dot = path.find_last_of(u'.');
  const size_t slash = path.find_last_of(u'\\');
  if (dot == std::u16string::npos || (slash != std::u16string::npos && dot < slash)) return path;
  return path.substr(0, dot);
}

// A failure gives the largest 64-bit value, which keeps it apart from the 0 of an empty file.
// Sharing with readers and writers lets a file be measured while it is open elsewhere.
uint64_t nGetFileSize64(const std::u16string& path) {
  const platform::FileHandle file = platform::OpenFile(path, platform::kFileAccessRead,
                                                       platform::kFileShareRead | platform::kFileShareWrite,
                                                       platform::kOpenExisting, 0);
  if (file == platform::kInvalidFileHandle) return uint64_t(-1);
  uint64_t size = 0;
  if (!platform::GetFileSize(file, &size)) size = uint64_t(-1);
  platform::CloseFile(file);
  return size;
}

ArchiveDate CurrentArchiveDate() {
  const platform::SystemTime now = platform::CurrentLocalTime();
  return {now.year, now.month, now.day, now.hour, now.minute, now.second, now.milliseconds};
}

CArchiveBase::CArchiveBase() = default;
CArchiveBase::~CArchiveBase() = default;

// The key of the name index, used both for storing and for finding, so "docs/a.txt" and
// "DOCS\A.TXT" meet in the same entry. A change here must reach both sides.
std::u16string CArchiveBase::FoldedName(const std::u16string& name) {
  std::u16string folded = Upper(name);
  std::replace(folded.begin(), folded.end(), u'/', u'\\');
  return folded;
}

uint64_t CArchiveBase::nDirectorySizeEstimate() const {
  // Two entries with names of 5 and 10 characters give 4 + 64 + 69 = 137.
  uint64_t size = 4;
  for (const CArchiveEntry& entry : m_entries) size += entry.name.size() + 59;
  return size;
}

uint64_t CArchiveBase::nGetArchiveSize() { return nGetFileSize64(m_path); }

bool CArchiveBase::bIsFolder(uint32_t i) const {
  const CArchiveEntry& entry = m_entries[i];
  // A name ending in a backslash is not enough: an entry that holds data counts as a file.
  return entry.compressedSize == 0 && (entry.name.empty() || entry.name.back() == u'\\');
}

int32_t CArchiveBase::nFindEntry(const std::u16string& name) const {
  const auto found = m_nameIndex.find(FoldedName(name));
  return found == m_nameIndex.end() ? -1 : int32_t(found->second);
}

int32_t CArchiveBase::nMakeSelfExtracting() const { return kSelfExtractingUnavailable; }

// Compares the two paths as text, without regard to case or trailing white space. Nothing is
// resolved on disk, so another spelling of the same place, such as a relative path, does not
// match.
bool CArchiveBase::bIsOwnFile(const std::u16string& path) const {
  auto trimmed = [](std::u16string text) {
    while (!text.empty() && std::iswspace(wint_t(text.back()))) text.pop_back();
    return Upper(text);
  };
  return trimmed(path) == trimmed(m_path);
}

int32_t CArchiveBase::nSetZip64(int32_t mode) {
  const int32_t previous = m_zip64;
  m_zip64 = mode;
  return previous;
}

// nExtractEach sets m_busy, so extractions that belong to a run are not counted. The count stops
// at the limit, so the warning comes once, on the call that reaches it.
void CArchiveBase::CountSingleExtraction() {
  if (m_busy || m_singleExtractions >= kSingleExtractionsWarned) return;
  if (++m_singleExtractions == kSingleExtractionsWarned)
    WarnSingleExtractions(m_progressContext, kSingleExtractionsWarned, m_path);
}

void CArchiveBase::ClearListing() {
  m_entries.clear();
  m_nameIndex.clear();
  m_fileCount = 0;
}

// Cuts the name, sets the digest of an encrypted entry from the given password, and files the
// entry in the list, the index and the count. The digest fields are reset first, so whatever the
// caller put there is lost.
void CArchiveBase::AppendEntry(CArchiveEntry entry, const std::u16string& password) {
  if (entry.name.size() > kMaxTargetChars) entry.name.resize(kMaxTargetChars);
  entry.digestKind = 0;
  entry.digest.fill(0);
  if (entry.encrypted) {
    // MD5 of the password's code page 1252 bytes when it converts back
    // unchanged, else of its UTF-16 bytes.
    std::string ansi(password.size() * 2 + 1, '\0');
    const int32_t n = nWideToMultiByte(1252, password.data(), int32_t(password.size()), ansi.data(),
                                       int32_t(ansi.size()));
    ansi.resize(n > 0 ? size_t(n) : 0);
    // The text is converted back to see whether anything was lost: "é" exists in code page 1252
    // and is digested as one byte, while a Cyrillic letter cannot come back unchanged and is
    // digested as its two UTF-16 bytes.
    std::u16string back(ansi.size() + 1, u'\0');
    const int32_t m = nMultiByteToWide(1252, ansi.data(), int32_t(ansi.size()), back.data(), int32_t(back.size()));
    back.resize(m > 0 ? size_t(m) : 0);
    CMd5Digest* md5 = new CMd5Digest;
    if (back == password) md5->Update(ansi.data(), uint32_t(ansi.size()));
    else md5->Update(password.data(), uint32_t(password.size() * 2));
    md5->Final(entry.digest.data());
    md5->Release();
    entry.digestKind = 2;
  }
  m_entries.push_back(std::move(entry));
  const uint32_t place = uint32_t(m_entries.size() - 1);
  // The entry has been moved from, so the name is read from the list; it is also the shortened
  // one, which keeps the key in line with the listing.
  m_nameIndex.emplace(FoldedName(m_entries[place].name), place);
  if (!bIsFolder(place)) ++m_fileCount;
}

// Removing or moving an entry shifts the places of others, so the index is made anew instead of
// being mended. The cost grows with the whole listing at each call.
void CArchiveBase::RebuildNameIndex() {
  m_nameIndex.clear();
  m_fileCount = 0;
  for (uint32_t i = 0; i < m_entries.size(); ++i) {
    m_nameIndex.emplace(FoldedName(m_entries[i].name), i);
    if (!bIsFolder(i)) ++m_fileCount;
  }
}

void CArchiveBase::RemoveEntryAt(uint32_t place) {
  m_entries.erase(m_entries.begin() + place);
  RebuildNameIndex();
}

void CArchiveBase::RenameEntryAt(uint32_t place, const std::u16string& name) {
  // The same limit as in AppendEntry. The new name can also turn an entry without data into a
  // folder or back, so the file count is taken again.
  m_entries[place].name = name.substr(0, kMaxTargetChars);
  RebuildNameIndex();
}

void CArchiveBase::ReorderFolders() {
  for (size_t i = m_entries.size(); i-- > 1;) {
    if (!bIsFolder(uint32_t(i))) continue;
    CArchiveEntry folder = m_entries[i];
    m_entries.erase(m_entries.begin() + ptrdiff_t(i));
    m_entries.push_back(std::move(folder));
  }
  RebuildNameIndex();
}

int32_t CArchiveBase::nGetInfoLine(uint32_t i, std::u16string* line) const {
  // The index runs over the first m_fileCount places, so folders must stand behind the files to
  // stay out of it. With three files and two folders, index 3 gives kNotFound.
  if (i >= m_fileCount || i >= m_entries.size()) return kNotFound;
  const CArchiveEntry& e = m_entries[i];
  std::u16string text = e.name + u"\t" + Decimal(e.size) + u"\t" + Decimal(e.compressedSize) + u"\t";
  AppendDate(text, e.creation);
  text += u"\t";
  AppendDate(text, e.modification);
  text += u"\t";
  AppendDate(text, e.lastAccess);
  text += u"\t";
  // The letters keep the order A, H, R, S: an archived read-only file shows "AR".
  if (e.attributes & kAttributeArchive) text += u"A";
  if (e.attributes & kAttributeHidden) text += u"H";
  if (e.attributes & kAttributeReadOnly) text += u"R";
  if (e.attributes & kAttributeSystem) text += u"S";
  text += e.encrypted ? u"\t+" : u"\tN";
  *line = text;
  return 0;
}

// The specification is a folder, optionally followed by a tab and a prefix to take off the entry's
// own folder. "C:\out", a tab and "docs\" turn "docs\sub\a.txt" into "C:\out\sub\a.txt". The
// prefix is compared without regard to case, but its separators must be the entry's own.
std::u16string CArchiveBase::TargetFromSpecification(const std::u16string& specification,
                                                     const std::u16string& entry) const {
  const size_t tab = specification.find(u'\t');
  std::u16string folder = specification.substr(0, tab);
  const std::u16string prefix = tab == std::u16string::npos ? std::u16string() : specification.substr(tab + 1);
  // An empty folder is replaced before back() is called, which needs at least one character.
  if (folder.empty()) folder = ProgramFolder();
  if (folder.back() != u'\\') folder += u'\\';
  std::u16string inner = FolderPart(entry);
  if (!prefix.empty() && inner.size() >= prefix.size() && Upper(inner.substr(0, prefix.size())) == Upper(prefix))
    inner.erase(0, prefix.size());
  const std::u16string name = FilePart(entry);
  const std::u16string targetFolder = folder + ConfinedFolder(inner);
  // The length is tested before any folder is made, so a target over 260 characters leaves nothing
  // on disk.
  if (!bUsableFileName(name) || targetFolder.size() + name.size() > kMaxTargetChars) return {};
  if (!bCreateFolderTree(targetFolder)) return {};
  return targetFolder + name;
}

std::u16string CArchiveBase::TargetFromPathMode(uint32_t mode, const std::u16string& entry) const {
  // Bits outside 0x43 are ignored. With none left the file goes straight into the program's
  // folder; 0x02 is tested before 0x01 and wins when both are set. If only 0x40 is left, folder
  // stays empty and the bare file name is the target.
  const uint32_t m = mode & kPathModeMask;
  const std::u16string name = FilePart(entry);
  if (!bUsableFileName(name)) return {};
  std::u16string folder;
  if (m == 0) {
    folder = ProgramFolder() + u"\\";
  } else if (m & kPathModeProgramFolder) {
    folder = ProgramFolder() + u"\\" + ConfinedFolder(FolderPart(entry));
  } else if (m & kPathModeFullPath) {
    // The entry's own path, kept rooted when it is, never climbing with "..".
    const std::u16string inner = FolderPart(entry);
    const bool rooted = !inner.empty() && (inner[0] == u'\\' || inner[0] == u'/');
    folder = (rooted ? u"\\" : u"") + ConfinedFolder(inner);
  }
  if (folder.size() + name.size() > kMaxTargetChars) return {};
  if (!folder.empty() && !bCreateFolderTree(folder)) return {};
  return folder + name;
}

// Extracts the names in order, with targets from the specification, or from the path mode when
// that is null. A failed entry goes to onError, whose answer repeats it, ends the run with its
// code, or passes on to the next; without onError the first failure ends the run. Passed-over
// entries leave the result at 0.
int32_t CArchiveBase::nExtractEach(const std::vector<std::u16string>& names, const std::u16string* specification,
                                   uint32_t mode, DiskPromptFn prompt, uintptr_t callbackValue, uint32_t window,
                                   uint32_t options, const ErrorProcedure& onError) {
  // Saved and restored, so a run started inside another does not clear the flag too early. The
  // loop leaves by break, not return, for the same reason.
  const bool wasBusy = m_busy;
  m_busy = true;
  int32_t result = 0;
  for (size_t i = 0; i < names.size(); ++i) {
    const std::u16string target =
        specification ? TargetFromSpecification(*specification, names[i]) : TargetFromPathMode(mode, names[i]);
    if (target.empty()) {
      m_lastError = kNoTarget;
      result = kNoTarget;
      break;
    }
    // The share done before this entry: the third of four names starts at 50.
    const uint32_t progress = uint32_t(100 * i / names.size());
    const int32_t code =
        nExtractToFile(names[i], target, prompt, callbackValue, window, progress, options | kOptionExactName);
    if (code == 0) continue;
    const int32_t answer = onError ? onError(code, names[i]) : kErrorProcedureStop;
    if (answer == kErrorProcedureRetry) {
      // The loop's ++i brings back the same entry. At i = 0 the unsigned value wraps and the
      // increment takes it back to 0.
      --i;
      continue;
    }
    if (answer == kErrorProcedureStop) {
      result = code;
      break;
    }
  }
  m_busy = wasBusy;
  return result;
}

int32_t CArchiveBase::nExtractAll(const std::u16string& specification, DiskPromptFn prompt, uintptr_t callbackValue,
                                  uint32_t window, uint32_t options, const ErrorProcedure& onError) {
  std::vector<std::u16string> names;
  // Only the first m_fileCount places are taken, the same range that nGetInfoLine serves.
  for (uint32_t i = 0; i < m_fileCount && i < m_entries.size(); ++i) names.push_back(m_entries[i].name);
  return nExtractEach(names, &specification, 0, prompt, callbackValue, window, options, onError);
}

int32_t CArchiveBase::nExtractAllByPathMode(uint32_t mode, DiskPromptFn prompt, uintptr_t callbackValue,
                                            const ErrorProcedure& onError) {
  std::vector<std::u16string> names;
  // Takes the whole listing, folders included, unlike nExtractAll. The masked mode is used twice:
  // to build the targets and as the extraction options.
  for (const CArchiveEntry& entry : m_entries) names.push_back(entry.name);
  return nExtractEach(names, nullptr, mode, prompt, callbackValue, 0, mode & kPathModeMask, onError);
}

int32_t CArchiveBase::nExtractListInto(const std::u16string& list, const std::u16string& specification,
                                       DiskPromptFn prompt, uintptr_t callbackValue, uint32_t window,
                                       uint32_t options, const ErrorProcedure& onError) {
  return nExtractEach(SplitLines(list), &specification, 0, prompt, callbackValue, window, options, onError);
}

int32_t CArchiveBase::nExtractListByPathMode(uint32_t mode, const std::u16string& list, DiskPromptFn prompt,
                                             uint32_t window, const ErrorProcedure& onError) {
  // The prompt gets 0 as its callback value, since this method takes none from its caller.
  return nExtractEach(SplitLines(list), nullptr, mode, prompt, 0, window, mode & kPathModeMask, onError);
}

}  // namespace archives
