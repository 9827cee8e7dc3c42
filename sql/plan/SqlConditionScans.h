#pragma once
// Two scans of a condition tree over the columns it reads: whether the
// key columns it uses have text-like parts or are binary, and whether the
// texts it compares are stored with a fixed length.
#include <cstdint>
#include <vector>

namespace sql {

class CSqlColumnRefNode;
class CSqlQueryNode;

// What the execution layer knows of a column the condition reads.
struct SqlColumnFacts {
  int32_t nItemType = 0;
  std::vector<int32_t> PartTypes;  // the item types of its parts; empty when not made of parts
  bool bFixedLength = false;       // the text is stored with a fixed length
  int32_t nLength = 0;
};

class ISqlColumnFacts {
 public:
  // False when the column is unknown.
  virtual bool bDescribe(const CSqlColumnRefNode& column, SqlColumnFacts& facts) = 0;

 protected:
  ~ISqlColumnFacts() = default;
};

// Stops once both flags are set.
void ScanKeyColumnTypes(CSqlQueryNode* node, ISqlColumnFacts& facts, bool& hasTextPart, bool& hasBinary);
// Does not look into function calls nor into a CAST to a non-text type;
// maxLength (may be null) is raised to the longest fixed text met, and
// makes the scan see every column.
void ScanFixedLengthText(CSqlQueryNode* node, ISqlColumnFacts& facts, bool& hasFixed, bool& hasOther,
                         int32_t* maxLength);

}  // namespace sql
