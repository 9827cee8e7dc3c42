#pragma once
// The records of a local file's first key in key order, its tree checked.
#include <cstdint>
#include <vector>

#include "database/localfile/IndexTree.h"
#include "database/localfile/LocalFile.h"

inline std::vector<int64_t> KeyWalk(CLocalFile& file) {
  CLocalFileKeys& keys = *file.pKeys();
  keys.IndexFile().BeginAccess(kAccessModeRead, 0);
  std::vector<int64_t> records;
  CKeyCursor cursor;
  int64_t record = -1;
  if (keys.Tree(0).bReadFirstLast(&record, &cursor, false)) {
    do records.push_back(record);
    while (keys.Tree(0).nMove(&record, cursor, 1, 1, false, nullptr) == 1);
  }
  keys.Tree(0).CheckIntegrity();
  keys.IndexFile().EndRead();
  return records;
}
