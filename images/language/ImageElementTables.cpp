/*
 * Builds the records that describe the image functions and constants, and answers queries for
 * their addresses and counts. The constant rows are expanded once into a Tables object, whose
 * function records point to syntax lists, whose entries in turn point to signatures and handlers.
 * That object must stay in place unchanged as long as the records are in use. Functions are
 * numbered from 1 and constants continue after them, in step with the names block.
 */
#include "images/language/ImageElementTables.h"

#include <initializer_list>
#include <iterator>
#include <vector>

#include "common/containers/BuiltOnce.h"
#include "images/language/ImageHandlers.h"
#include "images/language/ImageNames.h"

namespace {

using Handler = void (*)(void*, CComponentBase*, void**);

// Signature codes: the result first, then the parameters.
constexpr uint32_t kNone = 0, kBool = 1, kInt = 8, kText = 16, kValue = 31, kObject = 30, kTagText = 121,
                   kName = 122;
// The component number takes bits 16 to 23 of a function's packed word, between the syntax count
// above it and the function's index below.
constexpr uint32_t kComponentWord = 25u << 16;
constexpr uint32_t kOpenList = 0x80;  // the arguments as they are: the drawing element takes them
// Functions and constants share one number sequence: with 17 functions, the first constant is
// number 18 and the last is 57.
constexpr uint32_t kFirstConstantName = kImageFunctionCount + 1;

// In rows that list parameters, flags repeats how many there are, so the two must be changed
// together. Forwarded rows list none and carry kOpenList instead.
struct SyntaxRow {
  std::initializer_list<uint32_t> parameters;
  uint32_t flags;
};

struct FunctionRow {
  uint32_t flags;
  uint32_t result;
  Handler handler;
  std::initializer_list<SyntaxRow> syntaxes;
};

// kRedirect goes with functions that have one forwarded syntax, and kRedirectTwice with those that
// have two.
constexpr uint32_t kRedirect = 0xC3228401, kPlain = 0xC3228600, kRedirectTwice = 0xC3228601;
constexpr std::initializer_list<SyntaxRow> kForwardedOnce = {{{}, kOpenList}};
constexpr std::initializer_list<SyntaxRow> kForwardedTwice = {{{}, kOpenList}, {{}, kOpenList}};

// A row's position fixes its function number: the first row is function 1. Moving a row would
// attach its handler to another function's name.
const FunctionRow kFunctions[] = {
    {kRedirect, kBool, ForwardToDrawingHandler<30>, kForwardedOnce},
    {kRedirect, kBool, ForwardToDrawingHandler<31>, kForwardedOnce},
    {kRedirect, kBool, ForwardToDrawingHandler<32>, kForwardedOnce},
    {kRedirect, kBool, ForwardToDrawingHandler<33>, kForwardedOnce},
    {kRedirect, kBool, ForwardToDrawingHandler<29>, kForwardedOnce},
    {kPlain, kValue, EmptyValueHandler, {{{kObject, kInt}, 2}}},
    {kPlain, kTagText, EmptyTextHandler, {{{kObject}, 1}}},
    {kPlain, kNone, NothingHandler, {{{kObject}, 1}}},
    {kRedirectTwice, kBool, ForwardToDrawingHandler<28>, kForwardedTwice},
    {kRedirectTwice, kBool, ForwardToDrawingHandler<34>, kForwardedTwice},
    {kRedirectTwice, kBool, ForwardToDrawingHandler<35>, kForwardedTwice},
    {kRedirectTwice, kBool, ForwardToDrawingHandler<36>, kForwardedTwice},
    {kPlain, kInt, ZeroHandler, {{{kObject}, 1}, {{kObject, kInt}, 2}}},
    {kPlain, kInt, ZeroHandler, {{{kObject}, 1}, {{kObject, kInt}, 2}, {{kObject, kInt, kInt}, 3},
                                 {{kObject, kInt, kInt, kInt}, 4}}},
    {kPlain, kText, EmptyTextHandler, {{{kName}, 1}, {{kName, kName}, 2}, {{kName, kName, kName}, 3}}},
    {kPlain, kInt, ZeroHandler, {{{kName}, 1}}},
    {kPlain, kBool, FalseHandler, {{{kName}, 1}, {{kName, kName}, 2}}},
};
// This catches a missing or surplus row, but not two rows in the wrong order.
static_assert(std::size(kFunctions) == kImageFunctionCount);

// Picture tag numbers (the first stands for no tag), then plain values.
constexpr uint32_t kConstantValues[] = {
    0x10000, 0x8298, 0x010F, 0x010E, 0x0110, 0x0112, 0x011A, 0x011B, 0x0128, 0x9003,
    0x829A,  0x829D, 0x9000, 0x9102, 0x9201, 0x9202, 0x9203, 0x9204, 0x9205, 0x9206,
    0x9207,  0x9208, 0x9209, 0x920A, 0x9286, 0xA002, 0xA003, 0x0131, 0x8822, 0x927C,
    1,       3,      4,      9,      2,      10,     5,      7,      8,      16,
};
static_assert(std::size(kConstantValues) == kImageConstantCount);
constexpr uint32_t kConstantTypeWord = 0x819;

// The index counts from 0 within the constants. Index 38 is the plain value 8, number 56, and
// index 39 is the value 16, number 57; each of the two has its own flags.
uint32_t nConstantFlags(uint32_t index) {
  if (index <= 26) return 0x03200010;
  if (index <= 37) return 0x03200210;
  return index == 38 ? 0x01200210 : 0x01200410;
}

// The records hold the addresses of the inner vectors' buffers as plain integers. Growing an outer
// vector moves the inner ones and keeps their buffers, but copying a Tables would leave the copy's
// records pointing into the original.
struct Tables {
  std::vector<std::vector<uint32_t>> signatures;
  std::vector<std::vector<SOverloadEntry>> syntaxes;
  std::vector<SElementRecord> functions;
  std::vector<SElementRecord> constants;

