/*
 * Turns the compact rows below into the linked records that the virtual machine reads, and answers
 * its numbered queries with their addresses and counts. One Tables object owns the records
 * together with the syntax lists and signatures they point to, so it must outlive every use of an
 * address taken from it. It is built on the first request through pTables, and a failed build
 * reaches the query as a null table, hence as 0.
 */
#include "barcodes/language/BarcodeElementTables.h"

#include <initializer_list>
#include <iterator>
#include <memory>
#include <vector>

#include "barcodes/language/BarcodeFunctions.h"
#include "barcodes/language/BarcodeNames.h"
#include "barcodes/language/BarcodeTypeRecord.h"
#include "common/containers/BuiltOnce.h"

namespace barcodes {

namespace {

// Signature codes: results first, then the parameters.
constexpr uint32_t kBool = 1, kInt = 8, kValue = 31, kTextResult = 0x82, kText = 0x83;
constexpr uint32_t kComponentWord = 40u << 16;

struct SyntaxRow {
  std::initializer_list<uint32_t> parameters;
  BarcodeHandler handler = nullptr;
};

struct FunctionRow {
  uint32_t flags;
  uint32_t result;
  std::initializer_list<SyntaxRow> syntaxes;
};

const FunctionRow kFunctions[] = {
    {0xc122821c, kCodeBarresCode, {{{}, CreateBarcodeHandler}, {{kInt}, CreateBarcodeHandler},
                               {{kInt, kBool}, CreateBarcodeHandler}}},
    {0xc0228000, kCodeBarresCode, {{{kValue}, ReadQRCodeHandler}}},
    {0xc0228000, kTextResult, {{{kCodeBarresCode}, CheckDigitOfValueHandler}, {{kInt, kText}, CheckDigitHandler<2>},
                               {{kInt, kText, kInt}, CheckDigitHandler<3>}}},
};
static_assert(std::size(kFunctions) == kBarcodeFunctionCount);

// Values may repeat or combine, so a row is not identified by its value: 0x10000 and 0x200000 each
// stand on two rows, and 0x180000 is 0x80000 with 0x100000.
struct Constant {
  uint32_t identifier;
  uint32_t value;
};

// In the order of their names (numbers 4 to 55).
constexpr Constant kConstants[] = {
    {0x4e, 1}, {0x4f, 2}, {0x40, 3}, {0x41, 4}, {0x36, 5}, {0x37, 6}, {0x38, 10}, {0x35, 14}, {0x45, 15},
    {0x34, 17}, {0x48, 19}, {0x3f, 20}, {0x3d, 21}, {0x4a, 22},
    {0x4c, 0x10000}, {0x3a, 0x10000}, {0x47, 0x20000}, {0x39, 0x40000}, {0x30, 0x80000}, {0x31, 0x180000},
    {0x32, 0x100000}, {0x50, 0x100000}, {0x49, 0x200000}, {0x1d, 0x200000}, {0x3c, 0x400000},
    {0x33, 0x800000}, {0x44, 0x1000000}, {0x3b, 0x2000000}, {0x43, 0x4000000}, {0x3e, 0x8000000},
    {0x4d, 0x10000000}, {0x51, 0x20000000}, {0x42, 0x40000000}, {0x4b, 0x2000}, {0x46, 0x400},
    {0xea2, 23}, {0xea3, 1}, {0xea4, 2}, {0xea5, 3}, {0xea7, 4}, {0xea8, 5}, {0xea9, 6}, {0xeaa, 7},
    {0xeab, 8}, {0xeac, 9},
    {0xf20, 0}, {0xf21, 1}, {0xf22, 2}, {0xf23, 3},
    {0x1027, 20}, {0x1028, 0x100}, {0x12d1, 0},
};
// Checks the count only. Row i takes the name numbered 4 + i, so a row put in the middle shifts
// the names of the rows after it unless BarcodeNames.cpp changes in step.
static_assert(std::size(kConstants) == kBarcodeConstantCount);
constexpr uint32_t kIntegerConstantType = 0x828;

uint32_t nConstantFlags(uint32_t identifier) {
  if (identifier == 0x1d) return 0x01000011;
  if (identifier == 0x1028) return 0x00000010;
  return 0x01000010;
}

struct Tables {
  // The records hold raw addresses of the inner vectors' elements. Growing an outer vector moves
  // the inner ones but leaves their heap buffers in place, so those addresses stay good.
  std::vector<std::vector<uint32_t>> signatures;
  std::vector<std::vector<BarcodeSyntax>> syntaxes;
  std::vector<BarcodeElementRecord> functions;
  std::vector<BarcodeElementRecord> constants;

  Tables() {
    uint32_t index = 0;
    for (const FunctionRow& function : kFunctions) {
      std::vector<BarcodeSyntax>& list = syntaxes.emplace_back();
      for (const SyntaxRow& syntax : function.syntaxes) {
        std::vector<uint32_t>& signature = signatures.emplace_back();
        signature.push_back(function.result);
        signature.insert(signature.end(), syntax.parameters);
        // The zero ends the list. The address is taken below only after this last insertion,
        // because an earlier one could be left behind when the buffer grows.
        signature.push_back(0);
        list.push_back({reinterpret_cast<uintptr_t>(syntax.handler), {0, 0, 0},
                        reinterpret_cast<uintptr_t>(signature.data()), uint32_t(syntax.parameters.size())});
      }
      // The list is complete here, so its address and size are final. The third row has index 2
      // and three syntaxes: its number is 3 and its id is 0x03280002.
      functions.push_back({index + 1, 0, 0, 0, function.flags, 1,
                           uint32_t(list.size()) << 24 | kComponentWord | index,
                           reinterpret_cast<uintptr_t>(list.data())});
      ++index;
    }
    // The first row gets number 4 and the last, i = 51, gets 55.
    for (uint32_t i = 0; i < kBarcodeConstantCount; ++i)
      constants.push_back({kFirstConstantName + i, kConstants[i].identifier, 0, 0,
                           nConstantFlags(kConstants[i].identifier), 0, kConstants[i].value, kIntegerConstantType});
  }
};

const Tables* pTables() noexcept { return pBuiltOnce<Tables>(); }

}  // namespace

const BarcodeElementRecord* BarcodeFunctionTable() noexcept {
  const Tables* tables = pTables();
  return tables ? tables->functions.data() : nullptr;
}

const BarcodeElementRecord* BarcodeConstantTable() noexcept {
  const Tables* tables = pTables();
  return tables ? tables->constants.data() : nullptr;
}

uintptr_t nBarcodeLanguageInfo(uint32_t query) noexcept {
  switch (query) {
    case 23: return reinterpret_cast<uintptr_t>(BarcodeConstantTable());
    case 24: return kBarcodeConstantCount;
    case 29: return reinterpret_cast<uintptr_t>(BarcodeRegistrationRecord());
    case 30:
    case 32: return kBarcodeTypeCount;
    case 31: return reinterpret_cast<uintptr_t>(BarcodeTypeDescriptors());
    case 33: return reinterpret_cast<uintptr_t>(BarcodeFunctionTable());
    case 34: return kBarcodeFunctionCount;
    case 40: return reinterpret_cast<uintptr_t>(BarcodeNamesBlock().data());
    case 41: return BarcodeNamesBlock().size();
    default: return 0;
  }
}

}  // namespace barcodes
