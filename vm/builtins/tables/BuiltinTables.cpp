#include "vm/builtins/tables/BuiltinTables.h"

#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <string_view>
#include <vector>

#include "vm/builtins/typerecords/VmTypeRecords.h"
#include "vm/startup/components/VmElementTables.h"
#include "vm/types/dictionary/NamesBlock.h"

namespace {

constexpr uint32_t kOpenListFlag = 0x80;

uint32_t nSignatureCode(char code) noexcept {
  switch (code) {
    case 'b': return 1;
    case 'i': return 8;
    case 't': return 16;
    case 'd': return 27;
    case 'f': return 65;
    case 'v': return 31;
    default: return 0;
  }
}

uint32_t nReadNumber(const char*& at) noexcept {
  uint32_t n = 0;
  for (; *at >= '0' && *at <= '9'; ++at) n = n * 10 + uint32_t(*at - '0');
  return n;
}

// Reads one code of a signature (a letter or a bracketed number) and moves
// past it. "[111/N]" is an object of the machine's type at position N of
// its type-descriptor list: the position goes into bits 16-31.
uint32_t nReadSignatureCode(const char*& at) noexcept {
  if (*at != '[') return nSignatureCode(*at++);
  ++at;
  uint32_t code = nReadNumber(at);
  if (*at == '/') code |= nReadNumber(++at) << 16;
  if (*at == ']') ++at;
  return code;
}

// The type code of each of the language's properties that the interpreter
// serves by number.
uint32_t nPropertyTypeCode(uint32_t property) noexcept {
  switch (property) {
    case 12: case 13: case 14: case 15: case 17: case 18: case 19: case 24: case 25: case 27: case 34: return 1;
    case 28: case 29: case 30: case 31: return 13;
    case 9: case 21: return 121;
    case 35: case 38: return 31;
    case 36: case 37: return 61;
    case 7: return 24;
    case 8: return 25;
    case 32: return 9;
    default: return 8;
  }
}

uint32_t nPropertyFlags(uint32_t property) noexcept {
  if (property == 9) return 0;
  if ((property >= 10 && property <= 19) || property == 22) return kPropertyFlagsLocal;
  return kPropertyFlagsDefault;
}

// The numbers no function uses: their records hold the further names of
// other elements.
constexpr uint16_t kFurtherNamePositions[] = {157, 158, 159, 162, 259, 264, 276};

struct STables {
  SVmElementTables published{};
  std::vector<const SBuiltinNameRow*> nameAt;  // by record position
  std::vector<std::vector<uint32_t>> signatures;
  std::vector<SOverloadEntry> entries;
  std::vector<SElementRecord> functions;
  std::vector<SElementRecord> constants;
  std::vector<SElementRecord> properties;
  std::vector<uint8_t> availability;
  std::vector<uint8_t> namesBlock;
};

void BuildSyntaxes(STables& tables) {
  const auto rows = BuiltinSyntaxRows();
  tables.signatures.reserve(rows.size());
  tables.entries.reserve(rows.size());
  for (const SBuiltinSyntaxRow& row : rows) {
    const char* result = row.signature;
    std::vector<uint32_t> signature{nReadSignatureCode(result)};
    uint32_t flags = 0;
    for (const char* at = std::strchr(row.signature, ':') + 1; *at;) {
      if (*at == '*') {
        flags |= kOpenListFlag;
        ++at;
        continue;
      }
      signature.push_back(nReadSignatureCode(at));
    }
    flags |= uint32_t(signature.size() - 1);
    if (row.method) flags |= kSyntaxMethod;
    tables.signatures.push_back(std::move(signature));
    SOverloadEntry entry{};
    entry.handler = row.method ? reinterpret_cast<uintptr_t>(row.method) : reinterpret_cast<uintptr_t>(row.handler);
    entry.signature = reinterpret_cast<uintptr_t>(tables.signatures.back().data());
    entry.flags = flags;
    tables.entries.push_back(entry);
  }
}

// Places each name row: an element's first name at its own number, its
// further names at the unused numbers.
void PlaceNames(STables& tables) {
  tables.nameAt.assign(kBuiltinFunctionRecordCount, nullptr);
  size_t further = 0;
  for (const SBuiltinNameRow& row : BuiltinFunctionNames()) {
    if (row.number >= kBuiltinFunctionRecordCount) continue;
    if (!tables.nameAt[row.number]) {
      tables.nameAt[row.number] = &row;
    } else if (further < std::size(kFurtherNamePositions)) {
      tables.nameAt[kFurtherNamePositions[further++]] = &row;
    }
  }
}

void BuildFunctions(STables& tables) {
  const auto rows = BuiltinSyntaxRows();
  tables.functions.reserve(kBuiltinFunctionRecordCount);
  for (uint32_t position = 0; position < kBuiltinFunctionRecordCount; ++position) {
    const SBuiltinNameRow* name = tables.nameAt[position];
    const uint32_t element = name ? name->number : position;
    size_t first = 0;
    while (first < rows.size() && rows[first].element != element) ++first;
    size_t count = 0;
    while (first + count < rows.size() && rows[first + count].element == element) ++count;
    SElementRecord record{};
    record.name = kFirstFunctionName + position;
    record.flags2 = kFunctionRecordKind;
    record.id = uint32_t(count) << 24 | element;
    record.word28 = count ? reinterpret_cast<uintptr_t>(&tables.entries[first]) : 0;
    tables.functions.push_back(record);
  }
}

void BuildConstants(STables& tables) {
  const auto rows = BuiltinConstantRows();
  for (size_t n = 0; n < rows.size(); ++n) {
    SElementRecord record{};
    record.name = kFirstConstantName + n;
    record.word4 = rows[n].number;
    record.id = uint32_t(rows[n].value);
    record.word28 = rows[n].valueType;
    tables.constants.push_back(record);
  }
}

void BuildProperties(STables& tables) {
  for (uint32_t property = 0; property < kBuiltinPropertyCount; ++property) {
    SElementRecord record{};
    record.name = kFirstPropertyName + property;
    record.flags = nPropertyFlags(property);
    record.id = nPropertyTypeCode(property);
    record.word28 = property;
    tables.properties.push_back(record);
  }
  // The interpreter serves each of these properties by number on any of
  // the machine's object types: every row lets each type read and write.
  tables.availability.assign(size_t(kBuiltinPropertyCount) * kVmAvailabilityRowLength,
                             kAvailableToRead | kAvailableToWrite);
}

void PutU32(std::vector<uint8_t>& out, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) out[at + size_t(i)] = uint8_t(value >> (8 * i));
}

