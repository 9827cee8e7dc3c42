#pragma once
// Searching and sorting collection members of class instances by criteria:
// member names (or column keys) separated by ";", each optionally preceded
// by "+" (ascending, the default) or "-" (descending). The shared halving
// search and quicksort do the work; this supplies their callbacks.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct CCollectionMember;
class CExecContext;
class CRefString;
class CXError;
class ICollectionHost;
class IElementReader;
struct CStackEntry;
struct SSortRequest;

enum : uint32_t {
  kErrCriterionType = 2318,      // (element type name) member cannot be compared
  kErrCompareResult = 2319,      // (procedure name) comparison gave no integer
  kErrSearchValueCount = 2320,   // (expected count)
  kErrSearchStart = 2321,        // start position is not an integer
  kErrCriteriaNotText = 2322,
  kErrSearchUnsorted = 2327,
  kErrNoRememberedPosition = 3305,  // (class.member)
};

// Search modes of the seek operation.
enum : int32_t {
  kSeekHalvingChecked = 1,
  kSeekForward = 2,
  kSeekForwardNext = 3,
  kSeekBackwardPrevious = 4,
  kSeekBackward = 5,
  kSeekHalving = 6,
};

// Option bits of the caller's comparison options that criteria use.
constexpr uint32_t kCriteriaOptionMask = 0x19F0000;

struct SCriterion {
  std::u16string name;
  bool bAscending = true;
};

// Cuts the criteria text into names; runs of ";" count as one separator.
// False only when no memory is left.
bool ParseCriteria(std::u16string_view text, std::vector<SCriterion>* pOut) noexcept;

// With n criteria, n search values, or n + 1 whose last is the 1-based start
// position (*pnStart becomes it minus 1, else -1). False with error 2320
// (the count expected) or 2321.
bool bSplitSearchValues(size_t nCriteria, const CStackEntry* pValues, uint32_t nValues, int32_t* pnStart,
                        CExecContext* pContext, CXError* pError) noexcept;

// The position (0-based) compared by the search callbacks below; they answer
// <0, 0, >0 and set *pbFailed (leaving the error set) when a read fails.
struct ISeekElements {
  virtual int32_t nCount() noexcept = 0;
  // The search values against element i.
  virtual int32_t nCompareWithValues(int32_t i, bool* pbFailed) noexcept = 0;
  // Element i against element j, in the criteria's order.
  virtual int32_t nCompareElements(int32_t i, int32_t j, bool* pbFailed) noexcept = 0;

 protected:
  ~ISeekElements() = default;
};

// Runs a search mode. nStart is the 0-based start (-1: none) and
// pRemembered the remembered position (null: no memory entry; modes 3 and
// 4 then need a start).
// *pnFound becomes the 0-based position or -1. False with the error set:
// 2327 for unsorted elements in mode 1, 3305 (pszWhere) for modes 3 and 4
// without a position, nothing new for an unknown mode or a failed read.
bool bRunSeek(ISeekElements& elements, int32_t nMode, int32_t nStart, const int32_t* pRemembered,
              const char16_t* pszWhere, int32_t* pnFound, CXError* pError) noexcept;

// The first two seek arguments: the search mode and the criteria text.
// False when they are missing or the criteria are not text (2322 then).
bool bSeekModeAndText(const CStackEntry* pArguments, uint32_t nArguments, int32_t* pnMode, CRefString* pText,
                      CExecContext* pContext, CXError* pError) noexcept;

// Runs the seek of a collection member and stores the 1-based position
// found (-1: none) in *pResult; answers the collection status. The
// position found is remembered in the host's search memory under the key
// (ICollectionInfo slot 8; 0 keeps none).
uint32_t nSeekMember(ISeekElements& elements, const CCollectionMember& member, int32_t nMode, int32_t nStart,
                     uintptr_t nMemoryKey, CStackEntry* pResult, CExecContext* pContext, CXError* pError) noexcept;

// Sorts n elements with the shared quicksort; exchange(i, j) swaps two
// 0-based positions and answers false on failure. False when a comparison
// or an exchange failed (the sort stops doing work then).
struct ISortElements {
  virtual int32_t nCount() noexcept = 0;
  virtual int32_t nCompareElements(int32_t i, int32_t j, bool* pbFailed) noexcept = 0;
  virtual bool bExchange(int32_t i, int32_t j) noexcept = 0;

 protected:
  ~ISortElements() = default;
};
bool bRunSort(ISortElements& elements) noexcept;

// Two criterion values compared by the value comparison with the option
// bits of kCriteriaOptionMask (<0, 0, >0).
int32_t nCompareCriterionValues(const CStackEntry& a, const CStackEntry& b, uint32_t nOptions) noexcept;

// Exchanges two elements of a collection being sorted (0-based positions).
class IElementExchange {
 public:
  virtual bool bExchange(int32_t i, int32_t j) noexcept = 0;

 protected:
  ~IElementExchange() = default;
};

// An exchange that calls swap(i, j).
template <class Swap>
class CExchangeBy final : public IElementExchange {
 public:
  explicit CExchangeBy(Swap swap) noexcept : m_swap(swap) {}
  bool bExchange(int32_t i, int32_t j) noexcept override { return m_swap(i, j); }

 private:
  Swap m_swap;
};

// Elements read through a reader and ordered by the application's
// comparison procedure (request.pProcedure, named request.pszText: error
// 2319 when it gives no integer).
class CProcedureOrder final : public ISortElements {
 public:
  CProcedureOrder(IElementReader& reader, ICollectionHost& host, const SSortRequest& request,
                  IElementExchange& exchange, CExecContext* pContext, CXError* pError) noexcept
      : m_reader(reader), m_host(host), m_request(request), m_exchange(exchange), m_pContext(pContext),
        m_pError(pError) {}

  int32_t nCount() noexcept override;
  int32_t nCompareElements(int32_t i, int32_t j, bool* pbFailed) noexcept override;
  bool bExchange(int32_t i, int32_t j) noexcept override { return m_exchange.bExchange(i, j); }

 private:
  IElementReader& m_reader;
  ICollectionHost& m_host;
  const SSortRequest& m_request;
  IElementExchange& m_exchange;
  CExecContext* m_pContext;
  CXError* m_pError;
};
