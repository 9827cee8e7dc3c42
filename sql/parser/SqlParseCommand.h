#pragma once
// A command made from a text of its own (a view's SELECT), outside the
// statement being parsed.
#include <cstdint>
#include <string>

namespace sql {

class CSqlCommand;

// The first command of text, parsed as enclosing's statement was (mode,
// context, flags), with one reference for the caller. Null when the text
// does not parse (message is then 9) or holds no command (17).
CSqlCommand* SqlParseCommand(const std::u16string& text, const CSqlCommand& enclosing, int32_t& message);

}  // namespace sql