// One item of the opened names block: the column + 1, the lowest columns
// spelled the same exactly and ignoring case + 1, a padding byte and the
// name as 0-terminated UTF-16.
void AppendName(std::vector<uint8_t>& data, uint8_t column, uint8_t exactColumn, const char16_t* name) {
  data.insert(data.end(), {uint8_t(column + 1), uint8_t(exactColumn + 1), uint8_t(exactColumn + 1), 0});
  for (const char16_t* at = name; *at; ++at) data.insert(data.end(), {uint8_t(*at), uint8_t(*at >> 8)});
  data.insert(data.end(), {0, 0});
}

void AppendNames(std::vector<uint8_t>& data, const char16_t* french, const char16_t* english) {
  const bool same = std::u16string_view(french) == std::u16string_view(english);
  AppendName(data, 0, 0, french);
  AppendName(data, 1, same ? 0 : 1, english);
  AppendName(data, 2, same ? 0 : 1, english);
}

void BuildNamesBlock(STables& tables) {
  const auto typeNames = VmTypeRecordNames();
  const uint32_t count = kBuiltinNamedCount + uint32_t(typeNames.size());
  std::vector<uint8_t> opened(4 + 4 * size_t(count));
  std::vector<uint8_t> data;
  PutU32(opened, 0, count);
  const auto constants = BuiltinConstantRows();
  for (uint32_t index = 1; index <= count; ++index) {
    PutU32(opened, 4 * index, uint32_t(data.size()));
    const uint32_t position = index - kFirstFunctionName;
    if (position < tables.nameAt.size() && tables.nameAt[position]) {
      AppendNames(data, tables.nameAt[position]->french, tables.nameAt[position]->english);
    } else if (index >= kFirstConstantName && index - kFirstConstantName < constants.size()) {
      const SBuiltinConstantRow& row = constants[index - kFirstConstantName];
      AppendNames(data, row.french, row.english);
    } else if (index >= kFirstTypeRecordName) {
      AppendNames(data, typeNames[index - kFirstTypeRecordName].french, typeNames[index - kFirstTypeRecordName].english);
    }
    data.push_back(0);
  }
  opened.insert(opened.end(), data.begin(), data.end());
  if (!bSealNamesBlock(opened.data(), uint32_t(opened.size()), tables.namesBlock)) tables.namesBlock.clear();
}

std::unique_ptr<STables> BuildTables() noexcept {
  try {
    auto made = std::make_unique<STables>();
    PlaceNames(*made);
    BuildSyntaxes(*made);
    BuildFunctions(*made);
    BuildConstants(*made);
    BuildProperties(*made);
    BuildNamesBlock(*made);
    made->published = {made->functions.data(),  uint32_t(made->functions.size()),
                       made->constants.data(),  uint32_t(made->constants.size()),
                       made->properties.data(), uint32_t(made->properties.size()),
                       made->availability.data(),
                       made->namesBlock.data(), uint32_t(made->namesBlock.size()),
                       VmTypeRecords().data(),  uint32_t(VmTypeRecords().size())};
    return made;
  } catch (...) {
    return nullptr;
  }
}

// Built once; empty tables when memory ran out.
const STables& Tables() noexcept {
  static const std::unique_ptr<STables> built = BuildTables();
  static const STables empty;
  return built ? *built : empty;
}

const SVmElementTables& PublishedTables() noexcept { return Tables().published; }

// The machine's InfoComposante hands out these tables.
[[maybe_unused]] const bool gbInstalled = (SetVmElementTables(PublishedTables), true);

}  // namespace

std::span<const SElementRecord> BuiltinFunctionRecords() noexcept { return Tables().functions; }
std::span<const SElementRecord> BuiltinConstantRecords() noexcept { return Tables().constants; }
std::span<const SElementRecord> BuiltinPropertyRecords() noexcept { return Tables().properties; }
std::span<const uint8_t> BuiltinNamesBlock() noexcept { return Tables().namesBlock; }
std::span<const SOverloadEntry> BuiltinOverloadEntries() noexcept { return Tables().entries; }
