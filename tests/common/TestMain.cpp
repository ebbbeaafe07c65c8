// Shared main of every test program: runs GoogleTest and ends on a line
// "N passed, N failed" that the Windows runner checks.
#include <gtest/gtest.h>
#include <cstdio>

int main(int argc, char** argv)
{
  testing::InitGoogleTest(&argc, argv);
  const int rc = RUN_ALL_TESTS();
  const testing::UnitTest* ut = testing::UnitTest::GetInstance();
  std::fflush(stdout);
  std::printf("%d passed, %d failed\n", ut->successful_test_count(), ut->failed_test_count());
  std::fflush(stdout);
  return rc;
}
