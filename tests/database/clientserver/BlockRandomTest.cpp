// The client nonces: successive blocks differ, and two processes started
// at the same moment draw different ones.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "database/clientserver/auth/BlockRandom.h"

namespace {

std::vector<uint8_t> FirstBlock() {
  auto* random = new CBlockRandom;
  random->AddRef();
  std::vector<uint8_t> block;
  random->NextBlock(&block);
  random->Release();
  return block;
}

TEST(BlockRandom, SuccessiveBlocksDiffer) {
  auto* random = new CBlockRandom;
  random->AddRef();
  std::vector<uint8_t> a, b;
  random->NextBlock(&a);
  random->NextBlock(&b);
  EXPECT_EQ(a.size(), 8u);
  EXPECT_NE(a, b);
  random->Release();
}

TEST(BlockRandom, ProcessesStartedTogetherDrawDifferentNonces) {
  // Two children of one parent share its memory image and its second: a
  // generator seeded from the time and an address would draw the same.
  int pipes[2][2];
  pid_t children[2];
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(pipe(pipes[i]), 0);
    children[i] = fork();
    ASSERT_GE(children[i], 0);
    if (children[i] == 0) {
      const std::vector<uint8_t> block = FirstBlock();
      ssize_t written = write(pipes[i][1], block.data(), block.size());
      _exit(written == 8 ? 0 : 1);
    }
    close(pipes[i][1]);
  }
  uint8_t blocks[2][8];
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(read(pipes[i][0], blocks[i], 8), 8);
    close(pipes[i][0]);
    int status = 0;
    waitpid(children[i], &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
  EXPECT_NE(std::memcmp(blocks[0], blocks[1], 8), 0);
}

}  // namespace
