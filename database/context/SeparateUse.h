#pragma once
// The use of a separate data source that an operation opens for itself,
// given back on every path.
#include "database/datasource/FileDataSource.h"

class CSeparateUse {
 public:
  explicit CSeparateUse(CFileDataSource& source) noexcept : m_source(source) {}
  ~CSeparateUse() {
    try {
      m_source.ReleaseUse();
    } catch (...) {
    }
  }
  CSeparateUse(const CSeparateUse&) = delete;
  CSeparateUse& operator=(const CSeparateUse&) = delete;

 private:
  CFileDataSource& m_source;
};
