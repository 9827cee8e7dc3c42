/*
 * Builds the records that describe one function and three constants to the language, and answers
 * queries with their addresses and counts. Ordinals tie the records to their names: 1 is the
 * function, 2 to 4 are the constants. A call of the function ends in one of two handlers, one for
 * each number of arguments, which stores the destination for later documents.
 */
#include "printing/component/PrintingTables.h"

#include <cstring>
#include <vector>

#include "common/component/ComponentBase.h"
#include "common/component/NamesBlockWriter.h"
#include "common/containers/BuiltOnce.h"
#include "common/values/TypeCodes.h"
#include "printing/component/Destination.h"
#include "vm/interpreter/elements/ElementCallRecords.h"

namespace printing {

namespace {

constexpr uint32_t kComponentWord = 9u << 16;
constexpr uint32_t kTextParameter = 0x83;
constexpr uint32_t kIntegerParameter = 0x8;
constexpr uint32_t kFunctionFlags = 0xc1228000;
constexpr uint32_t kConstantFlags = 0x01200010;
constexpr uint32_t kConstantType = 0x0809;

struct Record {
  uintptr_t ordinal;
  uintptr_t word4;
  uintptr_t word8;
  uint32_t word12;
  uint32_t flags;
  uint32_t word20;
  uint32_t id;
  uintptr_t word28;
};
// Where pointers have 4 bytes a record must take exactly 32; a field added or widened stops the
// build there.
static_assert(sizeof(uintptr_t) != 4 || sizeof(Record) == 32);

struct Syntax {
  uintptr_t handler;
  uint32_t reserved[3];
  uintptr_t signature;
  uint32_t flags;
};

// An argument is the address of a variable that holds the text pointer, so there are two levels to
// read. A null at either level gives an empty text, never a null pointer.
const char16_t* TextArgument(void** arguments, uint32_t i) noexcept {
  const char16_t* text = nullptr;
  if (arguments && arguments[i]) std::memcpy(&text, arguments[i], sizeof text);
  return text ? text : u"";
}

int32_t IntegerArgument(void** arguments, uint32_t i) noexcept {
  int32_t value = 0;
  if (arguments && arguments[i]) std::memcpy(&value, arguments[i], sizeof value);
  return value;
}

// iDestination(file[, layout]): the file documents are printed to next.
template <uint32_t Count>
void DestinationHandler(CElementCallRecord*, CComponentBase*, void** arguments) {
  SDestination destination;
  destination.path = TextArgument(arguments, 0);
  // The one-argument form has no second entry to read, so Count decides before arguments[1] is
  // touched.
  destination.layout = Count > 1 ? IntegerArgument(arguments, 1) : kLayoutPaged;
  SetDestination(std::move(destination));
}

constexpr CNumberedName kNames[] = {
    {1, u"iDestination"}, {2, u"iPaged"}, {3, u"iContinuous"}, {4, u"iAsDesigned"},
};

// The records point into this same object (the function to syntaxes, the syntaxes to the
// signatures), so a copied or moved Tables would still point at the old one.
struct Tables {
  uint32_t oneSignature[3] = {0, kTextParameter, 0};
  uint32_t twoSignature[4] = {0, kTextParameter, kIntegerParameter, 0};
  Syntax syntaxes[2];
  Record functions[kPrintingFunctionCount];
  Record constants[kPrintingConstantCount];
  std::vector<uint8_t> names;
  Tables() {
    syntaxes[0] = {reinterpret_cast<uintptr_t>(&DestinationHandler<1>), {0, 0, 0},
                   reinterpret_cast<uintptr_t>(oneSignature), 1};
    syntaxes[1] = {reinterpret_cast<uintptr_t>(&DestinationHandler<2>), {0, 0, 0},
                   reinterpret_cast<uintptr_t>(twoSignature), 2};
    functions[0] = {1, 0, 0, 0, kFunctionFlags, 1, 2u << 24 | kComponentWord, reinterpret_cast<uintptr_t>(syntaxes)};
    // The constant's value is stored in the id field and has to match PageLayout: i = 1 gives
    // ordinal 3, named iContinuous, with the value 1, kLayoutContinuous.
    for (uint32_t i = 0; i < kPrintingConstantCount; ++i)
      constants[i] = {2 + i, 0, 0, 0, kConstantFlags, 0, i, kConstantType};
    names = CNamesBlockWriter::SealSameInEveryColumn(kPrintingElementCount, kNames);
  }
};

}  // namespace

uintptr_t nPrintingInfo(uint32_t query, uint32_t) noexcept {
  const Tables* tables = pBuiltOnce<Tables>();
  // If the tables could not be built, every query gets 0, the counts included, so no count goes
  // out without its records.
  if (!tables) return 0;
  switch (query) {
    case 23: return reinterpret_cast<uintptr_t>(tables->constants);
    case 24: return kPrintingConstantCount;
    case 33: return reinterpret_cast<uintptr_t>(tables->functions);
    case 34: return kPrintingFunctionCount;
    case 40: return reinterpret_cast<uintptr_t>(tables->names.data());
    case 41: return tables->names.size();
    default: return 0;
  }
}

}  // namespace printing
