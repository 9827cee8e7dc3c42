#pragma once
// The service operations that name a class of the running project: its
// static members, new objects of it and its name.
#include <cstdint>

class CClassDescription;
class CExecContext;
class CVariable;
class CXError;

// The project class of that name; a non-empty qualifier must be the
// library part of the class's full name ("library.class"). Null with 2411
// and the name (qualified when a qualifier is given) in pError.
CClassDescription* pClassByQualifiedName(CExecContext* pContext, const char16_t* pszQualifier,
                                         const char16_t* pszName, CXError* pError) noexcept;

// The class of a name: "library.class" names the class of that library
// (as pClassByQualifiedName), other names a class of the project. Null
// with 2411 and the name in pError.
CClassDescription* pClassByName(CExecContext* pContext, const char16_t* pszName, CXError* pError) noexcept;

// A variable bound to the static member of that name of the class (its
// statics set up first), one reference for the caller; a non-empty member
// qualifier names the class part (a base) searched. Null with the error set
// (2405 with the member and class names when the class has no such static).
CVariable* pNewStaticMemberRef(CExecContext* pContext, CClassDescription* pClass, const char16_t* pszMemberQualifier,
                               const char16_t* pszMember, CXError* pError) noexcept;

// 59 and 74: a reference to a static member of a class named in the code.
void PushStaticMemberRef(CExecContext* p, bool bQualified) noexcept;
// 67: a new object of the class named in the code.
void PushNewObjectOfClass(CExecContext* p) noexcept;
// Pushes a new variable typed as an instance of the class found by name
// (qualified as for pClassByQualifiedName) as a value object, or with
// bNameOnly the class's name as a UTF-16 text. False with the error set.
bool bPushNewClassVariable(CExecContext* pContext, const char16_t* pszQualifier, const char16_t* pszClass,
                           bool bNameOnly) noexcept;
// 68, 69, 75 and 76: the same with the names read from the code (75 and
// 76 with a qualifier first); a failure raises.
void PushNewClassVariable(CExecContext* p, bool bQualified, bool bNameOnly) noexcept;
