// Aliases of the core's files: declared for the files of a list, checked
// first (the target known, the alias a name of no file, at most 255
// characters), and removed by their targets or by themselves, the data
// source open under each alias closed first.
#include <vector>

#include "database/component/DatabaseModule.h"
#include "database/datasource/DataSource.h"
#include "database/engine/EngineErrors.h"
#include "database/engine/core/EngineCore.h"

namespace {

constexpr size_t kMaxAliasLength = 255;

// The names of a comma-separated list, empty ones left out.
std::vector<std::u16string> ListNames(const std::u16string& list) {
  std::vector<std::u16string> names;
  for (size_t start = 0; start <= list.size();) {
    const size_t comma = std::min(list.find(u',', start), list.size());
    if (comma > start) names.push_back(list.substr(start, comma - start));
    start = comma + 1;
  }
  return names;
}

}  // namespace

void CEngineCore::DeclareAliases(const std::u16string& targets, const std::u16string& aliases) {
  CLocked locked(*this);
  const std::vector<std::u16string> files = ListNames(targets), names = ListNames(aliases);
  for (size_t i = 0; i < files.size() && i < names.size(); ++i) {
    const std::u16string& target = files[i];
    const std::u16string& alias = names[i];
    if (alias.size() > kMaxAliasLength) RaiseCoreError(kErrAliasTooLong, 70, alias.c_str());
    if (!bIsKnownName(target)) RaiseCoreError(m_analysis ? kErrFileNotInAnalysis : kErrUnknownTarget, 71,
                                              target.c_str());
    if (bIsKnownName(alias)) RaiseCoreError(kErrAliasIsKnown, 72, alias.c_str());
    m_aliases.AddAlias(alias, nullptr, target);
  }
}

void CEngineCore::CloseAliasSource(const std::u16string& alias) {
  if (CDataSource* open = pFindOpenDataSource(alias)) CloseDataSource(open);
}

void CEngineCore::RemoveAliasesOf(const std::u16string& targets) {
  CLocked locked(*this);
  if (targets == u"*") {
    for (CDataSource* source : OpenSources())
      if (m_aliases.pFindTarget(source->LogicalName())) CloseDataSource(source);
    m_aliases.RemoveAll();
    return;
  }
  std::vector<std::u16string> files = ListNames(targets);
  if (files.empty()) {
    if (!m_current) RaiseCoreError(kErrNoCurrentSource, 73);
    files.push_back(m_current->LogicalName());
  }
  for (const std::u16string& target : files) {
    std::u16string first, second;
    while (m_aliases.bTakeTarget(target, &first, &second)) {
      CloseAliasSource(first);
      if (!second.empty()) CloseAliasSource(second);
    }
  }
}

void CEngineCore::RemoveAliases(const std::u16string& aliases) {
  CLocked locked(*this);
  std::vector<std::u16string> names = ListNames(aliases);
  if (names.empty()) {
    if (!m_current) RaiseCoreError(kErrNoCurrentSource, 74);
    names.push_back(m_current->LogicalName());
  }
  for (const std::u16string& alias : names) {
    if (!m_aliases.pFindTarget(alias)) RaiseCoreError(kErrNotAnAlias, 75, alias.c_str());
    CloseAliasSource(alias);
    m_aliases.RemoveAlias(alias);
  }
}
