#pragma once
// Errors raised by query results and views: their fill, sort, storage and
// write back, with the result's name among the message's inserts.
#include <cstdint>
#include <string>

enum QueryError : uint32_t {
  kErrSourceNotUpdatable = 71705,   // (result) a write carried to a source that cannot be written
  kErrSourceNotDirect = 71707,      // (result) a write carried to a source that is no stored table
  kErrGroupedResult = 71708,        // (result) a grouped result written to its source
  kErrNoReadInOrder = 71041,        // (result) a next or previous read in the result's order before a first
  kErrResultOnDisk = 71904,         // (result) the orders of a result already in a data file
  kErrDiskCompositeSort = 71906,    // (result) a sort on several items of a result in a data file
  kErrDistinctNeedsSort = 71907,    // (result) distinct rows asked without a sort
  kErrWriteBackRefused = 71908,     // (result) a write back the execution did not allow
  kErrFillFailed = 71910,           // (result) rows of the source could not be read or added
  kErrFillReadFailure = 71911,      // an unexpected failure reading a source row
  kErrFillAppendFailure = 71912,    // an unexpected failure adding a row
  kErrViewNoSource = 71913,         // (name) a view of a merge that is not open
  kErrWriteBackFailed = 71914,      // (result) rows that could not be written back
  kErrWriteBackReadFailure = 71915, // an unexpected failure reading a row to write back
  kErrWriteBackWriteFailure = 71916,  // an unexpected failure writing a row back
  kErrRecordBeyondResult = 71919,   // (number, result) a write on a row past the result
  kErrAsynchronousFill = 71920,     // (result) the fill of the result on its worker failed
  kErrDescriptionsDiffer = 70120,   // (first, second) views of different items merged
};

inline constexpr uint32_t kModuleQuery = 25;

[[noreturn]] void RaiseQueryError(uint32_t code, uint32_t location, const std::u16string& first,
                                  const std::u16string& second = u"");
