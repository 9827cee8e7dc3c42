#pragma once
// The back end of designators: a chosen instruction list becomes byte code
// in the generator's code buffer. The list's code is written up to the end
// of its last instruction, whose last part is the final form's: its value
// read, or a reference to it.
#include <cstdint>
#include <string>

class CCodeGenerator;
class CInstrList;
struct CLeaf;

// What a local variable and the extraction that follows it may be fused
// into: the requesting form (0 value, 1 reference), the fused access kind
// (0 none) and the variable's slot (-1 none).
struct CFusedAccess {
  int32_t form = 0;
  int32_t kind = 0;
  int32_t slot = -1;
};

// Value-form flags: a reference is wanted instead of the value; the
// statement form of a designator; the list is written for its address.
inline constexpr uint32_t kFormReferenceWanted = 0x1;
inline constexpr uint32_t kFormSecondValue = 0x2;
inline constexpr uint32_t kFormAddress = 0x8;

// Writes the code of the list; its last instruction's final part is left
// to the form. Kinds this compiler cannot write are refused (message 102)
// at their position.
void EmitCodeFromInstrList(CCodeGenerator& generator, const CInstrList& list, CFusedAccess* fused,
                           uint32_t flags) noexcept;
// The value form: the value of the designator (or, with
// kFormReferenceWanted, a reference to it). A null list writes nothing.
void EmitValueForm(CCodeGenerator& generator, const CInstrList* list, uint32_t flags) noexcept;
// The reference form: the value on the stack is stored into the
// designator. Kinds that take no store are refused (message 607) at their
// position.
void EmitReferenceForm(CCodeGenerator& generator, const CInstrList* list, uint32_t flags) noexcept;
// "=" from a local into a local, both lone designators: the one copy
// operation with the two slots. False, with nothing written, otherwise.
bool bEmitLocalCopy(CCodeGenerator& generator, const CInstrList& target, const CInstrList* value) noexcept;
// The operation form: the operation op (with its second byte after the
// prefix 7) is applied to the designator in place.
void EmitOperationForm(CCodeGenerator& generator, const CInstrList* list, uint8_t op, uint8_t second) noexcept;
// Operations after the prefix 7 of the extended form: the special stores.
inline constexpr uint8_t kExtendedCopyStore = 52;   // "<="
inline constexpr uint8_t kExtendedShareStore = 53;  // "<-"
// The extended form: the operation 7 op on the designator; a designator
// that does not take it is reported with the message at the position.
void EmitExtendedForm(CCodeGenerator& generator, const CInstrList* list, uint8_t op, int32_t message,
                      const CLeaf* position) noexcept;
// The address form: the address of the designator; what has none is
// refused (message 529) at the position.
void EmitAddressForm(CCodeGenerator& generator, const CInstrList* list, const CLeaf* position) noexcept;

// NAMES: the folded form of the name (upper case, no accents), then the
// name itself, as text operands.
void EmitNames(CCodeGenerator& generator, const std::u16string& name) noexcept;
