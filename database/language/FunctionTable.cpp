/*
 * Turns the text rows of kFunctionRows into the linked records the machine reads, and answers its
 * queries about the component. Each row is split into overloads, each overload into a zero-ended
 * signature, flags and a handler address, and the records then point at these arrays. Aliased
 * elements are redirected once all rows are built. The records hold raw addresses into vectors of
 * the same Tables object, so those vectors must not change afterwards.
 */
#include "database/language/FunctionTable.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "common/containers/BuiltOnce.h"
#include "database/language/FunctionHandlers.h"
#include "database/language/FunctionNames.h"
#include "database/language/LanguageTypes.h"

namespace {

constexpr uint32_t kComponentWord = 7u << 16;
// Sits just above the seven bits that hold the argument count; CCall masks the flags with 0x7F to
// get the count back.
constexpr uint32_t kOpenList = 0x80;

struct SOverloadRow {
  std::vector<uint32_t> signature;  // result, arguments, 0
  uint32_t flags = 0;
  bool absent = false;
};

// "1(2F,9)+*": result 1, arguments 0x2F and 0x9, open list, no handler.
SOverloadRow ParseOverload(const std::string& text) {
  // For "1(2F,9)+*" the signature becomes {1, 0x2F, 9, 0}, the flags 0x82 (two arguments and the
  // open list) and absent true. Both parentheses are required, since they bound the loop. "1()"
  // skips the loop and gives {1, 0} with a count of 0.
  SOverloadRow row;
  const size_t open = text.find('(');
  const size_t close = text.find(')');
  row.signature.push_back(uint32_t(std::strtoul(text.substr(0, open).c_str(), nullptr, 16)));
  uint32_t count = 0;
  for (size_t at = open + 1; at < close;) {
    size_t end = text.find(',', at);
    // The last argument has no comma before the parenthesis, so it ends at close; at then lands
    // past close and the loop stops.
    if (end == std::string::npos || end > close) end = close;
    row.signature.push_back(uint32_t(std::strtoul(text.substr(at, end - at).c_str(), nullptr, 16)));
    ++count;
    at = end + 1;
  }
  row.signature.push_back(0);
  const std::string marks = text.substr(close + 1);
  row.flags = count | (marks.find('+') != std::string::npos ? kOpenList : 0);
  row.absent = marks.find('*') != std::string::npos;
  return row;
}

// Elements that are the same functions as others under a second name:
// they share the other's overloads, and the id of one names the other.
struct SAlias {
  uint32_t element, same;
  bool namesSame;
};
// Element 371 (number 372, dbAppend) runs the overloads of element 0 (dbAdd) but keeps 371 in its
// id, while element 359 carries 136 in its id.
constexpr SAlias kAliases[] = {{356, 73, false}, {357, 62, false}, {359, 136, true}, {371, 0, false}};

struct Tables {
  std::vector<SElementRecord> functions;
  std::vector<std::vector<SOverloadEntry>> overloads;
  std::vector<std::vector<std::vector<uint32_t>>> signatures;

  Tables() {
    // The outer vectors get their full size first, so building one element never moves the arrays
    // of another.
    functions.resize(kDatabaseFunctionCount);
    overloads.resize(kDatabaseFunctionCount);
    signatures.resize(kDatabaseFunctionCount);
    for (uint32_t element = 0; element < kDatabaseFunctionCount; ++element) Build(element);
    // Sharing comes last because it copies the address and count of the other element's finished
    // entries. The alias keeps the name and flags Build gave it.
    for (const SAlias& alias : kAliases) Share(alias);
  }

  void Share(const SAlias& alias) {
    overloads[alias.element].clear();
    signatures[alias.element].clear();
    const auto& entries = overloads[alias.same];
    SElementRecord& record = functions[alias.element];
    record.id = uint32_t(entries.size()) << 24 | kComponentWord | (alias.namesSame ? alias.same : alias.element);
    record.word28 = reinterpret_cast<uintptr_t>(entries.data());
  }

