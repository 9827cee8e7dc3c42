// The memo item a data source finds by the name or number of an item.
#include "database/datasource/FileDataSource.h"
#include "database/datasource/FileDataSourceErrors.h"
#include "database/descriptions/ItemDescription.h"
#include "database/records/SourceMemoItem.h"

CSourceMemoItem& CFileDataSource::pGetMemoItem(const std::u16string& nameOrNumber) const {
  CSourceItem& item = pGetItemByNameOrNumber(nameOrNumber);
  auto* memo = dynamic_cast<CSourceMemoItem*>(&item);
  if (!memo) RaiseSourceError(kErrNotAMemo, 27, LogicalName(), item.pGetDescription()->Name());
  return *memo;
}
