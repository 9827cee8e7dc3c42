#include "database/context/ContextConnectionOperations.h"

#include <string>

#include "common/heapstrings/HeapString.h"
#include "database/context/DatabaseContext.h"
#include "database/context/OperationWords.h"

namespace {

using namespace operationwords;

// The describing positions take the address of the connection's values.
template <bool (CDatabaseContext::*Describe)(const SConnectionValues&)>
Words DescribeWith(IDatabaseContextFace* self, Words values, Words, Words, Words, Words, Words) {
  const auto* given = reinterpret_cast<const SConnectionValues*>(values);
  if (!given) return 0;
  return (Context(self).*Describe)(*given) ? 1 : 0;
}
constexpr ContextOperation DescribeAndOpenConnection = DescribeWith<&CDatabaseContext::DescribeAndOpenConnection>;
constexpr ContextOperation DescribeConnection = DescribeWith<&CDatabaseContext::DescribeConnection>;

// (out heap text, connection name, extra argument, property); the text is
// freed with position 10.
Words GetConnectionInfo(IDatabaseContextFace* self, Words out, Words name, Words, Words property, Words, Words) {
  auto** text = reinterpret_cast<char16_t**>(out);
  if (text) *text = nullptr;
  std::u16string info;
  if (!Context(self).GetConnectionInfo(&info, Text(name), uint32_t(property))) return 0;
  if (text) HStrAssign(text, info.c_str());
  return 1;
}
// The connection's text as the language asks for it: the same words.
constexpr ContextOperation GetConnectionInfoText = GetConnectionInfo;
// The plain connection text: no extra argument, property 0.
Words GetConnectionInfoText2(IDatabaseContextFace* self, Words out, Words name, Words, Words, Words, Words) {
  return GetConnectionInfoText(self, out, name, 0, 0, 0, 0);
}
Words pGetConnection(IDatabaseContextFace* self, Words name, Words, Words, Words, Words, Words) {
  return reinterpret_cast<Words>(Context(self).pGetConnection(Text(name)));
}

// (file name, address of the connection's values).
Words ChangeFileAccessKind(IDatabaseContextFace* self, Words name, Words values, Words, Words, Words, Words) {
  const auto* given = reinterpret_cast<const SConnectionValues*>(values);
  if (!given) return 0;
  return Context(self).ChangeFileAccessKind(Text(name), *given) ? 1 : 0;
}

struct SInstalled {
  uint16_t position;
  ContextOperation operation;
};
constexpr SInstalled kInstalled[] = {
    {199, ChangeFileAccessKind},
    {216, DescribeAndOpenConnection},
    {219, DescribeConnection},
    {220, GetConnectionInfo},
    {411, GetConnectionInfoText},
    {444, GetConnectionInfoText2},
    {461, pGetConnection},
};

}  // namespace

void InstallConnectionOperations(ContextOperation* table) noexcept {
  for (const SInstalled& installed : kInstalled) table[installed.position] = installed.operation;
}
