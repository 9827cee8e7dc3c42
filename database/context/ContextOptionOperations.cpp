#include "database/context/ContextOptionOperations.h"

#include "database/context/DatabaseContext.h"
#include "database/context/OperationWords.h"

namespace {

using namespace operationwords;

int32_t* Out(Words word) noexcept { return reinterpret_cast<int32_t*>(word); }

// (out, value, file).
Words SetFileOption7(IDatabaseContextFace* self, Words out, Words value, Words file, Words, Words, Words) {
  return Context(self).SetFileOption7(Out(out), uint32_t(value), Text(file)) ? 1 : 0;
}
// (file, value).
Words SetFileOption9(IDatabaseContextFace* self, Words file, Words value, Words, Words, Words, Words) {
  return Context(self).SetFileOption9(Text(file), uint32_t(value)) ? 1 : 0;
}
// (out, file, value).
template <bool (CDatabaseContext::*Set)(int32_t*, const std::u16string&, uint32_t)>
Words SetFileOptionOut(IDatabaseContextFace* self, Words out, Words file, Words value, Words, Words, Words) {
  return (Context(self).*Set)(Out(out), Text(file), uint32_t(value)) ? 1 : 0;
}
// (out, file, item, value).
template <bool (CDatabaseContext::*Set)(int32_t*, const std::u16string&, const std::u16string&, uint32_t)>
Words SetItemOptionOut(IDatabaseContextFace* self, Words out, Words file, Words item, Words value, Words, Words) {
  return (Context(self).*Set)(Out(out), Text(file), Text(item), uint32_t(value)) ? 1 : 0;
}
// The memo mode of an item is its option 5.
Words SetItemOption5(IDatabaseContextFace* self, Words out, Words file, Words item, Words value, Words, Words) {
  int32_t previous = 1002;
  const bool done = Context(self).SetItemStatus5(&previous, Text(file), Text(item), uint32_t(value));
  if (int32_t* word = Out(out)) *word = previous;
  return done ? 1 : 0;
}
// (kind, file, item, size, out).
Words SetItemOptions19To21(IDatabaseContextFace* self, Words kind, Words file, Words item, Words size, Words out,
                           Words) {
  return Context(self).SetItemOptions19To21(uint32_t(kind), Text(file), Text(item), uint32_t(size), Out(out)) ? 1 : 0;
}

// (out, link, file, kinds, state).
Words SetIntegrityChecks(IDatabaseContextFace* self, Words out, Words link, Words file, Words kinds, Words state,
                         Words) {
  return Context(self).SetIntegrityChecks(Out(out), Text(link), Text(file), uint32_t(kinds), uint32_t(state)) ? 1 : 0;
}

// (file or "*", mode).
Words SetDataSourceMode(IDatabaseContextFace* self, Words file, Words mode, Words, Words, Words, Words) {
  return Context(self).SetDataSourceMode(Text(file), uint32_t(mode)) ? 1 : 0;
}
// (file or "*", mode, count, address of the values).
Words SetFileValueList(IDatabaseContextFace* self, Words file, Words mode, Words count, Words values, Words,
                       Words) {
  return Context(self).SetFileValueList(Text(file), uint32_t(mode), uint32_t(count),
                                        reinterpret_cast<const CTypedValue*>(values))
             ? 1
             : 0;
}

struct SInstalled {
  uint16_t position;
  ContextOperation operation;
};
constexpr SInstalled kInstalled[] = {
    {52, SetItemOptionOut<&CDatabaseContext::SetItemOption15>},
    {64, SetItemOptionOut<&CDatabaseContext::SetItemOption0>},
    {65, SetIntegrityChecks},
    {66, SetFileOption7},
    {67, SetItemOption5},
    {184, SetFileOption9},
    {192, SetFileOptionOut<&CDatabaseContext::SetFileOption16>},
    {235, SetFileOptionOut<&CDatabaseContext::SetFileOption17>},
    {239, SetDataSourceMode},
    {395, SetFileValueList},
    {432, SetItemOptions19To21},
};

}  // namespace

void InstallOptionOperations(ContextOperation* table) noexcept {
  for (const SInstalled& installed : kInstalled) table[installed.position] = installed.operation;
}