  void Build(uint32_t element) {
    std::vector<SOverloadRow> rows;
    const std::string text = kFunctionRows[element].overloads;
    for (size_t at = 0; at < text.size();) {
      size_t end = text.find(';', at);
      if (end == std::string::npos) end = text.size();
      rows.push_back(ParseOverload(text.substr(at, end - at)));
      at = end + 1;
    }
    auto& entries = overloads[element];
    auto& kept = signatures[element];
    kept.reserve(rows.size());
    for (uint32_t index = 0; index < rows.size(); ++index) {
      // Moving the vector hands over its buffer, so the signature address stored below stays good
      // as long as signatures lives.
      kept.push_back(std::move(rows[index].signature));
      SOverloadEntry entry{};
      // An absent overload still takes its entry, with handler 0, because compiled code picks
      // overloads by position.
      entry.handler = rows[index].absent ? 0 : reinterpret_cast<uintptr_t>(pDatabaseHandler(element, index));
      entry.signature = reinterpret_cast<uintptr_t>(kept.back().data());
      entry.flags = rows[index].flags;
      entries.push_back(entry);
    }
    SElementRecord& record = functions[element];
    record.name = element + 1;
    record.flags = kFunctionRows[element].flags;
    record.flags2 = 1;
    // The top byte is the overload count and the low bits the element: two overloads of element 5
    // give 0x02070005.
    record.id = uint32_t(entries.size()) << 24 | kComponentWord | element;
    // Taken only after the last push_back, as growth could move the entries.
    record.word28 = reinterpret_cast<uintptr_t>(entries.data());
  }
};

const Tables* pTables() noexcept { return pBuiltOnce<Tables>(); }

// InfoComposante 13 and 14: eight rows of eight flag bytes.
constexpr uint32_t kFlagRowLength = 8;
constexpr uint8_t kFlagRows[8][kFlagRowLength] = {
    {5, 5, 5, 15, 15, 15, 5, 5}, {5, 0, 0, 15, 0, 0, 0, 0}, {5, 0, 0, 15, 0, 0, 0, 0},
    {5, 0, 0, 15, 0, 0, 0, 0},   {5, 0, 0, 15, 0, 0, 0, 0}, {5, 0, 0, 15, 0, 0, 0, 0},
    {5, 0, 0, 5, 0, 0, 0, 0},    {5, 0, 0, 5, 0, 0, 0, 0}};

}  // namespace

const SElementRecord* DatabaseFunctionTable() noexcept {
  const Tables* tables = pTables();
  return tables ? tables->functions.data() : nullptr;
}

uintptr_t nDatabaseInfo(uint32_t query, uint32_t) noexcept {
  switch (query) {
    case kInfoProtocol:
      return kDatabaseProtocol;
    case kInfoAvailability:
      return reinterpret_cast<uintptr_t>(kFlagRows);
    case kInfoAvailabilityRowLength:
      return kFlagRowLength;
    case kInfoTypeRecords:
      return reinterpret_cast<uintptr_t>(DatabaseTypeRecords());
    case kInfoTypeRecordCount:
      return kDatabaseTypeCount;
    case kInfoTypeDescriptorCount:
      return kDatabaseDescriptorCount;
    case kInfoTypeDescriptors:
      return reinterpret_cast<uintptr_t>(DatabaseTypeDescriptors());
    case 33:
      return reinterpret_cast<uintptr_t>(DatabaseFunctionTable());
    case 34:
      // Answers 0 when the table could not be built, so the count never promises records behind a
      // null address.
      return DatabaseFunctionTable() ? kDatabaseFunctionCount : 0;
    case 40:
      return reinterpret_cast<uintptr_t>(DatabaseNamesBlock().data());
    case 41:
      return DatabaseNamesBlock().size();
    default:
      return 0;
  }
}
