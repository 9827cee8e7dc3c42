#pragma once
// A code generator over fresh work buffers, reporting into its own message
// list, with readers of what it wrote.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/bytebuffer/LittleEndian.h"
#include "compiler/codebuffers/CompilerWorkBuffers.h"
#include "compiler/codegen/CodeGenerator.h"
#include "compiler/messages/CompileEnvironment.h"
#include "compiler/messages/CompileMessageList.h"

class GeneratorFixture : public ::testing::Test {
 protected:
  CCompileMessageList messages;
  CCompileEnvironment environment{&messages};
  CompilerWorkBuffers buffers;
  CCodeGenerator generator{{&environment}, buffers};

 public:
  const uint8_t* Code() const { return buffers.code.pData(); }
  uint32_t CodeLength() const { return buffers.code.nLength(); }
  uint32_t CodeWord(uint32_t at) const { return LoadU32(buffers.code.pData() + at); }

  // The wide text stored at the pool entry that starts at the offset.
  std::u16string PoolText(uint32_t at) const {
    const uint32_t bytes = LoadU32(buffers.literals.pData() + at) & 0xffffff;
    std::u16string text(bytes / 2, u'\0');
    std::memcpy(text.data(), buffers.literals.pData() + at + 8, bytes);
    return text.substr(0, text.size() - 1);  // without the terminator
  }
  uint32_t PoolWord(uint32_t at) const { return LoadU32(buffers.literals.pData() + at); }
};
