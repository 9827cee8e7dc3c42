// The families of language functions merged into one list of names and one
// of syntaxes. Each family other than the machine's own is listed here once.
#include <algorithm>
#include <unordered_set>
#include <vector>

#include "vm/builtins/captures/CaptureFunctions.h"
#include "vm/builtins/checks/CheckFamily.h"
#include "vm/builtins/codecalls/CodeCallFamily.h"
#include "vm/builtins/codecalls/CodeLibraries.h"
#include "vm/builtins/codecalls/ProcedureHandOff.h"
#include "vm/builtins/collections/CollectionFamily.h"
#include "vm/builtins/listing/ElementListing.h"
#include "vm/builtins/nations/Nations.h"
#include "vm/builtins/tables/NativeCallFamily.h"
#include "vm/builtins/runinfo/ComponentQueries.h"
#include "vm/builtins/runinfo/ExecutionInformation.h"
#include "vm/builtins/runinfo/ProjectComponents.h"
#include "vm/builtins/runinfo/RunFolders.h"
#include "vm/builtins/runinfo/RunFlagQueries.h"
#include "vm/builtins/serialization/SerializationFamily.h"
#include "vm/builtins/tables/BuiltinTables.h"
#include "vm/builtins/text/TextEditFamily.h"
#include "vm/builtins/text/TextSearchFamily.h"
#include "vm/builtins/threads/ThreadFunctions.h"
#include "vm/builtins/trace/TraceWriters.h"
#include "vm/builtins/values/ValueFunctions.h"

namespace {

std::vector<SBuiltinFamily> OtherFamilies() {
  return {
      CodeCallFamily(),
      CodeLibraryFamily(),
      ProcedureHandOffFamily(),
      NativeCallFamily(),
      SerializationFamily(),
      TextSearchFamily(),
      TextEditFamily(),
      CollectionFamily(),
      ElementListingFamily(),
      ThreadFamily(),
      NationFamily(),
      CaptureFamily(),
      ValueFamily(),
      CheckFamily(),
      TraceWriterFamily(),
      RunFlagFamily(),
      // Run-time information about the components and folders of the run.
      ComponentQueryFamily(),
      ProjectComponentFamily(),
      RunFolderFamily(),
      ExecutionInformationFamily(),
  };
}

template <typename Row, typename Number>
void AppendRows(std::vector<Row>& merged, std::span<const Row> rows, const std::unordered_set<uint32_t>& replaced,
                Number number) {
  for (const Row& row : rows) {
    if (!replaced.count(number(row))) merged.push_back(row);
  }
}

struct SMergedRows {
  std::vector<SBuiltinNameRow> names;
  std::vector<SBuiltinSyntaxRow> syntaxes;
};

SMergedRows MergeFamilies() noexcept {
  try {
    const std::vector<SBuiltinFamily> others = OtherFamilies();
    std::unordered_set<uint32_t> named, given;
    SMergedRows merged;
    for (const SBuiltinFamily& family : others) {
      for (const SBuiltinNameRow& row : family.names) named.insert(row.number);
      for (const SBuiltinSyntaxRow& row : family.syntaxes) given.insert(row.element);
      merged.names.insert(merged.names.end(), family.names.begin(), family.names.end());
      merged.syntaxes.insert(merged.syntaxes.end(), family.syntaxes.begin(), family.syntaxes.end());
    }
    const SBuiltinFamily machine = MachineFunctionFamily();
    AppendRows(merged.names, machine.names, named, [](const SBuiltinNameRow& row) { return row.number; });
    AppendRows(merged.syntaxes, machine.syntaxes, given, [](const SBuiltinSyntaxRow& row) { return row.element; });
    // A name's first row is its element's own name: keep each family's order.
    std::stable_sort(merged.names.begin(), merged.names.end(),
                     [](const SBuiltinNameRow& a, const SBuiltinNameRow& b) { return a.number < b.number; });
    std::stable_sort(merged.syntaxes.begin(), merged.syntaxes.end(),
                     [](const SBuiltinSyntaxRow& a, const SBuiltinSyntaxRow& b) { return a.element < b.element; });
    return merged;
  } catch (...) {
    return {};
  }
}

const SMergedRows& Merged() noexcept {
  static const SMergedRows merged = MergeFamilies();
  return merged;
}

}  // namespace

std::span<const SBuiltinSyntaxRow> BuiltinSyntaxRows() noexcept { return Merged().syntaxes; }
std::span<const SBuiltinNameRow> BuiltinFunctionNames() noexcept { return Merged().names; }
