// The lists of what an analysis describes: its files, the items, keys and
// links of a file (or of a record variable's description), and the
// description line of one item. The lists of an
// analysis file read it for the list alone; the others list the current
// analysis (the declared files' descriptions too, for items and keys).
#include <algorithm>
#include <string>
#include <vector>

#include "database/component/DatabaseModule.h"
#include "database/context/ContextOptions.h"
#include "database/context/DatabaseContext.h"
#include "database/context/RecordObject.h"
#include "database/context/RecordObjectErrors.h"
#include "database/datasource/DataSource.h"
#include "database/descriptions/Analysis.h"
#include "database/descriptions/AnalysisLink.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/engine/EngineErrors.h"
#include "database/engine/errors/ErrorReporting.h"
#include "database/foundation/EngineError.h"
#include "database/foundation/TextFolding.h"
#include "platform/FileFind.h"

namespace {

// Sorting is the option bit JoinLines reads. The Location numbers accompany an error and tell
// which check raised it.
constexpr uint32_t kSorted = 0x40;
constexpr uint32_t kLinkOptions = 0x80;
constexpr uint32_t kLinkLocation = 16;
constexpr uint32_t kSkipListChecks = 2;  // bit of the error mode
constexpr uint32_t kNoCurrentLocation = 17, kAnalysisFileLocation = 18;
// These masks include the sort bit: 0xC0 is 0x80 and 0x40, and 0x100E0 adds 0x20 and 0x10000 to
// them.
constexpr uint32_t kFullTextListOptions = 0xC0, kFullTextListLocation = 19;
constexpr uint32_t kFileListWithOptions = 0x100E0, kFileListWithOptionsLocation = 20;

// Chooses the T or N mark of a detail line. Item types and value types are separate numberings: 20
// counts here only as an item type, 12 only as a value type.
bool bListsAsText(const CItemDescription& item) noexcept {
  const uint32_t type = item.nValueType();
  return item.bIsComposite() || item.nItemType() == 1 || item.nItemType() == 20 || type == 12 || type == 17 ||
         type == 29 || type == 34 || type == 40;
}

std::u16string Decimal(int64_t number) {
  // Digits and the minus sign are ASCII, so widening char by char gives correct UTF-16.
  const std::string digits = std::to_string(number);
  return std::u16string(digits.begin(), digits.end());
}

// With details, every field ends in a tab, the last one too: an item CODE of item type 1, declared
// size 10 and dimension 1 gives CODE, T, 1, 10, 1, each followed by a tab.
std::u16string ItemLine(const CItemDescription& item, uint32_t options) {
  std::u16string line = item.Name();
  if (!(options & kListItemDetails)) return line;
  line += bListsAsText(item) ? u"\tT\t" : u"\tN\t";
  line += Decimal(item.nItemType()) + u"\t" + Decimal(item.nDeclaredSize()) + u"\t" + Decimal(item.nDimension());
  return line + u"\t";
}

// The lines joined with the separator, sorted by name ignoring case with
// 0x40.
std::u16string JoinLines(std::vector<std::u16string> lines, uint32_t options,
                         const std::u16string& separator = u"\r\n") {
  if (options & kSorted) {
    // Whole lines are compared, details included. The stable sort keeps lines that compare equal
    // in the order they came.
    std::stable_sort(lines.begin(), lines.end(), [](const std::u16string& a, const std::u16string& b) {
      return CompareFoldedName(a.c_str(), b.c_str()) < 0;
    });
  }
  std::u16string text;
  for (const std::u16string& line : lines) {
    // The separator goes in only once there is text, so none stands at the start or after the last
    // line: A, B and C give two separators.
    if (!text.empty()) text += separator;
    text += line;
  }
  return text;
}

// The analysis a list reads: the file of the path for the list alone, or
// the current one (null without one); one use for the holder.
class CListedAnalysis {
 public:
  CListedAnalysis(CEngineCore& core, const std::u16string& path, const std::u16string& password) {
    if (path.empty()) {
      m_analysis = core.pGetAnalysis();
      // The core keeps its own use of the current analysis; this one balances the Release in the
      // destructor.
      if (m_analysis) m_analysis->AddRef();
      return;
    }
    CXError error;
    m_analysis = CAnalysis::pOpen(path.c_str(), &error, true);
    // A non-empty path gives an analysis or an error, never null. CListedDescription relies on
    // that when it dereferences pGet() without a test.
    if (!m_analysis) {
      ThrowInternalError(kModuleEngineCore, kAnalysisFileLocation,
                         password.empty() ? kErrAnalysisFileUnreadable : kErrAnalysisFilePassword, path.c_str(), u"7");
    }
  }
  ~CListedAnalysis() {
    if (m_analysis) m_analysis->Release();
  }
  // A copy would release the same use a second time.
  CListedAnalysis(const CListedAnalysis&) = delete;
  CListedAnalysis& operator=(const CListedAnalysis&) = delete;
  const CAnalysis* operator->() const noexcept { return m_analysis; }
  // False when the path was empty and the core has no current analysis. Callers that list the
  // current analysis test this before they use the arrow.
  explicit operator bool() const noexcept { return m_analysis != nullptr; }
  const CAnalysis* pGet() const noexcept { return m_analysis; }

