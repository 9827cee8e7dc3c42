/*
 * Adapts the context's list methods to the uniform signature of the operation table, where
 * arguments and results are all Words. Each adapter turns its Words into a context, texts and
 * numbers, then lets HandOutList run the method on a local string and copy the result to the
 * caller as heap text. Adapters that share an argument layout come from two templates that take
 * the method as a template argument. InstallListOperations writes the adapters into a table that
 * the caller supplies, so it has to run before these positions are called.
 */
#include "database/context/ContextListOperations.h"

#include <string>

#include "common/heapstrings/HeapString.h"
#include "database/context/DatabaseContext.h"
#include "database/context/OperationWords.h"

namespace {

using namespace operationwords;

// A list's text as a new heap text in *out, freed with position 10; an
// empty or failed list leaves the empty heap text (null).
template <class List>
Words HandOutList(Words out, List&& list) {
  // The out word is the address of the caller's text pointer. It may be 0: the list still runs and
  // only its success is returned.
  auto** text = reinterpret_cast<char16_t**>(out);
  std::u16string lines;
  const bool listed = list(&lines);
  // The slot is set to null before anything is assigned, so its earlier content is never taken for
  // a text and a failed list leaves null behind.
  if (text) {
    *text = nullptr;
    // Lines gathered before a failure stay in the local string and are dropped with it.
    if (listed) HStrAssign(text, lines.c_str());
  }
  // The result tells success from failure, which the text can't do: an empty list and a failed one
  // look the same in the slot.
  return listed ? 1 : 0;
}

// (out, file, options).
template <bool (CDatabaseContext::*List)(std::u16string*, const std::u16string&, uint32_t)>
Words ListOfFile(IDatabaseContextFace* self, Words out, Words file, Words options, Words, Words, Words) {
  // The method is a template argument rather than a captured value, so each instance is a plain
  // function that fits in the table.
  return HandOutList(out, [&](std::u16string* lines) {
    return (Context(self).*List)(lines, Text(file), uint32_t(options));
  });
}
// (out, file, analysis file, password, options).
template <bool (CDatabaseContext::*List)(std::u16string*, const std::u16string&, const std::u16string&,
                                         const std::u16string&, uint32_t)>
Words ListOfAnalysisFile(IDatabaseContextFace* self, Words out, Words file, Words analysis, Words password,
                         Words options, Words) {
  return HandOutList(out, [&](std::u16string* lines) {
    return (Context(self).*List)(lines, Text(file), Text(analysis), Text(password), uint32_t(options));
  });
}
Words ListFiles(IDatabaseContextFace* self, Words out, Words options, Words, Words, Words, Words) {
  return HandOutList(out, [&](std::u16string* lines) { return Context(self).ListFiles(lines, uint32_t(options)); });
}
// (out, analysis file, file group or connection, password, options).
Words ListFilesOfAnalysis(IDatabaseContextFace* self, Words out, Words analysis, Words password, Words options,
                          Words, Words) {
  return HandOutList(out, [&](std::u16string* lines) {
    return Context(self).ListFilesOfAnalysis(lines, Text(analysis), Text(password), uint32_t(options));
  });
}
// (out, options, line separator, detail separator); the default form
// joins lines with CR LF and fields with a tab.
Words ListFilesWithOptions(IDatabaseContextFace* self, Words out, Words options, Words lines, Words details, Words,
                           Words) {
  return HandOutList(out, [&](std::u16string* text) {
    return Context(self).ListFilesWithOptions(text, uint32_t(options), Text(lines), Text(details));
  });
}
Words ListFilesWithOptionsDefault(IDatabaseContextFace* self, Words out, Words options, Words, Words, Words, Words) {
  // The separators travel as Words like a caller's own; the literals live as long as the program,
  // so the pointers stay valid.
  return ListFilesWithOptions(self, out, options, reinterpret_cast<Words>(u"\r\n"), reinterpret_cast<Words>(u"\t"),
                              0, 0);
}
// (out, folder, separator).
Words ListAnalyses(IDatabaseContextFace* self, Words out, Words folder, Words separator, Words, Words, Words) {
  return HandOutList(out, [&](std::u16string* text) {
    return Context(self).ListAnalyses(text, Text(folder), Text(separator));
  });
}
Words ListTriggers(IDatabaseContextFace* self, Words out, Words files, Words, Words, Words, Words) {
  return HandOutList(out, [&](std::u16string* lines) { return Context(self).ListTriggers(lines, Text(files)); });
}
Words ListProviders(IDatabaseContextFace* self, Words out, Words, Words, Words, Words, Words) {
  return HandOutList(out, [&](std::u16string* lines) { return Context(self).ListProviders(lines); });
}
// (out, file, item name) and (out, file, item number).
Words GetItemInfoByName(IDatabaseContextFace* self, Words out, Words file, Words item, Words, Words, Words) {
  return HandOutList(out, [&](std::u16string* lines) {
    return Context(self).GetItemInfoByName(lines, Text(file), Text(item));
  });
}
Words GetItemInfoByNumber(IDatabaseContextFace* self, Words out, Words file, Words number, Words, Words, Words) {
  return HandOutList(out, [&](std::u16string* lines) {
    // The cast keeps the sign of a 32-bit number, so -1 arrives as -1 and is refused there for
    // being below 1.
    return Context(self).GetItemInfoByNumber(lines, Text(file), int32_t(number));
  });
}

// One row of the installation: a slot of the table and the adapter that goes into it.
struct SInstalled {
  uint16_t position;
  ContextOperation operation;
};
// Rows may stand in any order, since each names its own slot, but a position given twice would
// keep only the later adapter.
constexpr SInstalled kInstalled[] = {
    {75, GetItemInfoByNumber},
    {79, ListAnalyses},
    {76, GetItemInfoByName},
    {80, ListOfAnalysisFile<&CDatabaseContext::ListKeysOfAnalysis>},
    {81, ListOfFile<&CDatabaseContext::ListKeys>},
    {82, ListFilesOfAnalysis},
    {83, ListFiles},
    {84, ListOfAnalysisFile<&CDatabaseContext::ListLinks>},
    {86, ListOfAnalysisFile<&CDatabaseContext::ListItemsOfAnalysis>},
    {kOpListItems, ListOfFile<&CDatabaseContext::ListItems>},
    {88, ListTriggers},
    {221, ListProviders},
    {225, ListFilesWithOptionsDefault},
    {533, ListOfAnalysisFile<&CDatabaseContext::ListFullTextIndexes>},
    {549, ListFilesWithOptions},
};

}  // namespace

// Positions are not checked against the table's size: it has to reach at least position 549. Slots
// not named in kInstalled keep what they hold.
void InstallListOperations(ContextOperation* table) noexcept {
  for (const SInstalled& installed : kInstalled) table[installed.position] = installed.operation;
}
