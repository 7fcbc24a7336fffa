/*
 * Pins down the fixed tables and buffers that parsing relies on: the attribute names against their
 * enumerators, the 256-character limit of a work buffer, and the capacity of a reason code list.
 * The cases share no state; each builds what it needs and checks the boundary value and the one
 * just past it.
 */
#include "harness/core/work_areas.h"

#include <gtest/gtest.h>

#include <string>

#include "harness/core/reason_code_list.h"

namespace korvane {
namespace {

TEST(AttributeBuffersTest, OrderNamesAndTags) {
  EXPECT_EQ(AttributeName(Attr::kName), "Name");
  EXPECT_EQ(AttributeName(Attr::kFormat), "Format");
  EXPECT_EQ(AttributeName(Attr::kCCSID), "CCSID");
  EXPECT_EQ(AttributeName(Attr::kConnection), "Connection");
  EXPECT_EQ(AttributeName(Attr::kRem), "Rem");
  // Ties kAttributeCount to the enum: the last enumerator must be 43 when the count is 44.
  EXPECT_EQ(static_cast<int>(Attr::kDetail), kAttributeCount - 1);
  EXPECT_EQ(AttributeBufferTag(Attr::kName), "MCB NameBuffer");
  EXPECT_EQ(AttributeBufferTag(Attr::kFileExtension), "MCB FileExtensionBuffer");
  // The round trip also fails on a duplicated name, because FindAttribute returns the first match.
  for (int i = 0; i < kAttributeCount; ++i) {
    auto attr = static_cast<Attr>(i);
    EXPECT_EQ(FindAttribute(AttributeName(attr)), attr) << i;
  }
  EXPECT_EQ(FindAttribute("name"), std::nullopt);  // names are case-sensitive
  EXPECT_EQ(FindAttribute("Names"), std::nullopt);
  // An empty entry at the end of a name table that is too short would match here.
  EXPECT_EQ(FindAttribute(""), std::nullopt);
}

TEST(WorkBufferTest, HoldsAtMost256CharactersAndTheirTerminator) {
  WorkBuffer buffer;
  EXPECT_EQ(sizeof(buffer.bytes), 260u);
  EXPECT_TRUE(buffer.empty());

  std::string fits(256, 'x');
  EXPECT_TRUE(buffer.Set(fits));
  EXPECT_EQ(buffer.view(), fits);
  EXPECT_EQ(buffer.bytes[256], '\0');

  EXPECT_FALSE(buffer.Set(std::string(257, 'y')));
  EXPECT_EQ(buffer.view(), std::string(256, 'y'));

  EXPECT_TRUE(buffer.Set("ab"));  // a shorter value leaves no tail of the longer one
  EXPECT_EQ(buffer.view(), "ab");
  // Index 3 lies behind the terminator at index 2, so this shows that Set clears the whole buffer
  // and does not merely terminate the new value.
  EXPECT_EQ(buffer.bytes[3], '\0');
}

TEST(ReasonCodeListTest, KeepsSixteenCodesInOrder) {
  ReasonCodeList list;
  for (int i = 0; i < ReasonCodeList::kMaxCodes; ++i) EXPECT_TRUE(list.Add(2000 + i));
  EXPECT_FALSE(list.Add(2033));  // the 17th is refused
  EXPECT_EQ(list.count, 16);
  EXPECT_EQ(list.codes[0], 2000);
  EXPECT_EQ(list.codes[15], 2015);
  EXPECT_TRUE(list.Contains(2015));
  EXPECT_FALSE(list.Contains(2033));
  list.Clear();
  EXPECT_EQ(list.count, 0);
  EXPECT_FALSE(list.Contains(2000));
}

}  // namespace
}  // namespace korvane
