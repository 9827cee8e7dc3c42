#pragma once
// Objects the code creates from a class named at run time.
class CExecContext;

// Takes the top slot as the name of a class (8-bit text read in code page
// 1252), pops it and pushes a new object of the language class of that
// name, as the running code's types know it (type 111, one reference). An
// unknown class is error 1081 with its name; false with the error in the
// context's error object, the name popped all the same.
bool PushObjectOfNamedClass(CExecContext* pContext) noexcept;