 private:
  CAnalysis* m_analysis = nullptr;
};

// The description of the file, one use held: of the analysis file at the
// path, else the one the core finds for the name.
class CListedDescription {
 public:
  CListedDescription(CEngineCore& core, const std::u16string& file, const std::u16string& path,
                     const std::u16string& password) {
    if (path.empty()) {
      // An empty file name means the current data source. A name is first looked for among the
      // open sources, whose own description is preferred to one found by name.
      const CDataSource* open = file.empty() ? core.pGetCurrentDataSource() : core.pFindOpenDataSource(file);
      if (file.empty() && !open) RaiseCoreError(kErrNoCurrentSource, kNoCurrentLocation);
      m_description = open && open->pGetDescription() ? open->pGetDescription() : nullptr;
      // An open source's description is borrowed, so it needs a use of its own. The one from
      // pFindDescription is kept as it comes, and the destructor gives back one use in either
      // case.
      if (m_description) m_description->AddRef();
      else m_description = core.pFindDescription(core.pszResolveAlias(file));
      return;
    }
    // This holder is local: the analysis is released when the constructor ends, while the
    // description stays held by its own use.
    const CListedAnalysis analysis(core, path, password);
    m_description = pGetAnalysisFileByName(*analysis.pGet(), file);
  }
  // There is no test for null, so every way through the constructor has to end with a description
  // or an exception.
  ~CListedDescription() { m_description->Release(); }
  CListedDescription(const CListedDescription&) = delete;
  CListedDescription& operator=(const CListedDescription&) = delete;
  const CFileDescription& operator*() const noexcept { return *m_description; }

