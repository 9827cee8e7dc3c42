#pragma once
// The JSON grammar over the scanner's tokens, telling a handler what it
// meets in the text's order:
//   bool bOpen(bool bObject)                  an object or an array begins
//   bool bName(std::string_view raw)          an object member's name (raw string text)
//   bool bScalar(JsonToken, std::string_view) a scalar value
//   bool bClose(bool bObject)                 the innermost container ends
// A handler answering false ends the parse. The nesting is bounded as an
// LALR parser's state stack of kMaxJsonParserStates entries would bound it.
#include <cstddef>
#include <vector>

#include "xml/json/JsonScanner.h"

constexpr size_t kMaxJsonParserStates = 10000;

// True when the whole text is one JSON value and the handler took every
// part of it. May throw std::bad_alloc. The scanner is taken by value so
// that its position can stay in registers across the handler's calls.
template <typename Handler>
bool bParseJson(JsonScanner scanner, Handler& handler) {
  struct Open {
    bool bObject;
    bool bItems;
  };
  // Parser states an open container stands for: its opening (an object's
  // also the member name and colon), and once it holds items the list so
  // far and its comma.
  const auto states = [](const Open& open) { return size_t(open.bObject ? 3 : 1) + (open.bItems ? 2 : 0); };
  const auto closer = [](const Open& open) { return open.bObject ? '}' : ']'; };
  std::vector<Open> stack;
  size_t nStates = 1;
  // Before an item of an object: the member's name and a colon.
  const auto bMemberStart = [&]() __attribute__((always_inline)) {
    return scanner.bTakeString() && handler.bName(scanner.Text()) && scanner.bTake(':');
  };
  for (;;) {
    // A value.
    const JsonToken token = scanner.Next();
    if (token == JsonToken::OpenObject || token == JsonToken::OpenArray) {
      stack.push_back({token == JsonToken::OpenObject, false});
      nStates += states(stack.back());
      if (nStates > kMaxJsonParserStates || !handler.bOpen(stack.back().bObject)) return false;
      if (!scanner.bTake(closer(stack.back()))) {
        if (stack.back().bObject && !bMemberStart()) return false;
        continue;
      }
      // An empty container ends at once.
      nStates -= states(stack.back());
      const bool bObject = stack.back().bObject;
      stack.pop_back();
      if (!handler.bClose(bObject)) return false;
    } else if (!IsJsonScalarToken(token) || !handler.bScalar(token, scanner.Text())) {
      return false;
    }
    // A complete value: its container goes on or ends, or it is the root.
    for (;;) {
      if (stack.empty()) return scanner.Next() == JsonToken::End;
      Open& top = stack.back();
      if (!top.bItems) {
        top.bItems = true;
        nStates += 2;
      }
      if (scanner.bTake(',')) {
        if (top.bObject && !bMemberStart()) return false;
        break;
      }
      if (!scanner.bTake(closer(top))) return false;
      nStates -= states(top);
      const bool bObject = top.bObject;
      stack.pop_back();
      if (!handler.bClose(bObject)) return false;
    }
  }
}
