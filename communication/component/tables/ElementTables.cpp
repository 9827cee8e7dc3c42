#include "communication/component/tables/ElementTables.h"

#include <cstddef>

#include "common/containers/BuiltOnce.h"
#include "communication/component/object/ComVariables.h"
#include "communication/component/tables/TypeRecords.h"

namespace com {

namespace {

// Value types of the constants (the high bits of their last word).
enum : uint32_t { kConstInteger = 8, kConstText = 0x7A, kConstBoolean = 1, kConstNone = 0 };
constexpr uint32_t kConstantFlags = 0x01200010;
constexpr uint32_t kConstantMarker = 10;
constexpr uint32_t kIntegerConstants = 479, kBooleanConstants = 2, kUntypedConstants = 43, kZeroConstants = 7;

// The option texts of the functions' text parameters.
const char16_t* const kTextConstants[] = {u"TOUS", u"NON LUS", u"A", u"B", u"C", u"D", u"E", u"F", u"G",
                                          u"A", u"B", u"C", u"D", u"E", u"F", u"G", u"H", u"I", u"J", u"H"};
constexpr uint32_t kTextConstantCount = sizeof(kTextConstants) / sizeof(kTextConstants[0]);
static_assert(kIntegerConstants + kTextConstantCount + kBooleanConstants + kUntypedConstants + 1 + kZeroConstants ==
              kConstantCount);

// Variables this platform has; the others carry the flags that keep them
// from being used here.
constexpr uint32_t kVariableFlags = 0x01200010;
constexpr uint32_t kAbsentVariableFlags = 0x0320021C;

const char16_t kEmpty[] = u"";

struct SInformationBlock {
  uintptr_t entries[kInformationEntries];
  SElementRecord constants[kConstantCount];
};
#if UINTPTR_MAX == 0xFFFFFFFFu
static_assert(offsetof(SInformationBlock, constants) == 80);
#endif

SElementRecord Constant(uint32_t index, uint32_t type, uintptr_t value) noexcept {
  SElementRecord r{};
  r.name = kFirstConstantSerial + index;
  r.word4 = kFirstConstantSerial + index;  // the constant's number
  r.flags = kConstantFlags;
  r.id = uint32_t(value);
  r.word28 = type << 8 | kConstantMarker;
  return r;
}

struct STables {
  SInformationBlock block{};
  SElementRecord variables[kVariableCount]{};

  STables() {
    for (uint32_t i = 0; i < 6; ++i) block.entries[i] = reinterpret_cast<uintptr_t>(kEmpty);
    const STypeRecordWords* const* types = TypeRecords();
    for (uint32_t i = 0; i < kTypeRecordCount; ++i) block.entries[6 + i] = types ? uintptr_t(types[i]) : 0;
    block.entries[6 + kTypeRecordCount] = kDefaultReadTimeOut;
    uint32_t n = 0;
    for (uint32_t i = 0; i < kIntegerConstants; ++i, ++n) block.constants[n] = Constant(n, kConstInteger, i);
    for (const char16_t* text : kTextConstants)
      block.constants[n] = Constant(n, kConstText, reinterpret_cast<uintptr_t>(text)), ++n;
    for (uint32_t i = 0; i < kBooleanConstants; ++i, ++n) block.constants[n] = Constant(n, kConstBoolean, i);
    for (uint32_t i = 0; i < kUntypedConstants; ++i, ++n) block.constants[n] = Constant(n, kConstNone, 0);
    block.constants[n].name = kFirstConstantSerial + n;
    block.constants[n].word4 = kFirstConstantSerial + n;
    for (uint32_t id = 0; id < kVariableCount; ++id) {
      const SVariableSlot* slot = pVariableSlot(id);
      SElementRecord& r = variables[id];
      r.name = kFirstVariableSerial + id;
      r.flags = slot->onThisPlatform ? kVariableFlags : kAbsentVariableFlags;
      r.id = uint32_t(slot->type) << 24 | 10u << 16 | id;
    }
  }
};

const STables* pTables() noexcept { return pBuiltOnce<STables>(); }

}  // namespace

const SElementRecord* ConstantTable() noexcept {
  const STables* t = pTables();
  return t ? t->block.constants : nullptr;
}

const SElementRecord* VariableTable() noexcept {
  const STables* t = pTables();
  return t ? t->variables : nullptr;
}

const uintptr_t* InformationList() noexcept {
  const STables* t = pTables();
  return t ? t->block.entries : nullptr;
}

uintptr_t nInformationEntry(uint32_t i) noexcept {
  const uintptr_t* list = InformationList();
  return list && i < kInformationEntries ? list[i] : 0;
}

}  // namespace com
