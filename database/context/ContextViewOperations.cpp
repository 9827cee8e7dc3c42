#include "database/context/ContextViewOperations.h"

#include <string>

#include "common/values/CTypedValue.h"
#include "database/context/DatabaseContext.h"
#include "database/context/OperationWords.h"

namespace {

using namespace operationwords;

// A text argument that may be absent (null).
struct SOptionalText {
  explicit SOptionalText(Words word) : given(word != 0), text(Text(word)) {}
  const std::u16string* pGet() const noexcept { return given ? &text : nullptr; }
  bool given;
  std::u16string text;
};

// The creations take (view or out number, source, item list, sort items,
// selection, options); the records per block take their default.
Words CreateView(IDatabaseContextFace* self, Words view, Words source, Words items, Words sort, Words selection,
                 Words options) {
  const SOptionalText list(items), sorted(sort), text(selection);
  CTypedValue condition;
  if (text.given) condition.SetString(text.text.c_str());
  return Context(self).CreateViewEx(Text(view), Text(source), list.pGet(), sorted.pGet(), condition,
                                    condition.nLowType(), uint32_t(options), 0)
             ? 1
             : 0;
}
Words CreateViewFromValue(IDatabaseContextFace* self, Words view, Words source, Words items, Words sort, Words value,
                          Words options) {
  const SOptionalText list(items), sorted(sort);
  const CTypedValue none;
  const CTypedValue& selection = value ? *reinterpret_cast<const CTypedValue*>(value) : none;
  return Context(self).CreateViewFromValue(Text(view), Text(source), list.pGet(), sorted.pGet(), selection,
                                           uint32_t(options), 0)
             ? 1
             : 0;
}
Words CreateNumberedView(IDatabaseContextFace* self, Words out, Words source, Words items, Words sort, Words,
                         Words options) {
  const SOptionalText list(items), sorted(sort);
  return Context(self).CreateNumberedView(reinterpret_cast<int32_t*>(out), Text(source), list.pGet(), sorted.pGet(),
                                          uint32_t(options), 0)
             ? 1
             : 0;
}
// The merge takes (new view, first view, second view, operation, first
// item, second item), the words running out before its options and records
// per block, which take their defaults; the numbered merge (out number,
// first number, second number, options with the operation, item).
Words MergeViews(IDatabaseContextFace* self, Words view, Words first, Words second, Words operation,
                 Words firstItem, Words secondItem) {
  const SOptionalText one(firstItem), other(secondItem);
  return Context(self).MergeViews(Text(view), Text(first), Text(second), uint32_t(operation), one.pGet(),
                                  other.pGet(), 0, 0)
             ? 1
             : 0;
}
Words MergeNumberedViews(IDatabaseContextFace* self, Words out, Words first, Words second, Words options,
                         Words item, Words) {
  const SOptionalText compared(item);
  return Context(self).MergeNumberedViews(reinterpret_cast<int32_t*>(out), int32_t(first), int32_t(second),
                                          uint32_t(options), compared.pGet())
             ? 1
             : 0;
}
Words DestroyView(IDatabaseContextFace* self, Words view, Words, Words, Words, Words, Words) {
  const SOptionalText name(view);
  return Context(self).DestroyView(name.pGet()) ? 1 : 0;
}
// The operations on a view take its name first, then the selection (a
// wide text or a typed value) or the sort text.
template <bool (CDatabaseContext::*Operation)(const std::u16string&)>
Words OnView(IDatabaseContextFace* self, Words view, Words, Words, Words, Words, Words) {
  return (Context(self).*Operation)(Text(view)) ? 1 : 0;
}
Words ExecuteView(IDatabaseContextFace* self, Words view, Words selection, Words, Words, Words, Words) {
  CTypedValue condition;
  if (selection) condition.SetString(Text(selection).c_str());
  return Context(self).ExecuteViewFromValue(Text(view), condition) ? 1 : 0;
}
Words ExecuteViewFromValue(IDatabaseContextFace* self, Words view, Words value, Words, Words, Words, Words) {
  const CTypedValue none;
  return Context(self).ExecuteViewFromValue(Text(view), value ? *reinterpret_cast<const CTypedValue*>(value) : none)
             ? 1
             : 0;
}
Words SortView(IDatabaseContextFace* self, Words view, Words sort, Words, Words, Words, Words) {
  const SOptionalText sorted(sort);
  return Context(self).SortView(Text(view), sorted.pGet()) ? 1 : 0;
}
constexpr ContextOperation ViewToFile = OnView<&CDatabaseContext::ViewToFile>;
constexpr ContextOperation FlushView = OnView<&CDatabaseContext::FlushView>;
constexpr ContextOperation UnlockView = OnView<&CDatabaseContext::UnlockView>;

struct SInstalled {
  uint16_t position;
  ContextOperation operation;
};
constexpr SInstalled kInstalled[] = {
    {34, CreateView},         {41, DestroyView}, {43, FlushView},          {44, UnlockView},
    {54, ExecuteView},        {129, SortView},   {134, ViewToFile},        {145, CreateNumberedView},
    {542, CreateViewFromValue}, {543, ExecuteViewFromValue}, {63, MergeViews},   {150, MergeNumberedViews},
};

}  // namespace

void InstallViewOperations(ContextOperation* table) noexcept {
  for (const SInstalled& installed : kInstalled) table[installed.position] = installed.operation;
}
