/*
 * Builds components in memory and lets a dictionary query them. A test collects name lists with
 * Names, stores the returned indices in element records, calls Seal to encode the lists, and only
 * then registers the components. The query callback receives no object, so a global table indexed
 * by component number leads each generated callback back to its live component. Records live in
 * vectors whose addresses are given to the dictionary, so adding elements after registration could
 * move them.
 */
#pragma once
// Hand-made components as a library would publish them to the language
// dictionary: element tables, a sealed names block, type records.
#include <array>
#include <cstring>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "vm/types/dictionary/LanguageDictionary.h"
#include "vm/types/dictionary/NamesBlock.h"

namespace dictionary_test {

// One name of an element: its column (254: every column), exact-spelling
// and folded-spelling columns.
struct NameItem {
  int column;
  int exact;
  int folded;
  std::u16string text;
};

class FakeComponent;
// Slot n holds the live component numbered n, or null. The number is used unchecked as an index,
// so it must lie in 0 to 255, and only one component per number may be alive at a time.
inline std::array<FakeComponent*, 256> gComponents{};

class FakeComponent : public IComponentRecord {
public:
  explicit FakeComponent(int32_t number) : m_number(number) { gComponents[size_t(number)] = this; }
  ~FakeComponent() { gComponents[size_t(m_number)] = nullptr; }

  // A names-block index for these names.
  uint32_t Names(std::vector<NameItem> items) {
    // Indices start at 1: the first list gets 1, the second 2. Seal writes list i at position i -
    // 1 of its offset table.
    m_names.push_back(std::move(items));
    return uint32_t(m_names.size());
  }
  // French and English names, English folded onto French when they differ
  // only by case or accents.
  uint32_t Names(const std::u16string& french, const std::u16string& english, bool englishFoldsToFrench = false) {
    // "Ouvre" and "Open" give the second name columns 1 and 1. Identical names give 0 and 0.
    // "Entrée" and "ENTREE" with the flag set give exact 1 and folded 0.
    return Names({{0, 0, 0, french}, {1, french == english ? 0 : 1, englishFoldsToFrench || french == english ? 0 : 1, english}});
  }

  SElementRecord& AddFunction(uint32_t names, uint32_t flags = 0, uint32_t overloads = 1) {
    // The id packs the overload count, component number and position into one word: the second
    // function of component 2, with one overload, gets 0x01020001. The size is read before the
    // append, so it equals the new record's index. The returned reference lasts only until the
    // vector grows again.
    SElementRecord record{names, 0, 0, 0, flags, 0, overloads << 24 | uint32_t(m_number) << 16 | uint32_t(functions.size()), 0};
    return functions.emplace_back(record);
  }
  SElementRecord& AddConstant(uint32_t names, uint32_t value) {
    // The value is stored twice, the second time in the word where a function keeps its id.
    return constants.emplace_back(SElementRecord{names, value, 0, 0, 0, 0, value, 0});
  }
  SElementRecord& AddVariable(uint32_t names, bool available = true) {
    // The top byte, which holds the overload count in a function's id, carries the availability
    // mark here.
    uint32_t top = available ? 0 : kVariableUnavailable;
    return variables.emplace_back(SElementRecord{names, 0, 0, 0, 0, 0, top << 24 | uint32_t(m_number) << 16 | uint32_t(variables.size()), 0});
  }
  // A property with its availability row (one byte per object type; every
  // row of a component has the same length).
  SElementRecord& AddProperty(uint32_t names, uint32_t memberIndex, std::vector<uint8_t> row, uint32_t flags = 0) {
    // Rows are laid end to end and only the last length is kept, so a row of another length would
    // misplace the others.
    rowLength = uint32_t(row.size());
    availability.insert(availability.end(), row.begin(), row.end());
    return properties.emplace_back(SElementRecord{names, 0, 0, 0, flags, 0, 0, uint32_t(m_number) << 16 | memberIndex});
  }
  STypeRecord& AddType(const char* descriptor, uint32_t names) {
    // A deque keeps its elements in place when it grows at the end, so the pointers collected in
    // typeRecords stay valid.
    STypeRecord& record = m_typeRecords.emplace_back();
    std::memset(&record, 0, sizeof record);
    record.name = names;
    // Only the address is kept, so the descriptor text must outlive its use by the dictionary.
    record.descriptor = reinterpret_cast<uintptr_t>(descriptor);
    typeRecords.push_back(&record);
    return record;
  }

