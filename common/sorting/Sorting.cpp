#include "common/sorting/Sorting.h"

#include <cstddef>
#include <utility>

namespace {

// Segments of at most this many elements are finished by a selection pass.
constexpr int32_t kSelectionCutoff = 8;

// Sorts [lo, hi] by repeatedly moving the first largest element to the end.
bool bSelectionSort(ISortable& c, int32_t lo, int32_t hi)
{
    for (; hi > lo; --hi) {
        int32_t largest = lo;
        for (int32_t k = lo + 1; k <= hi; ++k) {
            int32_t result;
            if (!c.bCompare(k, largest, result))
                return false;
            if (result > 0)
                largest = k;
        }
        if (largest != hi && !c.bSwap(largest, hi))
            return false;
    }
    return true;
}

// Partitions [lo, hi] around its middle element; pivot gets the pivot's final
// position.
bool bPartition(ISortable& c, int32_t lo, int32_t hi, int32_t& pivot)
{
    if (!c.bSwap(lo + (hi - lo + 1) / 2, lo))
        return false;
    int32_t up = lo;
    int32_t down = hi + 1;
    int32_t result;
    for (;;) {
        // Rise while at most equal to the pivot, fall while at least equal.
        for (++up; up <= hi; ++up) {
            if (!c.bCompare(up, lo, result))
                return false;
            if (result > 0)
                break;
        }
        for (--down; down > lo; --down) {
            if (!c.bCompare(down, lo, result))
                return false;
            if (result < 0)
                break;
        }
        if (down < up)
            break;
        if (!c.bSwap(up, down))
            return false;
    }
    pivot = down;
    return down == lo || c.bSwap(lo, down);
}

// Compares and swaps positions of an index array of element numbers.
class CIndexOrder final : public ISortable {
public:
    CIndexOrder(ISortable& elements, std::vector<int32_t>& index) : m_elements(elements), m_index(index) {}

    int32_t nCount() override { return static_cast<int32_t>(m_index.size()); }

    bool bCompare(int32_t i, int32_t j, int32_t& result) override
    {
        if (!m_elements.bCompareValues(m_index[i], m_index[j], result))
            return false;
        // Equal elements are ordered by element number, which keeps them in
        // their original order.
        if (result == 0)
            result = m_index[i] - m_index[j];
        return true;
    }

    bool bSwap(int32_t i, int32_t j) override
    {
        std::swap(m_index[i], m_index[j]);
        return true;
    }

    bool bCompareValues(int32_t a, int32_t b, int32_t& result) override
    {
        return m_elements.bCompareValues(a, b, result);
    }

private:
    ISortable& m_elements;
    std::vector<int32_t>& m_index;
};

} // namespace

bool bQuickSort(ISortable& c)
{
    int32_t count = c.nCount();
    if (count < 0)
        return false;
    struct Segment {
        int32_t lo, hi;
    };
    std::vector<Segment> pending;
    Segment s{0, count - 1};
    for (;;) {
        if (s.hi - s.lo + 1 <= kSelectionCutoff) {
            if (!bSelectionSort(c, s.lo, s.hi))
                return false;
        } else {
            int32_t pivot;
            if (!bPartition(c, s.lo, s.hi, pivot))
                return false;
            Segment left{s.lo, pivot - 1};
            Segment right{pivot + 1, s.hi};
            bool leftWork = left.hi > left.lo;
            bool rightWork = right.hi > right.lo;
            if (leftWork && rightWork) {
                bool leftLarger = left.hi - left.lo > right.hi - right.lo;
                pending.push_back(leftLarger ? left : right);
                s = leftLarger ? right : left;
                continue;
            }
            if (leftWork || rightWork) {
                s = leftWork ? left : right;
                continue;
            }
        }
        if (pending.empty())
            return true;
        s = pending.back();
        pending.pop_back();
    }
}

bool bIndexSort(ISortable& c, std::vector<int32_t>& index)
{
    int32_t count = c.nCount();
    if (count < 0)
        return false;
    if (index.size() != static_cast<size_t>(count)) {
        index.resize(count);
        for (int32_t i = 0; i < count; ++i)
            index[i] = i;
    }
    CIndexOrder order(c, index);
    return bQuickSort(order);
}

int32_t nBinarySearch(ISearchable& c, int32_t& index, bool checkOrder)
{
    index = -1;
    int32_t n = c.nCount(0);
    if (n < 0)
        return kSearchFailed;
    int32_t lo = 0;
    int32_t result;
    while (n > 0) {
        if (checkOrder && n > 1) {
            if (!c.bCompare(lo, lo + n - 1, result))
                return kSearchFailed;
            if (result > 0)
                return kSearchOutOfOrder;
        }
        int32_t mid = n % 2 != 0 ? lo + n / 2 : lo + n / 2 - 1;
        if (!c.bCompareKey(mid, result))
            return kSearchFailed;
        if (result == 0) {
            index = mid;
            return kSearchDone;
        }
        if (result < 0) {
            n = n % 2 != 0 ? n / 2 : n / 2 - 1;
        } else {
            lo = mid + 1;
            n = n / 2;
        }
    }
    return kSearchDone;
}

bool bLinearSearch(ISearchable& c, int32_t& index, int32_t start, bool forward)
{
    index = -1;
    int32_t count = c.nCount(start);
    if (count < 0)
        return false;
    int32_t step = forward ? 1 : -1;
    int32_t i = forward ? (start < 0 ? 0 : start) : (start >= count ? count - 1 : start);
    for (; i >= 0 && i < count; i += step) {
        int32_t result;
        if (!c.bCompareKey(i, result))
            return false;
        if (result == 0) {
            index = i;
            return true;
        }
    }
    return true;
}
