#pragma once
// The context's services to the language functions on arrays: properties,
// added and inserted rows, dimensioning from the stack, searches over
// columns and member keys, and callbacks of application procedures on
// elements.
#include <cstdint>
#include <string>
#include <string_view>

#include "vm/types/valuetypes/ValueType.h"
#include "vm/variables/collections/CollectionSearch.h"

// Errors of the array services (the others are the arrays' own).
enum : uint32_t {
  kErrDimensionNotDynamic = 2306,
  kErrDimensionFixedArray = 2308,
  kErrSortKeysNoMembers = 2316,
};

// Properties of GetArrayProperty.
enum : uint32_t {
  kArrayPropDimensions = 1,
  kArrayPropDimensionSize = 2,
  kArrayPropTypeNumber = 3,
  kArrayPropElementSize = 4,
  kArrayPropAllocatedBytes = 5,
  kArrayPropDynamic = 6,
  kArrayPropElementCount = 7,
  kArrayPropRows = 8,
  kArrayPropColumns = 9,
  kArrayPropFalse = 10,
  kArrayPropZero = 11,
  kArrayPropFlagBit0 = 13,
  kArrayPropGrowth = 14,
};
// A dimension number that stands for the first dimension.
constexpr int32_t kArrayFirstDimension = 0x7FFFFFFF;

// A whole-element search of an array of structures given a structure that
// is not a dynamic structure.
constexpr uint32_t kErrWholeStructureNotDynamic = 2340;

// Search types of bSearchArray: the collection seek's modes.
enum : int32_t {
  kArraySearchSorted = kSeekHalvingChecked,
  kArraySearchForward = kSeekForward,
  kArraySearchNext = kSeekForwardNext,
  kArraySearchPrevious = kSeekBackwardPrevious,
  kArraySearchBackward = kSeekBackward,
  kArraySearchSortedQuiet = kSeekHalving,
};

// Answers of nPrepareSortKeys.
enum : int32_t {
  kSortKeysPathsFailed = 0,
  kSortKeysFailed = 1,
  kSortKeysMembers = 2,
  kSortKeysPaths = 3,
};

// One element seen as a variable: its type and its address.
struct SVariableView {
  CValueType type;
  uint8_t* pElement = nullptr;
};

// The member names of a key text ("a;-b") as a list of zero-terminated
// names ended by an empty name ("a\0-b\0\0"); runs of ';' count as one.
std::u16string MemberNameList(std::u16string_view text);
// The number of names of such a list.
uint32_t nNamesInList(const char16_t* pszNames) noexcept;
// Whether a key text names member paths rather than plain members: it has
// '.', ':' or '['.
bool bNamesMemberPaths(std::u16string_view text) noexcept;

// Gives the array objects the context's adds, row inserts and searches
// (library start).
void InstallArrayServiceHooks() noexcept;
