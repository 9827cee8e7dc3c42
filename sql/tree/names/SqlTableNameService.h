#pragma once
// The service that gives the tables of a command the names they are known
// by where the command runs.
#include <string>

namespace sql {

class ISqlTableNameService {
 public:
  // The name that stands for the table there; empty when it keeps its own.
  virtual std::u16string GetSubstituteName(const std::u16string& table) = 0;

 protected:
  ~ISqlTableNameService() = default;
};

}  // namespace sql
