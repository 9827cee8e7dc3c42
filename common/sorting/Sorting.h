#pragma once
// Sorting and searching of the language's arrays and lists through small
// interfaces that the container implements, so the library never needs to
// know how the elements are stored.
#include <cstdint>
#include <vector>

class ISortable {
public:
    // Number of elements, -1 when unavailable.
    virtual int32_t nCount() = 0;
    // Compares elements i and j: result negative, 0 or positive; false when
    // the comparison failed.
    virtual bool bCompare(int32_t i, int32_t j, int32_t& result) = 0;
    virtual bool bSwap(int32_t i, int32_t j) = 0;
    // Compares two elements given by their own indexes (index sort).
    virtual bool bCompareValues(int32_t a, int32_t b, int32_t& result) = 0;

protected:
    ~ISortable() = default;
};

class ISearchable {
public:
    // Number of elements, -1 when unavailable; may prepare the sought key
    // for a search that begins at start.
    virtual int32_t nCount(int32_t start) = 0;
    // Compares elements i and j (order check of the binary search).
    virtual bool bCompare(int32_t i, int32_t j, int32_t& result) = 0;
    // Compares element i with the sought key: negative when the key comes
    // before the element.
    virtual bool bCompareKey(int32_t i, int32_t& result) = 0;

protected:
    ~ISearchable() = default;
};

// Sorts the elements in place; false when any operation fails.
bool bQuickSort(ISortable& container);

// Sorts an array of element numbers instead of the elements; equal elements
// keep their order. An index whose size differs from the count is refilled
// with 0, 1, 2 ... first.
bool bIndexSort(ISortable& container, std::vector<int32_t>& index);

enum : int32_t {
    kSearchDone = 0,       // index set (-1 when no element equals the key)
    kSearchOutOfOrder = 1, // checkOrder found a range not in order
    kSearchFailed = 2,     // an operation failed
};

// Binary search of a sorted container for an element equal to the key.
int32_t nBinarySearch(ISearchable& container, int32_t& index, bool checkOrder);

// First element equal to the key from start, forwards up to the count or
// backwards down to 0; index -1 when none; false when an operation failed.
bool bLinearSearch(ISearchable& container, int32_t& index, int32_t start, bool forward);
