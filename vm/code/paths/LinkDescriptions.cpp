#include "vm/code/paths/LinkDescriptions.h"

#include <string>
#include <string_view>
#include <new>

namespace {

constexpr std::u16string_view kLineEnd = u"\r\n";

struct SPrefix {
  std::u16string normal;
  int32_t levels = -1;
};

// How an own path stands to the prefix.
enum class EPrefixMatch { kOther, kMatched, kInsideName };

EPrefixMatch Match(const SPrefix& prefix, const std::u16string& ownPath) {
  std::u16string normal;
  int32_t levels = 0;
  nNormalizePath(ownPath.c_str(), &normal, &levels);
  const size_t n = prefix.normal.size();
  if (!bSamePathStart(normal, prefix.normal, n)) return EPrefixMatch::kOther;
  if (normal.size() == n || normal[n] == u'.' || normal[n] == u':') return EPrefixMatch::kMatched;
  return EPrefixMatch::kInsideName;
}

// The first two tab-separated fields of a line.
void SplitFields(std::u16string_view line, std::u16string* own, std::u16string* partner) {
  const size_t tab = line.find(u'\t');
  own->assign(line.substr(0, tab));
  partner->clear();
  if (tab == std::u16string_view::npos) return;
  const std::u16string_view rest = line.substr(tab + 1);
  partner->assign(rest.substr(0, rest.find(u'\t')));
}

bool bReadLine(std::u16string_view line, const SPrefix& prefix, CLinkDescription* description) {
  std::u16string own, partner;
  SplitFields(line, &own, &partner);
  if (description->ownPathText.nAssignWide(own.c_str(), int32_t(own.size())) != 0) return false;
  if (prefix.normal.empty()) {
    if (!bSplitPathHead(own.c_str(), &description->ownElementName, &description->own)) return false;
  } else {
    const EPrefixMatch match = Match(prefix, own);
    if (match == EPrefixMatch::kInsideName || !bSplitPath(own.c_str(), &description->own)) return false;
    if (match == EPrefixMatch::kMatched) DropSegments(&description->own, size_t(prefix.levels) + 1);
  }
  return bSplitPath(partner.c_str(), &description->partner);
}

}  // namespace

void InitLinkDescription(CLinkDescription* description) noexcept {
  description->ownPathText.Release();
  description->ownElementName.Release();
  description->own.Clear();
  description->partner.Clear();
}

bool bReadLinkDescriptions(std::vector<CLinkDescription>* list, const char16_t* prefix, const char16_t* text) {
  list->clear();
  try {
    SPrefix cut;
    nNormalizePath(prefix, &cut.normal, &cut.levels);
    std::u16string_view rest(text ? text : u"");
    while (!rest.empty()) {
      const size_t end = rest.find(kLineEnd);
      CLinkDescription description;
      InitLinkDescription(&description);
      if (!bReadLine(rest.substr(0, end), cut, &description)) return false;
      list->push_back(std::move(description));
      rest = end == std::u16string_view::npos ? std::u16string_view() : rest.substr(end + kLineEnd.size());
    }
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}