 private:
  CFileDescription* m_description = nullptr;
};

// The lines of the items the filter keeps, composite keys left out unless
// keys are listed.
template <class Keep>
std::vector<std::u16string> ItemLines(const CFileDescription& description, uint32_t options, Keep&& keep) {
  std::vector<std::u16string> lines;
  for (uint32_t n = 0; n < description.nGetItemCount(); ++n) {
    const CItemDescription* item = description.pGetItem(n);
    // Lines keep the order of the description; an empty position is passed over. Sorting is left
    // to JoinLines.
    if (item && keep(*item)) lines.push_back(ItemLine(*item, options));
  }
  return lines;
}

// The lines of the items but the composite keys.
std::u16string ItemListText(const CFileDescription& description, uint32_t options) {
  return JoinLines(ItemLines(description, options, [](const CItemDescription& item) { return !item.bIsComposite(); }),
                   options);
}

// The options without 0x100; a bit outside the allowed ones is refused.
uint32_t AllowedListOptions(uint32_t options, uint32_t allowed, uint32_t location) {
  // With 0xC0 allowed, 0x140 loses 0x100 and comes back as 0x40, while 0x20 is refused.
  options &= ~0x100u;
  if (options & ~allowed) RefuseOption(location);
  return options;
}

// A file's line of the second listing mode: with details, its name, the
// logical name of its description, its name again and the physical name.
std::u16string FileLine(const CAnalysis& analysis, const std::u16string& name, uint32_t options,
                        const std::u16string& separator) {
  if (!(options & kListItemDetails)) return name;
  std::u16string logical, physical;
  // pFindFile gives a use that must be released here. For a name without a description the fields
  // stay empty but keep their places: with ";" as separator, CUSTOMER gives "CUSTOMER;;CUSTOMER;".
  if (CFileDescription* description = analysis.pFindFile(name)) {
    logical = description->Name();
    physical = description->PhysicalName();
    description->Release();
  }
  return name + separator + logical + separator + name + separator + physical;
}

// The analysis files of the folder that temporary analyses can open.
std::vector<std::u16string> AnalysisFilesOf(const std::u16string& folder) {
  // An empty folder gets no backslash, which would turn a search of the current folder into one of
  // the drive's root. A folder that already ends in one is not given a second.
  const std::u16string prefix = folder.empty() || folder.back() == u'\\' ? folder : folder + u"\\";
  std::vector<std::u16string> names;
  platform::FindData entry;
  const platform::FindHandle find = platform::FindFirstFile(prefix + u"*.wdd", &entry);
  // Without a match there is no handle to close, so this return comes before CloseFind.
  if (find == platform::kInvalidFindHandle) return names;
  // FindFirstFile has already filled the first entry, so it is examined before the next one is
  // asked for.
  do {
    uint32_t version = 0;
    // The version is compared only after it could be read. A file that matches the pattern but has
    // no readable version, or one outside the range, is left out without an error.
    if (bReadAnalysisVersion((prefix + entry.name).c_str(), &version) && version >= kTemporaryAnalysisOldest &&
        version <= kTemporaryAnalysisNewest)
      names.push_back(entry.name);
  } while (platform::FindNextFile(find, &entry));
  platform::CloseFind(find);
  return names;
}

}  // namespace

bool CDatabaseContext::ListFullTextIndexes(std::u16string* out, const std::u16string& file,
                                           const std::u16string& analysis, const std::u16string& password,
                                           uint32_t options) {
  // Cleared before the frame runs, and assigned only once the whole list is built, so a refused
  // option or a failed lookup leaves an empty text. The other lists here begin the same way.
  out->clear();
  FramedCall call;
  call.fileName = pszErrorFileName(file, nullptr);
  return bRunFramed(call, [&] {
    // Options are checked first, so a refused one opens no analysis file.
    const uint32_t checked = AllowedListOptions(options, kFullTextListOptions, kFullTextListLocation);
    const CListedDescription description(m_core, file, analysis, password);
    std::vector<std::u16string> names;
    for (const CFullTextDescription& index : (*description).FullTextIndexes()) names.push_back(index.GetName());
    *out = JoinLines(std::move(names), checked);
    return true;
  });
}

bool CDatabaseContext::ListFilesWithOptions(std::u16string* out, uint32_t options, const std::u16string& lineSeparator,
                                            const std::u16string& detailSeparator) {
  out->clear();
  return bRunFramed({}, [&] {
    const uint32_t checked = AllowedListOptions(options, kFileListWithOptions, kFileListWithOptionsLocation);
    const CListedAnalysis current(m_core, u"", u"");
    // Having no current analysis is not an error: the call succeeds with an empty text.
    if (!current) return true;
    std::vector<std::u16string> lines;
    for (const std::u16string& name : current->FileNames())
      lines.push_back(FileLine(*current.pGet(), name, checked, detailSeparator));
    *out = JoinLines(std::move(lines), checked, lineSeparator);
    return true;
  });
}

