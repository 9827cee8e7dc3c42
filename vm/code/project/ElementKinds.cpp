#include "vm/code/project/ElementKinds.h"

namespace {

struct SKindExtensions {
  uint32_t kind;
  const char16_t* source;
  const char16_t* compiled;
};

constexpr SKindExtensions kKinds[] = {
    {1, u".kvp", u".kcp"},      {4097, u".kvp", u".kcp"},    {257, u".kpp", u".kcp"},
    {65537, u".ktp", u".kcp"},  {2, u".kvw", u".kcw"},       {8, u".kvw", u".kcw"},
    {258, u".kpw", u".kcw"},    {259, u".kpw", u".kcw"},     {260, u".kpt", u".kcw"},
    {18, u".kvt", u".kcw"},     {20, u"", u".kcw"},          {261, u"", u".kcw"},
    {3, u".kve", u".kce"},      {21, u".kte", u".kce"},      {4, u".kvc", u".kcc"},
    {5, u".kvr", u""},          {7, u".kvg", u".kcg"},       {17, u".kxt", u".kcq"},
    {22, u".kvsdl", u""},       {23, u".kpa", u".kcp"},      {24, u".kvxsd", u""},
    {65538, u".kth", u".kch"},  {65542, u".kth", u".kch"},   {65541, u".ktt", u".kct"},
    {65543, u"", u".kct"},
};

const SKindExtensions* pFind(uint32_t kind) noexcept {
  for (const SKindExtensions& entry : kKinds)
    if (entry.kind == kind) return &entry;
  return nullptr;
}

}  // namespace

bool bIsWindowKind(uint32_t kind) noexcept { return kind == 2 || kind == 8 || kind == 258 || kind == 259; }

const char16_t* pszSourceExtension(uint32_t kind) noexcept {
  const SKindExtensions* entry = pFind(kind);
  return entry ? entry->source : u"";
}

const char16_t* pszCompiledExtension(uint32_t kind) noexcept {
  const SKindExtensions* entry = pFind(kind);
  return entry ? entry->compiled : u"";
}
