#pragma once
// The name-resolution face of the code generator: what the designator
// resolution asks of the compilation it runs in (how a first name
// resolves, whether names may be declared implicitly, how texts are
// stored). Each kind of compiler answers in its own way.
#include <cstdint>

class CCandidateSet;
class CInstrList;
class ICompileMessage;
struct CLeaf;
struct CSourceSpan;

// ResolveIdentifier flag: the names of the built-in name tables are not
// looked up.
inline constexpr uint32_t kResolveSkipSymbols = 0x1;

// Uses of a declared name: after ":" a member of the code's context, after
// "::" a global member.
enum : int32_t {
  kUseMember = 1,
  kUseGlobalMember = 2,
};

class CNameResolver {
 public:
  // The first step of every designator: fills the set with the readings of
  // its first name (the leaf gives the text and the position).
  virtual void ResolveIdentifier(CCandidateSet& set, const CLeaf& name, uint32_t flags) noexcept = 0;
  // A name written after ":" (use 1) or "::" (use 2): what the code's
  // context declares under that name.
  virtual void ResolveDeclaredName(CCandidateSet& set, const CLeaf& name, int32_t use, const CLeaf& span) noexcept = 0;
  // The message for a name found nowhere, where names are not declared
  // implicitly (a new message nothing holds yet, or null).
  virtual ICompileMessage* pUnknownNameDiagnostic(const char16_t* name, const CSourceSpan& span) noexcept = 0;
  // The message of that number about the language function the list's
  // current reading names (spelt as the language spells it), at that
  // reading (a new message nothing holds yet, or null).
  virtual ICompileMessage* pFunctionDiagnostic(int32_t number, const CInstrList& call) noexcept = 0;
  // Whether a name found nowhere is taken as an implicitly declared name.
  virtual bool bImplicitDeclarationAllowed() const noexcept = 0;
  // Whether the name is a reserved word of the compilation.
  virtual bool bNameReserved(const char16_t* name) const noexcept = 0;
  // Whether texts are 8-bit by default.
  virtual bool bEightBitTexts() const noexcept = 0;

 protected:
  ~CNameResolver() = default;
};
