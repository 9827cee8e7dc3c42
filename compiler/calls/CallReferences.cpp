/*
 * Finds or appends entries in the module's call-reference table, so that repeated calls of one
 * kind word and one name, in whatever case, share an index.
 */
#include "compiler/calls/CallReferences.h"

#include <new>

#include "common/text/WideText.h"
#include "compiler/codegen/CodeGenerator.h"

namespace {

constexpr uint32_t kNoNumber = ~0u;
// The module counts the entries in 16 bits, below its end marker.
constexpr size_t kMaxEntries = 0xFF1C;

int32_t nAppend(CallRefTable& table, CCallRef entry) noexcept {
  if (table.size() >= kMaxEntries) return -1;
  try {
    table.push_back(std::move(entry));
  } catch (const std::bad_alloc&) {
    return -1;
  }
  return int32_t(table.size() - 1);
}

}  // namespace

int32_t nFindOrAddNamedRef(CCodeGenerator& generator, uint32_t kind, const char16_t* text) noexcept {
  CallRefTable& table = generator.CallReferences();
  const char16_t* name = text ? text : u"";
  for (size_t i = 0; i < table.size(); ++i)
    if (table[i].kind == kind && nWideCompareNoCase(table[i].name.c_str(), name) == 0) return int32_t(i);
  try {
    // Copying the name into the new entry can run out of memory before nAppend is entered, so its
    // own try would come too late.
    return nAppend(table, {kind, kNoNumber, kNoNumber, kNoNumber, name, u""});
  } catch (const std::bad_alloc&) {
    return -1;
  }
}
