#pragma once
// The object through which a check pass verifies the table and column names
// of a command. Each checking situation has its own implementation; all of
// them record their messages in the status block they carry.
#include <cstdint>
#include <string>
#include <vector>

#include "sql/tree/commands/SqlCommand.h"
#include "sql/tree/names/SqlColumnDescription.h"

namespace sql {

class CSqlColumnName;
class CSqlStatus;
struct SqlTableSource;

// Answers of CheckTable and CheckQualifiedColumn.
enum SqlCheckAnswer : int32_t { kCheckPassed = 0, kCheckWarned = 1, kCheckStopped = 2 };

// Answers of FindColumn.
enum SqlFindAnswer : int32_t {
  kFindInSource = 0,
  kFindWarned = 1,
  kFindStopped = 2,
  kFindMissing = 3,
  kFindUnbound = 4,  // accepted, bound without a description
  kFindAlias = 5,    // an alias of the select list
  kFindUnusable = 6,
};

// Bits of the resolver's flags.
enum SqlResolverFlags : uint8_t {
  kResolverStarted = 0x01,
  kResolverDescriptions = 0x02,
  kResolverGroupingModes = 0x06,  // bits 1-2: the grouping mode of the check
  kResolverBindListOnly = 0x08,  // bind names even when the command only collects them
};

// Answers of nGetViewText.
enum SqlViewAnswer : int32_t { kNoView = 0, kViewFound = 1, kViewFailed = 2 };

// Checking modes.
enum SqlCheckingMode : int32_t { kCheckingFilter = 0, kCheckingEngine = 1, kCheckingDescriptions = 2 };

// The pseudo-table of a SELECT without tables, and the one column it has.
inline constexpr char16_t kDualTable[] = u"DUAL";
inline constexpr char16_t kDualColumn[] = u"dummy";

class ISqlNameResolver {
 public:
  ISqlNameResolver(CSqlStatus* status, uint8_t flags, int32_t checkingMode) noexcept
      : pStatus(status), nResolverFlags(flags), nCheckingMode(checkingMode) {}
  virtual ~ISqlNameResolver() = default;
  ISqlNameResolver(const ISqlNameResolver&) = delete;
  ISqlNameResolver& operator=(const ISqlNameResolver&) = delete;

  // A SqlCheckAnswer: whether the table is known, or how its absence was reported.
  virtual int32_t CheckTable(const std::u16string& name, CSqlCommand* command, const SqlNamePosition& position) = 0;
  // A SqlCheckAnswer for the column of a source found by its qualifier;
  // any other answer: reported as a warning, resolved without binding.
  virtual int32_t CheckQualifiedColumn(const std::u16string& name, const SqlTableSource& source,
                                       CSqlCommand* command, const SqlNamePosition& qualifierPosition,
                                       const SqlNamePosition& namePosition, bool bAliasBound) = 0;
  // True when subscript is -1, or when it lies within the column's array.
  virtual bool bCheckSubscript(const std::u16string& qualifier, const std::u16string& name, int32_t subscript,
                               CSqlCommand* command);
  // Unqualified lookup (a SqlFindAnswer); kFindInSource gives the column
  // its qualifier and source name.
  virtual int32_t FindColumn(CSqlColumnName& column, CSqlCommand* command, int32_t mode) = 0;
  // The same through the FROM sources only.
  virtual int32_t FindColumnInSources(CSqlColumnName& column, CSqlCommand* command, bool bJoinColumns) = 0;
  // Makes the table current for nGetColumnCount and GetColumnName; false
  // when there is no such table.
  virtual bool bOpenTable(const std::u16string& name, CSqlCommand* command) = 0;
  virtual void ClearCurrentTable() = 0;
  virtual int32_t nGetColumnCount() = 0;
  virtual std::u16string GetColumnName(int32_t index) = 0;
  // The description of a column of the table the qualifier names; false
  // (and out untouched) when there is none.
  virtual bool DescribeColumn(const std::u16string& qualifier, const std::u16string& name, CSqlCommand* command,
                              SqlColumnDescription& out) = 0;
  virtual int32_t nGetArraySize(const std::u16string& table, const std::u16string& column, CSqlCommand* command) = 0;
  // A SqlViewAnswer: whether the table is a view, whose text then fills
  // text; kViewFailed when the question failed (the status says why).
  virtual int32_t nGetViewText(const std::u16string& /*name*/, std::u16string& /*text*/) { return kNoView; }

  // The three words a bound column's description leaves.
  void ClearResults() noexcept { nResults[0] = nResults[1] = nResults[2] = 0; }
  // Records a message with its place and arguments: a SqlCheckAnswer.
  int32_t nReport(int32_t message, const SqlNamePosition& position, const std::u16string& argument,
                  std::vector<std::u16string> moreArguments = {});
  // Records a message: 1 when it is only a warning, 0 when checking must stop.
  int32_t nRecord(int32_t message, const SqlNamePosition& position, const std::u16string& argument,
                  std::vector<std::u16string> moreArguments = {});

  CSqlStatus* pStatus;
  int32_t nResults[3] = {0, 0, 0};
  uint8_t nResolverFlags;
  int32_t nCheckingMode;
};

}  // namespace sql
