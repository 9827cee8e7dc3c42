#pragma once
// Class instances made by the name of a class of the running project: the
// creation instructions name the class in the code or take its name from
// the stack, and the instance is built with its constructor and pushed.
#include <cstdint>

class CClassDescription;
class CExecContext;
class CInstance;
class CXError;

// The class the running code's project knows by that name; null with
// 2411 and the name in pError.
CClassDescription* pProjectClassByName(CExecContext* pContext, const char16_t* pszName, CXError* pError) noexcept;
// A new instance of the class (one reference) built by its default
// constructor; null with the error in m_clError (not raised). The stack is
// left as it was.
CInstance* pNewClassInstance(CExecContext* pContext, CClassDescription* pClass) noexcept;
// A new instance (one reference) of the project class of that name, built
// with the constructor of the selector (-1: the one the arguments choose;
// none are given); null with the error in pError alone (m_clError is left
// clear when it is another object). The stack is left as it was.
CInstance* pNewObjectOfClass(CExecContext* pContext, const char16_t* pszName, int32_t nSelector,
                             CXError* pError) noexcept;
// Pushes the instance as a class-instance slot (code 37) that holds its
// reference; a null instance (the error in m_clError) or a full stack is
// promoted and raised. Answers 1 when pushed, else the raise's answer.
int nPushInstanceOrRaise(CExecContext* pContext, CInstance* pInstance) noexcept;
// Finds the class of that name ("library.class" as pClassByName, a
// project class otherwise), builds an instance with the constructor of the
// selector (-1: the one the arguments choose; none are given) and pushes
// it as a class-instance slot (code 37) that holds the only reference. A failure is promoted and raised; answers 1 when done,
// else the raise's answer.
int CreateInstanceByName(CExecContext* pContext, const char16_t* pszName, int32_t nSelector) noexcept;
// The class of that name as CreateInstanceByName finds it, kept for the
// site: the name is the text operand of an instruction, read from the code.
// Null with the error in m_clError.
CClassDescription* pClassAtSite(CExecContext* pContext, const char16_t* pszName) noexcept;
// CreateInstanceByName for a name read from the code, through the class
// kept for its site.
int CreateInstanceAtSite(CExecContext* pContext, const char16_t* pszName, int32_t nSelector) noexcept;
// The class its site keeps for the name operand at nName of the running
// code, not yet checked to be a text of the code; null when none is kept
// (the operand is then read as usual).
CClassDescription* pKeptClassOfOperand(CExecContext* pContext, uint32_t nName) noexcept;
// CreateInstanceAtSite for the class found.
int CreateInstanceOfClass(CExecContext* pContext, CClassDescription* pClass, int32_t nSelector) noexcept;
