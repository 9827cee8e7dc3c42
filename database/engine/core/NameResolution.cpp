// What a name designates: the alias chain, known names, the kind and the
// classification of a name, file.item names, and the folder texts of files
// with the main data folder placeholder and the folder substitutions.
#include <cstdint>
#include <cstring>

#include "database/datasource/DataSource.h"
#include "database/descriptions/Analysis.h"
#include "database/descriptions/FileDescription.h"
#include "database/engine/EngineErrors.h"
#include "database/engine/core/EngineCore.h"
#include "database/foundation/TextFolding.h"

namespace {

// The second argument is a set of characters, not a suffix: with both separators in it, "data\/"
// becomes "data".
std::u16string WithoutTrailing(std::u16string text, const char16_t* characters) {
  while (!text.empty() && std::u16string_view(characters).find(text.back()) != std::u16string_view::npos)
    text.pop_back();
  return text;
}

std::u16string Trimmed(const std::u16string& text) {
  const size_t first = text.find_first_not_of(u" \t");
  return first == std::u16string::npos ? std::u16string() : WithoutTrailing(text.substr(first), u" \t");
}

// Every placeholder of the folder text replaced by the main folder, trimmed
// ("." when empty) and without its trailing separators.
std::u16string ExpandMainDataFolder(const std::u16string& folder, const std::u16string& mainFolder) {
  std::u16string main = Trimmed(mainFolder);
  if (main.empty()) main = u".";
  main = WithoutTrailing(main, u"\\/");
  std::u16string text = folder;
  const std::u16string placeholder = kMainDataFolderPlaceholder;
  // The search goes on behind the inserted text. If the main folder itself held the placeholder,
  // searching from the same place would replace it again without end.
  for (size_t at = 0; (at = text.find(placeholder, at)) != std::u16string::npos; at += main.size())
    text.replace(at, placeholder.size(), main);
  return text;
}

// The buffer holds 260 characters and the terminator; a longer text is cut, so 300 characters
// leave the first 260.
void CopyPath(char16_t out[261], const std::u16string& text) {
  const size_t n = text.size() < 260 ? text.size() : 260;
  std::memcpy(out, text.data(), n * sizeof(char16_t));
  out[n] = 0;
}

}  // namespace

// Follows aliases until a name has none; a name without an alias comes back as it was given. With
// two entries there are at most three lookups: A to B, B to C, and one that finds nothing for C.
std::u16string CEngineCore::pszResolveAlias(const std::u16string& name) const {
  std::u16string current = name;
  // A chain longer than the table has entries would be a cycle.
  for (size_t steps = 0; steps <= m_aliases.nKeyCount(); ++steps) {
    const std::u16string* target = m_aliases.pFindTarget(current);
    if (!target) break;
    current = *target;
  }
  return current;
}

// The analysis and the known names are asked for the resolved name, but the open sources for the
// name as written, since they are registered under their own logical name.
bool CEngineCore::bIsKnownName(const std::u16string& name) {
  const std::u16string resolved = pszResolveAlias(name);
  return bAnalysisKnowsName(resolved) || nKnownNameKind(resolved) != 0 || pFindOpenDataSource(name) != nullptr;
}

// An open source is asked first, because it can tell a query result (8) or a view (9) from a plain
// file (0). When the answer is false, kind is left untouched.
bool CEngineCore::bNameKind(const std::u16string& name, int32_t* kind) {
  if (CDataSource* source = pFindOpenDataSource(name)) {
    *kind = source->bHoldsQueryResult() ? 8 : source->bIsView() ? 9 : 0;
    return true;
  }
  const std::u16string resolved = pszResolveAlias(name);
  if (bAnalysisKnowsName(resolved) || nKnownNameKind(resolved) != 0) {
    *kind = 0;
    return true;
  }
  if (bIsSqlKind5(resolved)) {
    *kind = 8;
    return true;
  }
  return false;
}

// A dot settles the matter: such a name is an item (1) or nothing (-1) and is not tried as a file,
// link or connection. The first dot divides it, so "A.B.C" asks for item "B.C" of file A. Without
// a dot, a file wins over a link of the same name, and a link over a connection.
int32_t CEngineCore::nClassifyName(const std::u16string& name) {
  const size_t dot = name.find(u'.');
  if (dot != std::u16string::npos) return bIsItemOfFile(name.substr(0, dot), name.substr(dot + 1)) ? 1 : -1;
  int32_t kind = 0;
  if (bNameKind(name, &kind)) return kind;
  if (bIsLinkName(name)) return 2;
  if (pFindConnection(name) || (m_analysis && m_analysis->bHasConnection(name))) return 7;
  return -1;
}

