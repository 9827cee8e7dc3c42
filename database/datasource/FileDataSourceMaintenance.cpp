// The index check of a data file through its data source.
#include "database/datasource/FileDataSource.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/localfile/LocalFile.h"

bool CFileDataSource::bCheckIndex(const char16_t* keyName, std::u16string* report) {
  CLocalFile& file = LocalFile();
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
