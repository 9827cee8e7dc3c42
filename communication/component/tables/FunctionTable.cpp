#include "communication/component/tables/FunctionTable.h"

#include <cstdlib>
#include <string_view>
#include <vector>

#include "common/containers/BuiltOnce.h"
#include "communication/component/dispatch/HandlerRegistry.h"
#include "communication/component/tables/FunctionRows.h"

namespace com {

namespace {

struct SParsedOverload {
  std::vector<uint32_t> signature;  // result, parameters, 0
  uint32_t count = 0;
  bool absent = false;
};

uint32_t nHex(std::string_view text) noexcept {
  return uint32_t(std::strtoul(std::string(text).c_str(), nullptr, 16));
}

// "-M1(5006f,1006f)": no handler on this platform, method form, result 1.
SParsedOverload Parse(std::string_view text) {
  SParsedOverload parsed;
  if (!text.empty() && text.front() == '-') {
    parsed.absent = true;
    text.remove_prefix(1);
  }
  if (!text.empty() && text.front() == 'M') {
    parsed.count = kSyntaxMethodForm;
    text.remove_prefix(1);
  }
  const size_t open = text.find('('), close = text.find(')');
  parsed.signature.push_back(nHex(text.substr(0, open)));
  std::string_view parameters = text.substr(open + 1, close - open - 1);
  while (!parameters.empty()) {
    const size_t comma = parameters.find(',');
    parsed.signature.push_back(nHex(parameters.substr(0, comma)));
    ++parsed.count;
    parameters = comma == std::string_view::npos ? std::string_view() : parameters.substr(comma + 1);
  }
  parsed.signature.push_back(0);
  return parsed;
}

std::vector<SParsedOverload> ParseRow(std::string_view row) {
  std::vector<SParsedOverload> overloads;
  while (!row.empty()) {
    const size_t end = row.find(';');
    overloads.push_back(Parse(row.substr(0, end)));
    row = end == std::string_view::npos ? std::string_view() : row.substr(end + 1);
  }
  return overloads;
}

struct STables {
  std::vector<uint32_t> codes;
  std::vector<SOverloadEntry> overloads;
  std::vector<SElementRecord> functions;

  STables() {
    std::vector<std::vector<SParsedOverload>> parsed;
    size_t codeCount = 0, overloadCount = 0;
    for (const SFunctionRow& row : kFunctionRows) {
      parsed.push_back(ParseRow(row.overloads));
      for (const SParsedOverload& o : parsed.back()) codeCount += o.signature.size();
      overloadCount += parsed.back().size();
    }
    // Reserved whole so that the entries' addresses stay put.
    codes.reserve(codeCount);
    overloads.reserve(overloadCount);
    functions.resize(kFunctionCount);
    for (uint32_t element = 0; element < kFunctionCount; ++element) {
      const size_t first = overloads.size();
      for (uint32_t syntax = 0; syntax < parsed[element].size(); ++syntax) {
        const SParsedOverload& o = parsed[element][syntax];
        SOverloadEntry entry{};
        entry.handler = o.absent ? 0 : nRegisteredHandler(element, syntax);
        entry.signature = reinterpret_cast<uintptr_t>(codes.data() + codes.size());
        entry.flags = o.count;
        codes.insert(codes.end(), o.signature.begin(), o.signature.end());
        overloads.push_back(entry);
      }
      SElementRecord& record = functions[element];
      record.name = element + 1;
      record.flags = kFunctionRows[element].flags;
      record.flags2 = 1;
      record.id = uint32_t(parsed[element].size()) << 24 | kComponentWord | element;
      record.word28 = reinterpret_cast<uintptr_t>(overloads.data() + first);
    }
  }
};

const STables* pTables() noexcept { return pBuiltOnce<STables>(); }

}  // namespace

const SElementRecord* FunctionTable() noexcept {
  const STables* tables = pTables();
  return tables ? tables->functions.data() : nullptr;
}

const SOverloadEntry* OverloadEntries() noexcept {
  const STables* tables = pTables();
  return tables ? tables->overloads.data() : nullptr;
}

}  // namespace com