// Looks only at the folder and needs no current analysis. Names come without the folder, in the
// order the search finds them, and an empty separator stands for CR LF.
bool CDatabaseContext::ListAnalyses(std::u16string* out, const std::u16string& folder, const std::u16string& separator) {
  out->clear();
  return bRunFramed({}, [&] {
    *out = JoinLines(AnalysisFilesOf(folder), 0, separator.empty() ? std::u16string(u"\r\n") : separator);
    return true;
  });
}

bool CDatabaseContext::ListItems(std::u16string* out, const std::u16string& file, uint32_t options) {
  // The empty analysis path makes CListedDescription use the open source or the core's description
  // instead of reading an analysis file.
  return ListItemsOfAnalysis(out, file, u"", u"", options);
}

bool CDatabaseContext::ListItemsOfAnalysis(std::u16string* out, const std::u16string& file,
                                           const std::u16string& analysis, const std::u16string& password,
                                           uint32_t options) {
  out->clear();
  FramedCall call;
  call.fileName = pszErrorFileName(file, nullptr);
  return bRunFramed(call, [&] {
    const uint32_t checked = ItemListOptions(options);
    const CListedDescription description(m_core, file, analysis, password);
    *out = ItemListText(*description, checked);
    return true;
  });
}

bool CDatabaseContext::ListItemsOfVariable(std::u16string* out, CRecordObject& record, uint32_t options) {
  out->clear();
  FramedCall call;
  call.fileName = record.FileName();
  return bRunFramed(call, [&] {
    const uint32_t checked = ItemListOptions(options);
    // The load has to come before pGetDescription, since a record variable may not have its
    // description yet.
    if (record.bMayLoadDescription()) record.LoadDescriptionFrom(*this);
    const CFileDescription* description = record.pGetDescription();
    // The buffer is required too, although the list is made from the description alone: a record
    // without one counts as unusable.
    if (!description || !record.pGetBuffer()) RaiseRecordUnusable(record.FileName());
    *out = ItemListText(*description, checked);
    return true;
  });
}

bool CDatabaseContext::ListKeys(std::u16string* out, const std::u16string& file, uint32_t options) {
  return ListKeysOfAnalysis(out, file, u"", u"", options);
}

// The filter asks only whether an item is a key, so composite keys appear here, unlike in
// ItemListText.
bool CDatabaseContext::ListKeysOfAnalysis(std::u16string* out, const std::u16string& file,
                                          const std::u16string& analysis, const std::u16string& password,
                                          uint32_t options) {
  out->clear();
  FramedCall call;
  call.fileName = pszErrorFileName(file, nullptr);
  return bRunFramed(call, [&] {
    const uint32_t checked = KeyListOptions(options);
    const CListedDescription description(m_core, file, analysis, password);
    *out = JoinLines(ItemLines(*description, checked, [](const CItemDescription& item) { return item.bIsKey(); }),
                     checked);
    return true;
  });
}

bool CDatabaseContext::ListFiles(std::u16string* out, uint32_t options) {
  out->clear();
  return bRunFramed({}, [&] {
    const uint32_t checked = FileListOptions(options, false);
    const CListedAnalysis current(m_core, u"", u"");
    // JoinLines runs only with an analysis; without one the cleared text is the answer and the
    // call still succeeds.
    if (current) *out = JoinLines(current->FileNames(), checked);
    return true;
  });
}

// The analysis argument can name a group of the current analysis or the path of an analysis file.
// The group is tried first, so it wins over a file of the same name.
bool CDatabaseContext::ListFilesOfAnalysis(std::u16string* out, const std::u16string& analysis,
                                           const std::u16string& password, uint32_t options) {
  out->clear();
  return bRunFramed({}, [&] {
    // When the error mode skips the checks, the options go on as given, and JoinLines looks at
    // nothing but the sort bit.
    if (!(m_errorMode & kSkipListChecks)) options = FileListOptions(options, !analysis.empty());
    const CAnalysis* current = m_core.pGetAnalysis();
    // A password rules out a group, as does an empty name; both go straight to the holder below.
    const SAnalysisGroup* group = current && password.empty() && !analysis.empty() ? current->pFindGroup(analysis)
                                                                                    : nullptr;
    if (group) {
      *out = JoinLines(group->members, options);
      return true;
    }
    // With an empty name this lists the current analysis; otherwise the name is opened as a path,
    // and a file that can't be opened raises an error.
    const CListedAnalysis listed(m_core, analysis, password);
    if (listed) *out = JoinLines(listed->FileNames(), options);
    return true;
  });
}