  // Seals the names block; call after the last Names().
  void Seal() {
    // The block begins with a 4-byte count and one 4-byte offset per list; the encoded lists
    // follow.
    std::vector<uint8_t> block(4 + 4 * m_names.size());
    std::vector<uint8_t> data;
    auto put32 = [&](size_t at, uint32_t value) {
      // Lowest byte first: 0x0102 is written as 02 01 00 00.
      for (int i = 0; i < 4; ++i) block[at + size_t(i)] = uint8_t(value >> (8 * i));
    };
    put32(0, uint32_t(m_names.size()));
    for (size_t i = 0; i < m_names.size(); ++i) {
      // Offsets count from the start of the list data, not of the block. A first list holding just
      // "Nom" in column 0 takes 4 + 6 + 2 + 1 = 13 bytes, so the second list has offset 13.
      put32(4 + 4 * i, uint32_t(data.size()));
      for (const NameItem& item : m_names[i]) {
        if (item.column == kColumnEvery) {
          data.push_back(255);
        } else {
          // Columns are stored plus one, so no entry starts with 0, the byte that ends a list.
          data.push_back(uint8_t(item.column + 1));
          data.push_back(uint8_t(item.exact + 1));
          data.push_back(uint8_t(item.folded + 1));
        }
        data.push_back(0);
        for (char16_t unit : item.text) {
          data.push_back(uint8_t(unit));
          data.push_back(uint8_t(unit >> 8));
        }
        data.push_back(0);
        data.push_back(0);
      }
      data.push_back(0);
    }
    block.insert(block.end(), data.begin(), data.end());
    bSealNamesBlock(block.data(), uint32_t(block.size()), sealed);
  }

  uintptr_t Query(uint32_t query, uint32_t) {
    // An empty table answers 0 instead of whatever data() returns for an empty vector.
    auto table = [](auto& v) { return v.empty() ? uintptr_t(0) : reinterpret_cast<uintptr_t>(v.data()); };
    switch (query) {
      case kInfoProtocol: return protocol;
      case kInfoSettingsText: return reinterpret_cast<uintptr_t>(settingsText);
      case kInfoAvailability: return table(availability);
      case kInfoAvailabilityRowLength: return rowLength;
      case kInfoConstants: return table(constants);
      case kInfoConstantCount: return constants.size();
      case kInfoVariables: return table(variables);
      case kInfoVariableCount: return variables.size();
      case kInfoTypeRecords: return table(typeRecords);
      case kInfoTypeRecordCount: return typeRecords.size();
      case kInfoTypeDescriptors: return table(descriptors);
      case kInfoTypeDescriptorCount: return descriptors.size();
      case kInfoFunctions: return table(functions);
      case kInfoFunctionCount: return functions.size();
      case kInfoProperties: return table(properties);
      case kInfoPropertyCount: return properties.size();
      // Answering 0 here tells the dictionary that there is no block, so names have to come from
      // the records themselves.
      case kInfoNamesBlock: return inRecordNames ? 0 : table(sealed);
      case kInfoNamesBlockSize: return sealed.size();
      default: return 0;
    }
  }

  int32_t nComponentNumber() noexcept override { return m_number; }
  InfoComposanteFn pInfoComposante() noexcept override;
  ExecutionFn pExecution() noexcept override { return execution; }

  uint32_t protocol = 13;
  bool inRecordNames = false;
  const char16_t* settingsText = nullptr;
  ExecutionFn execution = nullptr;
  std::vector<SElementRecord> functions, constants, variables, properties;
  std::vector<uint8_t> availability;
  uint32_t rowLength = 0;
  std::vector<const STypeRecord*> typeRecords;
  std::vector<const char*> descriptors;
  std::vector<uint8_t> sealed;

private:
  int32_t m_number;
  std::vector<std::vector<NameItem>> m_names;
  std::deque<STypeRecord> m_typeRecords;
};

template <size_t N>
uintptr_t FakeInfo(uint32_t query, uint32_t index) noexcept {
  // The component is looked up at each call, so a number whose component has been destroyed
  // answers 0.
  return gComponents[N] ? gComponents[N]->Query(query, index) : 0;
}
template <size_t... N>
constexpr std::array<InfoComposanteFn, sizeof...(N)> MakeInfoTable(std::index_sequence<N...>) {
  return {&FakeInfo<N>...};
}
// Entry n is the callback compiled for component n, which is how a plain function pointer can
// identify its component.
inline constexpr auto kInfoTable = MakeInfoTable(std::make_index_sequence<256>());
inline InfoComposanteFn FakeComponent::pInfoComposante() noexcept { return kInfoTable[size_t(m_number)]; }

// The component manager of a test: every fake component that exists.
class FakeLoader : public IComponentLoader {
public:
  int32_t nSlotCount() noexcept override { return 256; }
  // Empty slots give null. The index is not checked, so callers must stay below nSlotCount.
  IComponentRecord* pLoadComponent(int32_t number) noexcept override { return gComponents[size_t(number)]; }
};

// Registers every fake component as the component manager would, then
// builds the name index.
inline void RegisterAll(CLanguageDictionary& dictionary) {
  // Components are registered in ascending number, all before the index is built.
  for (FakeComponent* component : gComponents)
    if (component) dictionary.bRegisterComponent(*component, true, nullptr);
  FakeLoader loader;
  dictionary.bRegisterAllComponents(loader);
}

}  // namespace dictionary_test
