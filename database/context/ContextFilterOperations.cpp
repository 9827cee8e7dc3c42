#include "database/context/ContextFilterOperations.h"

#include "database/context/DatabaseContext.h"
#include "database/context/OperationWords.h"

namespace {

using namespace operationwords;
// The last word of the engine's own calls.
constexpr uint32_t kInternalCall = 0x80000000u;

// The filter switches take (file, value); the value is not used.
Words ActivateFilter(IDatabaseContextFace* self, Words name, Words, Words, Words, Words, Words) {
  return Context(self).ActivateFilter(Text(name)) ? 1 : 0;
}
Words DeactivateFilter(IDatabaseContextFace* self, Words name, Words, Words, Words, Words, Words) {
  return Context(self).DeactivateFilter(Text(name)) ? 1 : 0;
}
// Saving takes (out handle, file, key[, mode]).
// The key item of the file's filter in force as a new heap text in *out
// (null: no filter), freed with position 10: (file, out). 0 after a
// failure.
Words pGetCurrentKeyName(IDatabaseContextFace* self, Words name, Words out, Words, Words, Words, Words) {
  auto** text = reinterpret_cast<char16_t**>(out);
  if (!text) return 0;
  *text = Context(self).pszGetFilterKeyItem(Text(name));
  return Context(self).nStatus() == kErrorLevelNone ? 1 : 0;
}
Words SavePositionWithMode(IDatabaseContextFace* self, Words out, Words name, Words key, Words mode, Words, Words) {
  int32_t handle = -1;
  const bool done = Context(self).SavePosition(&handle, Text(name), Text(key), uint32_t(mode));
  PutHandle(out, handle);
  return done ? 1 : 0;
}
Words SavePosition(IDatabaseContextFace* self, Words out, Words name, Words key, Words, Words, Words) {
  return SavePositionWithMode(self, out, name, key, 0, 0, 0);
}
Words RestorePosition(IDatabaseContextFace* self, Words handle, Words mode, Words, Words, Words, Words) {
  return Context(self).RestorePosition(int32_t(handle), uint32_t(mode)) ? 1 : 0;
}
Words RestoreLastPosition(IDatabaseContextFace* self, Words name, Words, Words, Words, Words, Words) {
  return Context(self).RestoreLastPosition(Text(name)) ? 1 : 0;
}
Words FreePosition(IDatabaseContextFace* self, Words handle, Words, Words, Words, Words, Words) {
  return Context(self).FreePosition(int32_t(handle)) ? 1 : 0;
}
// The key counts take (out two words, file, item).
template <bool (CDatabaseContext::*Count)(int64_t*, const std::u16string&, const std::u16string&)>
Words KeyCount(IDatabaseContextFace* self, Words out, Words name, Words item, Words, Words, Words) {
  int64_t count = -1;
  const bool done = (Context(self).*Count)(&count, Text(name), Text(item));
  PutTwoWords(out, count);
  return done ? 1 : 0;
}

// The places take (out, file, key, scale) and (file, key, place, scale);
// the engine's own callers reach the same bodies with their last word.
template <uint32_t Extra>
Words GetPositionFraction(IDatabaseContextFace* self, Words out, Words name, Words key, Words scale, Words, Words) {
  int32_t place = -1;
  const bool done = Context(self).DoGetPositionFraction(&place, Text(name), Text(key), uint32_t(scale), Extra);
  PutHandle(out, place);
  return done ? 1 : 0;
}
template <uint32_t Extra>
Words SetPositionFraction(IDatabaseContextFace* self, Words name, Words key, Words place, Words scale, Words, Words) {
  return Context(self).DoSetPositionFraction(Text(name), Text(key), int32_t(place), uint32_t(scale), Extra) ? 1 : 0;
}
constexpr ContextOperation GetPositionFractionInternal = GetPositionFraction<kInternalCall>;
constexpr ContextOperation SetPositionFractionInternal = SetPositionFraction<kInternalCall>;
// The engine's own count takes (out two words, file, options).
Words GetRecordCountInternal(IDatabaseContextFace* self, Words out, Words name, Words options, Words, Words, Words) {
  int64_t count = -1;
  const bool done = Context(self).DoGetRecordCount(&count, Text(name), uint32_t(options), kInternalCall);
  PutTwoWords(out, count);
  return done ? 1 : 0;
}
// The statistics take (file, item, options); the options are not used.
Words ComputeStatistics(IDatabaseContextFace* self, Words name, Words item, Words, Words, Words, Words) {
  return Context(self).ComputeStatistics(Text(name), Text(item)) ? 1 : 0;
}

// The counts between two values of a key item take (out two words, file,
// item, lower value, upper value or null).
Words CountBetween(IDatabaseContextFace* self, Words out, Words name, Words item, Words lower, Words upper, Words) {
  int64_t count = -1;
  const bool done = Context(self).CountBetween(&count, Text(name), Text(item),
                                               reinterpret_cast<const CTypedValue*>(lower),
                                               reinterpret_cast<const CTypedValue*>(upper));
  PutTwoWords(out, count);
  return done ? 1 : 0;
}

// The statistics and counts of keys under the names of their positions.
constexpr ContextOperation nRunDataSourceStatistic = ComputeStatistics;
constexpr ContextOperation nRunDataSourceStatisticDefault = ComputeStatistics;
constexpr ContextOperation nStatDuplicateCount = KeyCount<&CDatabaseContext::CountDuplicates>;
constexpr ContextOperation nStatRecordCount = KeyCount<&CDatabaseContext::CountByKey>;
constexpr ContextOperation nStatRangeCount = CountBetween;

struct SInstalled {
  uint16_t position;
  ContextOperation operation;
};
constexpr SInstalled kInstalled[] = {
    {15, ActivateFilter},
    {40, DeactivateFilter},
    {78, FreePosition},
    {104, GetPositionFraction<0>},
    {105, SetPositionFraction<0>},
    {118, RestorePosition},
    {120, nRunDataSourceStatisticDefault},
    {119, SavePosition},
    {123, nStatDuplicateCount},
    {124, nStatRecordCount},
    {125, nStatRangeCount},
    {146, RestoreLastPosition},
    {311, pGetCurrentKeyName},
    {354, GetPositionFractionInternal},
    {355, SetPositionFractionInternal},
    {356, GetRecordCountInternal},
    {474, SavePositionWithMode},
    {557, nRunDataSourceStatistic},
};

}  // namespace

void InstallFilterOperations(ContextOperation* table) noexcept {
  for (const SInstalled& installed : kInstalled) table[installed.position] = installed.operation;
}