bool CDatabaseContext::ListLinks(std::u16string* out, const std::u16string& file, const std::u16string& analysis,
                                 const std::u16string& password, uint32_t options) {
  out->clear();
  FramedCall call;
  call.fileName = pszErrorFileName(file, nullptr);
  return bRunFramed(call, [&] {
    // Called only for its check; the result is not used, because the names are joined below with
    // options 0 and stay in the order of the analysis.
    if (!(m_errorMode & kSkipListChecks)) CheckedOptions(options & ~0x100u, kLinkOptions, kLinkLocation);
    const CListedAnalysis listed(m_core, analysis, password);
    std::vector<std::u16string> names;
    CAnalysisLink link;
    // Testing the holder in the condition gives an empty list when there is no analysis. The walk
    // ends at the first number without a link.
    for (uint32_t n = 0; listed && listed->bGetLink(n, &link); ++n) {
      // A link belongs to the file at either end. One that joins a file to itself matches both
      // tests but is named once.
      if (CompareFoldedName(link.sourceFile.c_str(), file.c_str()) == 0 ||
          CompareFoldedName(link.targetFile.c_str(), file.c_str()) == 0)
        names.push_back(link.name);
    }
    *out = JoinLines(std::move(names), 0);
    return true;
  });
}

bool CDatabaseContext::ListProviders(std::u16string* out) {
  out->clear();
  return bRunFramed({}, [] { return true; });
}

// Gives the same line as an item list with details, for a single item. An empty file name means
// the current data source, and an unknown item raises an error instead of giving an empty text.
bool CDatabaseContext::GetItemInfoByName(std::u16string* out, const std::u16string& file, const std::u16string& item) {
  out->clear();
  FramedCall call;
  call.fileName = pszErrorFileName(file, nullptr);
  return bRunFramed(call, [&] {
    const CListedDescription description(m_core, file, u"", u"");
    const CItemDescription* found = (*description).pFindItem(item);
    if (!found) throw _CXErrorModule7(kErrItemDisabled, item.c_str(), file.c_str());
    *out = ItemLine(*found, kListItemDetails);
    return true;
  });
}

bool CDatabaseContext::GetItemInfoByNumber(std::u16string* out, const std::u16string& file, int32_t number) {
  out->clear();
  FramedCall call;
  call.fileName = pszErrorFileName(file, nullptr);
  return bRunFramed(call, [&] {
    const CListedDescription description(m_core, file, u"", u"");
    // Numbers count from 1 and positions from 0, so 3 reads position 2. The test comes before the
    // cast because 0 - 1 would become 4294967295.
    const CItemDescription* found = number >= 1 ? (*description).pGetItem(uint32_t(number - 1)) : nullptr;
    // The temporary text of the number lives until the exception has been constructed, so its
    // pointer is valid for that call.
    if (!found) throw _CXErrorModule7(kErrItemDisabled, Decimal(number).c_str(), file.c_str());
    *out = ItemLine(*found, kListItemDetails);
    return true;
  });
}

bool CDatabaseContext::ListTriggers(std::u16string* out, const std::u16string& files) {
  out->clear();
  return bRunFramed({}, [&] {
    // The core writes straight into the caller's string, with no local list in between. If it
    // throws midway, HandOutList still hands out nothing, since the call then reports failure.
    m_core.ListTriggers(out, files);
    return true;
  });
}
