#pragma once
// The ideographic declarations whose type word is a name, with an optional
// modifier word before it ("无符号 整数型") and an optional length clause
// ("4 字节 的 整数型", "长度是 10 的 字符串型").
#include <cstdint>

class CCodeGenerator;
struct CTypeRequest;

// The type node's child 1 is the name, child 2 the modifier, child 3 the
// length clause (its introducing word, the size, the unit word). 1 done,
// 2 refused after a message (the type is then 50).
int32_t CompileIdentifierTypeForm(CCodeGenerator& generator, CTypeRequest& request) noexcept;
