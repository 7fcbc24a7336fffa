/*
 * Checks lengths only; __DATE__ pads a one-digit day with a space, keeping 11.
 */
#include "harness/core/build_info.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(BuildInfo, DateAndTimeHaveTheCompilerFormat) {
  EXPECT_EQ(std::strlen(korvane::BuildDate()), 11u);  // "Mmm dd yyyy"
  EXPECT_EQ(std::strlen(korvane::BuildTime()), 8u);   // "hh:mm:ss"
}
