#include "compiler/codegen/LineTexts.h"

#include <new>
#include <string_view>
#include <vector>

#include "compiler/codegen/CodeGenerator.h"
#include "compiler/codegen/Designators.h"
#include "compiler/messages/CompileMessageTexts.h"
#include "compiler/syntax/SyntaxRecords.h"

namespace {

constexpr std::u16string_view kLineBreak = u"\r\n";

std::u16string_view LineText(const CNod* line) noexcept {
  CAny* value = line && line->leaf ? line->leaf->value : nullptr;
  const char16_t* text = nullptr;
  if (!value || value->value.nGetTextW(&text) != kResultOk || !text) return {};
  return text;
}

}  // namespace

void JoinLineTexts(CCodeGenerator& generator, const CNod* node, std::u16string& text) noexcept {
  try {
    std::vector<std::u16string_view> lines;  // the last line first
    size_t length = 0;
    for (CNod* cell = node ? node->child[1] : nullptr; cell; cell = cell->child[1]) {
      if (lines.size() == kMaxJoinedLines) {
        // Reported one line above the text, and the list cut after it.
        const CLeaf* position = pPositionLeaf(node);
        CLeaf at{position ? position->span : CSourceSpan{}, nullptr, 0, nullptr};
        if (at.span.firstLine) --at.span.firstLine;
        if (at.span.lastLine) --at.span.lastLine;
        generator.ReportMessage(kErrTooManyLines, &at, {u"1000"});
        cell->child[1] = nullptr;
        return;
      }
      lines.push_back(LineText(cell->child[0]));
      length += lines.back().size() + (lines.size() > 1 ? kLineBreak.size() : 0);
    }
    if (length == 0) return;
    std::u16string joined;
    joined.reserve(length);
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
      if (line != lines.rbegin()) joined += kLineBreak;
      joined += *line;
    }
    text = std::move(joined);
  } catch (const std::bad_alloc&) {
    // Left unchanged.
  }
}
