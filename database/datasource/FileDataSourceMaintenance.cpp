// The index check and the reindex of a data file through its data source.
#include "database/datasource/FileDataSource.h"
#include "database/datasource/FileDataSourceErrors.h"
#include "database/foundation/ProgressGauge.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/localfile/LocalFile.h"
#include "database/settings/FileSettings.h"

bool CFileDataSource::bCheckIndex(const char16_t* keyName, std::u16string* report) {
  CPhysicalFile& file = File();
  const bool all = !keyName || !*keyName || std::u16string_view(keyName) == u"*";
  const CItemDescription* item = all ? nullptr : file.pGetDescription()->pFindItem(keyName);
  // An item that is no key has no index to check.
  if (!all && (!item || !item->bIsKey())) return true;
  CFileLock lock(file);
  std::u16string lines;
  file.VerifyIndex(item, lines);
  if (report) *report = lines;
  return lines.empty();
}

void CFileDataSource::Reindex(uint32_t options, CProgressGauge* gauge, uint32_t fill) {
  constexpr uint32_t kNeedsServerCapability = 0x0800, kByCopy = 0x1000;
  if (options & kNeedsServerCapability) RaiseSourceError(kErrServerReindex, 33, LogicalName());
  const std::u16string& password = Settings().Password();
  const char16_t* given = password.empty() ? nullptr : password.c_str();
  if (options & kByCopy) File().ReindexByCopy(gauge, given);
  else File().Reindex(options, gauge, fill, given);
  ResetKeyCursors();
  // The caller's gauge is completed whatever steps the run gave it.
  if (gauge) gauge->SetPosition(gauge->nEndValue());
}
