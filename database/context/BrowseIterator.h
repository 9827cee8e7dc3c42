#pragma once
// A walk over a file's records that a loop owns: the file's logical name,
// the key walked (empty: the order of the record numbers) and the place
// saved for a later return (none until saved).
#include <memory>
#include <string>

#include "database/datasource/FileDataSource.h"

struct BrowseIterator {
  std::u16string file;
  std::u16string key;
  std::unique_ptr<CFilePosition> saved;
};