// A failure while looking counts as not being an item. bHasItem can raise, for one when there is
// no analysis to ask, and no exception may leave a noexcept method.
bool CEngineCore::bIsItemOfFile(const std::u16string& file, const std::u16string& item) noexcept {
  try {
    return bIsKnownName(file) && bHasItem(file, item);
  } catch (...) {
    return false;
  }
}

// Asks the first description that applies: that of a declared file, then that of an open source,
// then that of the analysis. An item missing from the first is not looked for in the next.
bool CEngineCore::bHasItem(const std::u16string& file, const std::u16string& item) {
  const std::u16string resolved = pszResolveAlias(file);
  if (nKnownNameKind(resolved) == kKnownDeclared) {
    CFileDescription* description = pKnownNameDescription(resolved);
    return description && description->pFindItem(item) != nullptr;
  }
  if (CDataSource* source = pFindOpenDataSource(file))
    return source->pGetDescription() && source->pGetDescription()->pFindItem(item) != nullptr;
  if (!m_analysis) RaiseCoreError(kErrNoDescriptionSource, 2, file.c_str());
  CFileDescription* description = pGetAnalysisFileByName(*m_analysis, resolved);
  const bool found = description->pFindItem(item) != nullptr;
  // Only the analysis lookup is paired with a release here, so the item is reduced to a bool
  // before the description goes.
  description->Release();
  return found;
}

// The record only serves the search. Copying it may fail, and that too is answered as false.
bool CEngineCore::bIsLinkName(const std::u16string& name) const noexcept {
  try {
    CAnalysisLink link;
    return bFindLink(name, &link);
  } catch (...) {
  }
  return false;
}

bool CEngineCore::bIsQueryOrView(const std::u16string& name) {
  CDataSource* source = pFindOpenDataSource(name);
  return source && (source->bHoldsQueryResult() || source->bIsView());
}

bool CEngineCore::bIsSqlKind5(const std::u16string&) const noexcept { return false; }

std::u16string CEngineCore::pszNameForQuery(const std::u16string& name) const { return pszResolveAlias(name); }

bool CEngineCore::bIsKnownOrNamed(const std::u16string& name) { return bIsKnownName(name); }

// The query is dropped first, because CheckNameFree refuses a name that an open query result or
// view still holds.
void CEngineCore::ReleaseQueryName(const std::u16string& name) {
  bDropQuery(name);
  CheckNameFree(name);
}

// The folder substitution applies to one text only: to the main folder when the folder contains
// the placeholder, otherwise to the folder itself. An empty text counts as "." in both cases.
void CEngineCore::BuildFolder(const std::u16string&, const std::u16string& folder, const std::u16string& mainFolder,
                              char16_t out[261]) const {
  if (folder.find(kMainDataFolderPlaceholder) != std::u16string::npos) {
    const std::u16string main = pszSubstituteFolder(mainFolder.empty() ? std::u16string(u".") : mainFolder);
    CopyPath(out, ExpandMainDataFolder(folder, main));
    return;
  }
  CopyPath(out, pszSubstituteFolder(folder.empty() ? std::u16string(u".") : folder));
}

std::u16string CEngineCore::pszSubstituteFolder(const std::u16string& folder) const {
  const std::u16string* replacement = m_folderSubstitutions.pFindReplacement(folder);
  return replacement ? *replacement : folder;
}

// The number is tried as a name in decimal digits, 12 as "12", and passed over while something
// bears that name. After INT32_MAX the count goes on at 1. The number is not reserved anywhere,
// but the counter has moved, so the next call starts behind it.
int32_t CEngineCore::nNextViewNumber() {
  CLocked locked(*this);
  for (;;) {
    m_uniqueNameCounter = m_uniqueNameCounter == INT32_MAX ? 1 : m_uniqueNameCounter + 1;
    const std::string digits = std::to_string(m_uniqueNameCounter);
    const std::u16string name(digits.begin(), digits.end());
    if (!bIsKnownName(name) && nKnownNameKind(name) != kKnownDeclared && !pFindOpenDataSource(name))
      return m_uniqueNameCounter;
  }
}
