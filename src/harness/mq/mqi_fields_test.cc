/*
 * Checks both directions of the fixed-field copy: SetMqField is compared byte by byte over the
 * whole field, and TrimmedMqField is run over a table of raw field contents.
 */
#include "harness/mq/mqi_fields.h"

#include <gtest/gtest.h>

#include <string>

namespace korvane {
namespace {

TEST(MqiFieldsTest, ATextIsCutToTheFieldAndPaddedWithNulls) {
  char field[8];
  // Filling with a visible character first proves that the padding is written by SetMqField and
  // was not there already.
  std::memset(field, 'x', sizeof field);
  SetMqField(field, "ABC");
  EXPECT_EQ(std::string(field, sizeof field), std::string("ABC\0\0\0\0\0", 8));
  SetMqField(field, "ABCDEFGHIJ");
  EXPECT_EQ(std::string(field, sizeof field), "ABCDEFGH");
  SetMqField(field, "");
  EXPECT_EQ(std::string(field, sizeof field), std::string(8, '\0'));
}

TEST(MqiFieldsTest, AFieldReadsUpToItsFirstNullWithoutSurroundingBlanks) {
  struct Case {
    std::string bytes;
    std::string text;
  };
  // The case with an embedded null passes its length, since construction from the literal alone
  // would stop at that null.
  const Case cases[] = {
      {std::string("QM1     "), "QM1"},
      {std::string("  QM 1  "), "QM 1"},
      {std::string("QM1\0junk", 8), "QM1"},
      {std::string("ABCDEFGH"), "ABCDEFGH"},  // a full field has no null at all
      {std::string(8, ' '), ""},
      {std::string(8, '\0'), ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TrimmedMqField(c.bytes.data(), c.bytes.size()), c.text) << c.bytes;
  }
}

}  // namespace
}  // namespace korvane
