#pragma once
// Parses a text behind the start word of a mode, as a parse does, and
// writes syntax trees in the notation the grammar is written in:
//   0           null
//   L           a node without record or children
//   K322        a node whose record has kind 322 (and no children)
//   K264'x'     the same with the record's text; =5 / ="t" its value
//   N(h; a, b)  a node with head and children (trailing nulls left out);
//               N[K4147](...) when the node has a record of its own
// With spans, every record is followed by @line:column-line:column;
// without, records that hold only a span are left out.
#include <string>

#include "common/text/Utf8.h"
#include "compiler/frontend/parser/Parser.h"
#include "tests/compiler/support/LexerDump.h"

inline std::string RecordText(const CLeaf* leaf, bool spans) {
  std::string out = "K" + std::to_string(leaf->kind);
  if (leaf->text) out += "'" + Utf16ToUtf8(leaf->text) + "'";
  if (leaf->value) {
    CTypedValue& value = leaf->value->value;
    const char16_t* text = nullptr;
    int32_t number = 0;
    if (value.nLowType() == kTypeOwnWideText && value.nGetTextW(&text) == kResultOk)
      out += "=\"" + Utf16ToUtf8(text ? text : u"") + "\"";
    else if (value.nGetInt32(&number) == kResultOk)
      out += "=" + std::to_string(number);
    else
      out += "=t" + std::to_string(value.nLowType());
  }
  if (spans)
    out += "@" + std::to_string(leaf->span.firstLine) + ":" + std::to_string(leaf->span.firstColumn) + "-" +
           std::to_string(leaf->span.lastLine) + ":" + std::to_string(leaf->span.lastColumn);
  return out;
}

// Without spans, a record that only holds a span (kind 0) is left out.
inline bool bShown(const CLeaf* leaf, bool spans) {
  return leaf && (spans || leaf->kind || leaf->text || leaf->value);
}

inline std::string TreeText(const CNod* node, bool spans = false) {
  if (!node) return "0";
  int last = 3;
  while (last >= 0 && !node->child[last]) --last;
  bool shown = bShown(node->leaf, spans);
  if (last < 0) return shown ? RecordText(node->leaf, spans) : "L";
  std::string out = shown ? "N[" + RecordText(node->leaf, spans) + "](" : "N(";
  for (int i = 0; i <= last; ++i) {
    if (i == 1) out += "; ";
    if (i > 1) out += ", ";
    out += TreeText(node->child[i], spans);
  }
  return out + ")";
}

// One parse of a text in a mode, with the tables and a recording sink.
struct ParseRun {
  ParseRun(const CKeywordTables& tables, int32_t startToken, const std::u16string& source)
      : scanner(&tables, &messages), sink(messages) {
    scanner.SetErrorSink(&sink);
    SetSourceInput(scanner, source.data(), int32_t(source.size()), pszStartWord(startToken));
    result = ParseSource(scanner);
  }
  std::string Tree(bool spans = false) const { return TreeText(scanner.pSyntaxRoot, spans); }

  CCompileMessageList messages;
  CScanner scanner;
  RecordingSink sink;
  int32_t result = -1;
};