  Tables() {
    uint32_t index = 0;
    for (const FunctionRow& function : kFunctions) {
      // This reference stays valid through the inner loop because syntaxes grows only once for
      // each function.
      std::vector<SOverloadEntry>& list = syntaxes.emplace_back();
      for (const SyntaxRow& syntax : function.syntaxes) {
        std::vector<uint32_t>& signature = signatures.emplace_back();
        signature.push_back(function.result);
        signature.insert(signature.end(), syntax.parameters);
        // A zero ends each signature. Function 6 gets 31, 30, 8, 0: a value as the result, an
        // object and an integer as parameters, then the end.
        signature.push_back(0);
        // The signature is complete before its address is taken; a later push_back could move its
        // buffer.
        list.push_back({reinterpret_cast<uintptr_t>(function.handler), {0, 0, 0},
                        reinterpret_cast<uintptr_t>(signature.data()), syntax.flags});
      }
      // The list's address is taken only after its last entry is in place. The packed word holds
      // the syntax count, component and index: function 14 has four syntaxes and index 13, which
      // gives 0x0419000D.
      functions.push_back({index + 1, 0, 0, 0, function.flags, 1,
                           uint32_t(list.size()) << 24 | kComponentWord | index,
                           reinterpret_cast<uintptr_t>(list.data())});
      ++index;
    }
    for (uint32_t i = 0; i < kImageConstantCount; ++i)
      constants.push_back({kFirstConstantName + i, 0, 0, 0, nConstantFlags(i), 0, kConstantValues[i], kConstantTypeWord});
  }
};

// The result is null when the tables could not be built, so both table functions test it before
// use.
const Tables* pTables() noexcept { return pBuiltOnce<Tables>(); }

}  // namespace

const SElementRecord* ImageFunctionTable() noexcept {
  const Tables* tables = pTables();
  return tables ? tables->functions.data() : nullptr;
}

const SElementRecord* ImageConstantTable() noexcept {
  const Tables* tables = pTables();
  return tables ? tables->constants.data() : nullptr;
}

// Addresses, counts and sizes all come back as the same integer type, and the query tells the
// caller which one it has. The counts are constants and do not show whether a table was built, so
// a table address of 0 has to be tested separately.
uintptr_t nImageLanguageInfo(uint32_t query, uint32_t) noexcept {
  switch (query) {
    case kInfoConstants: return reinterpret_cast<uintptr_t>(ImageConstantTable());
    case kInfoConstantCount: return kImageConstantCount;
    case kInfoFunctions: return reinterpret_cast<uintptr_t>(ImageFunctionTable());
    case kInfoFunctionCount: return kImageFunctionCount;
    case kInfoNamesBlock: return reinterpret_cast<uintptr_t>(ImageNamesBlock().data());
    case kInfoNamesBlockSize: return ImageNamesBlock().size();
    default: return 0;
  }
}
