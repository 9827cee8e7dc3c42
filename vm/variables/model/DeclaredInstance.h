#pragma once
// A class variable held by value (code 37) that running code declares owns
// an instance of its declared class from the moment the machine prepares it
// (its frame is bound, or an instruction makes it): assignments then copy
// into that instance, and the construction instructions run its
// constructor. A variable of one of the machine's own object types (code
// 111) holds, from then on, an instance of the type's class.
#include <cstdint>

class CExecContext;
class CVariable;
class CXError;
struct CStackEntry;

// Gives a prepared variable of code 37 whose slot is empty a new instance of
// its declared class (no constructor run), and one of code 111 whose cell
// is empty a new instance of the class the machine has for its type; other
// variables, and a slot that already holds an instance, are left alone. False with the error set when
// the instance cannot be made.
bool bGiveDeclaredInstance(CVariable& variable, CExecContext* pContext, CXError* pError) noexcept;

// Makes a prepared variable ready for its constructor to run. A class
// variable held by value whose instance was constructed already (its
// declaration runs again, as in a loop) first gives that instance up, its
// destructor running, and gets a new one. Other variables are left alone.
// False with the error set when the new instance cannot be made.
bool bReadyForConstruction(CVariable& variable, CExecContext* pContext, CXError* pError) noexcept;

// The instance a class variable held by value holds was constructed, by
// its constructor, by taking the value of a constructed one, or it is an
// instance made or held elsewhere that the variable now shares.
void MarkConstructed(CVariable& variable) noexcept;

// The instance a class variable held by value holds stands in for another
// variable (the copy bound for a parameter passed by reference, whose
// caller's variable the call uses): it goes without its destructor.
void MarkStandIn(CVariable& variable) noexcept;

// Called before a class variable held by value lets its instance go: an
// instance that was never constructed goes without its destructor (its
// members are freed all the same). The variable is no longer constructed.
void LetDeclaredInstanceGo(CVariable& variable) noexcept;

// Initialises an array (34, 4130) or structure (36, 4132) variable from the
// n values at pFirst, in order: a dynamic array takes the first ones as the
// sizes of its dimensions, a fixed array takes them as elements, structures
// as members. Other kinds are refused as code this runtime does not know
// (reason 145). False with the error set.
bool bInitVariableFromValues(CVariable& variable, const CStackEntry* pFirst, uint32_t n, CExecContext* pContext,
                             CXError* pError) noexcept;
