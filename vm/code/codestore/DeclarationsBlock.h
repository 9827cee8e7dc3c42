#pragma once
// The declarations block a code directory carries for its component project:
// it names the code source and registers the classes and type declarations
// that the element's code declares in the project's class table.
#include <cstdint>
#include <string>

class CBinaryStream;
struct CCodeSource;

// The part of a project's class table that the block fills. Each reader gets
// a stream holding only the rest of its declaration block.
class IClassDeclarations {
 public:
  // A class of that name whose description is the block (kept, read on first
  // use); a class of that name already declared is kept and true answered.
  virtual bool bAddClass(const std::u16string& name, CBinaryStream& description) noexcept = 0;
  // A type declaration of the second kind (tag 135) read from the block.
  virtual bool bReadTypeDeclaration(const std::u16string& name, CCodeSource& source,
                                    CBinaryStream& body) noexcept = 0;
  // A type declaration of the third kind (tag 136) read from the block.
  virtual bool bReadThirdKindDeclaration(const std::u16string& name, CCodeSource& source,
                                         CBinaryStream& body) noexcept = 0;

 protected:
  ~IClassDeclarations() = default;
};

// Reads the block from the stream's cursor. False on a refused chunk header,
// a wrong marker or a declaration or attribute list that cannot be read;
// declarations registered before the failure stay.
bool bReadDeclarationsBlock(CBinaryStream& stream, CCodeSource& source, IClassDeclarations& classes) noexcept;
