// RFH2 folders, the header built for a put and split off a received message, encoding conversion and
// the comparison.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "harness/mqmd/rfh2_compare.h"
#include "harness/mqmd/rfh2_folders.h"
#include "harness/mqmd/rfh2_header.h"
#include "harness/values/values_test_fixture.h"

namespace korvane {
namespace {

using Lines = std::vector<std::string>;
using Bytes = std::vector<unsigned char>;

// Drives one path from several ends: Block makes folders with AddFolder, BuildRfh2 turns them into
// bytes, and SplitRfh2 or ConvertRfh2Encoding takes those bytes back or reverses them. Expected
// integers are spelled out byte by byte by the helpers, so the results do not depend on the
// machine's own byte order. The tests use the fixture's mcb and test, and log lines gather there
// until ClearLog, so an expectation on LogLines covers all that was logged in a test up to that
// point.
class Rfh2Test : public ValuesTest {
 protected:
  RFH2InfoBlk Block(const std::vector<std::string>& folders, bool pad = true) {
    RFH2InfoBlk rfh2;
    // EXPECT is used because ASSERT returns without a value and cannot stand in a method that
    // returns a block.
    for (const std::string& f : folders) EXPECT_TRUE(AddFolder(mcb, &test, rfh2, f, pad)) << f;
    return rfh2;
  }
};

// Joins each name and its data in list order, so one comparison shows the order, the names and any
// trailing padding.
std::vector<std::string> Datas(const RFH2InfoBlk& rfh2) {
  std::vector<std::string> out;
  for (const FolderInfoBlk& f : rfh2.folders) out.push_back(f.name + "=" + f.data);
  return out;
}

/// Big-endian 32-bit bytes.
Bytes BigEndian(std::int32_t v) {
  // The shifts work on the unsigned value, so negative numbers give their two's complement bytes:
  // -2 becomes FF FF FF FE.
  auto u = static_cast<std::uint32_t>(v);
  return {static_cast<unsigned char>(u >> 24), static_cast<unsigned char>(u >> 16), static_cast<unsigned char>(u >> 8),
          static_cast<unsigned char>(u)};
}
Bytes LittleEndian(std::int32_t v) {
  Bytes b = BigEndian(v);
  return {b[3], b[2], b[1], b[0]};
}
// Takes four bytes without a check, so callers first make sure that the header is long enough.
Bytes At(const Bytes& data, std::size_t offset) { return Bytes(data.begin() + offset, data.begin() + offset + 4); }

TEST_F(Rfh2Test, FoldersArePaddedNamedAndReplaced) {
  RFH2InfoBlk rfh2;
  ASSERT_TRUE(AddFolder(mcb, &test, rfh2, "<mcd>x</mcd>", true));     // 12 bytes: no padding needed
  ASSERT_TRUE(AddFolder(mcb, &test, rfh2, "<jms>ab</jms>", true));    // 13 -> 16
  ASSERT_TRUE(AddFolder(mcb, &test, rfh2, "<usr a='1'/>", true));     // 12
  ASSERT_TRUE(AddFolder(mcb, &test, rfh2, "<a>xyz</a>", true));       // 10 -> 12
  EXPECT_EQ(Datas(rfh2), (std::vector<std::string>{"mcd=<mcd>x</mcd>", "jms=<jms>ab</jms>   ", "usr=<usr a='1'/>",
                                                   "a=<a>xyz</a>  "}));
  EXPECT_EQ(rfh2.folder_count, 4);
  // Each folder adds its padded data and the 4 bytes of its length field: 52 + 16 = 68.
  EXPECT_EQ(rfh2.folder_data_length, 12 + 16 + 12 + 12 + 4 * 4);

  // The same name replaces the folder, which moves to the end; received folders are not padded and
  // end at their first null.
  ASSERT_TRUE(AddFolder(mcb, &test, rfh2, std::string("<jms>c</jms>\0\0\0junk", 20), false));
  // The 20 bytes passed in are 12 of text, three nulls, "junk" and the literal's own terminator;
  // only the 12 before the first null stay.
  EXPECT_EQ(Datas(rfh2), (std::vector<std::string>{"mcd=<mcd>x</mcd>", "usr=<usr a='1'/>", "a=<a>xyz</a>  ",
                                                   "jms=<jms>c</jms>"}));
  EXPECT_EQ(rfh2.folder_count, 4);
  // The replaced folder's share has to come off before the new one is added: 68 - (16 + 4) + (12 +
  // 4) = 64.
  EXPECT_EQ(rfh2.folder_data_length, 12 + 12 + 12 + 12 + 4 * 4);
  EXPECT_EQ(LogLines(), Lines{});
  EXPECT_FALSE(mcb.Failed());
}

TEST_F(Rfh2Test, FolderDataWithoutANameFails) {
  EXPECT_EQ(FolderName("<mcd><Msd>jms</Msd></mcd>"), "mcd");
  EXPECT_EQ(FolderName("<usr/>"), "usr");
  // The "<" must be the very first character; even one leading blank leaves no name.
  EXPECT_EQ(FolderName(" <usr/>"), "");
  // A name is cut at 127 characters, here without any closing bracket to end it.
  EXPECT_EQ(FolderName("<" + std::string(200, 'a')).size(), 127u);

  RFH2InfoBlk rfh2;
  EXPECT_FALSE(AddFolder(mcb, &test, rfh2, "mcd", true));
  EXPECT_EQ(test.result, -1);
  EXPECT_TRUE(mcb.Failed());
  // Without a test there is no number to log and no result to set, so the message is E091 in place
  // of E090.
  EXPECT_FALSE(AddFolder(mcb, nullptr, rfh2, "</x>", true));
  EXPECT_TRUE(rfh2.folders.empty());
  EXPECT_EQ(LogLines(), (Lines{"E090 Test Num=007     Unable to extract a folder name from folder data \"mcd\".",
                               "E091 Unable to extract a folder name from folder data \"</x>\"."}));
}

TEST_F(Rfh2Test, HeaderForAPutInEitherEncoding) {
  RFH2InfoBlk rfh2 = Block({"<mcd><Msd>jms_text</Msd></mcd>", "<usr>v</usr>"});  // 31 -> 32, 12
  rfh2.format = "MQSTR";
  // Two folders, each behind its 4-byte length: 36 + 36 + 16 = 88.
  const std::size_t length = 36 + 4 + 32 + 4 + 12;
  ASSERT_EQ(Rfh2Length(rfh2), length);

  struct Row {
    std::int32_t encoding;
    Bytes (*order)(std::int32_t);
  };
  // Only the low four bits choose the byte order: 546 is 0x222 and ends in 2, while 273 is 0x111
  // and ends in 1, as does the plain 1.
  for (const Row& row : {Row{546, LittleEndian}, Row{273, BigEndian}, Row{0x222, LittleEndian}, Row{1, BigEndian}}) {
    SCOPED_TRACE(row.encoding);
    Bytes out = BuildRfh2(rfh2, row.encoding);
    ASSERT_EQ(out.size(), length);
    EXPECT_EQ(std::string(out.begin(), out.begin() + 4), "RFH ");
    EXPECT_EQ(At(out, 4), row.order(2));
    EXPECT_EQ(At(out, 8), row.order(static_cast<std::int32_t>(length)));
    // The Encoding field's value does not follow the encoding the header is written in: even the
    // big-endian rows hold 546, merely in big-endian bytes.
    EXPECT_EQ(At(out, 12), row.order(546));  // encoding not set: 546 and -2
    EXPECT_EQ(At(out, 16), row.order(-2));
    EXPECT_EQ(std::string(out.begin() + 20, out.begin() + 28), "MQSTR   ");
    EXPECT_EQ(At(out, 28), row.order(0));
    EXPECT_EQ(At(out, 32), row.order(1208));
    // The length field counts the padding blanks, so the next length field starts at 40 + 32 = 72.
    EXPECT_EQ(At(out, 36), row.order(32));
    EXPECT_EQ(std::string(out.begin() + 40, out.begin() + 72), "<mcd><Msd>jms_text</Msd></mcd>  ");
    EXPECT_EQ(At(out, 72), row.order(12));
    EXPECT_EQ(std::string(out.begin() + 76, out.end()), "<usr>v</usr>");

    Rfh2Split split;
    // The split needs the same encoding as the build.
    ASSERT_EQ(SplitRfh2(mcb, test, out, row.encoding, split), 0);
    EXPECT_EQ(split.struc_length, length);
    // Blanks are kept by the split, which ends folder data at a null only, so the padding added
    // for the put is still there.
    EXPECT_EQ(Datas(*split.rfh2), Datas(rfh2));
    EXPECT_EQ(split.rfh2->folder_count, 2);
    EXPECT_EQ(split.rfh2->folder_data_length, rfh2.folder_data_length);
    // Format comes back as the whole 8-byte field, blanks included, and not as the "MQSTR" that
    // was put in.
    EXPECT_EQ(split.rfh2->format, "MQSTR   ");
    EXPECT_EQ(split.rfh2->encoding, 546);
    EXPECT_EQ(split.rfh2->coded_char_set_id, -2);
    // The flag is set after a split even though the block that was built had it off, so a rebuilt
    // header repeats the received values.
    EXPECT_TRUE(split.rfh2->encoding_set);
  }

  // Encoding and CodedCharSetId of a block that has them set; no Format gives eight blanks.
  rfh2.encoding_set = true;
  rfh2.encoding = 273;
  rfh2.coded_char_set_id = 819;
  rfh2.format.reset();
  Bytes out = BuildRfh2(rfh2, 273);
  EXPECT_EQ(At(out, 12), BigEndian(273));
  EXPECT_EQ(At(out, 16), BigEndian(819));
  EXPECT_EQ(std::string(out.begin() + 20, out.begin() + 28), "        ");
  // Ten characters do not fit the 8-byte field, so the last two are dropped and nothing spills
  // into Flags.
  rfh2.format = "ABCDEFGHIJ";
  out = BuildRfh2(rfh2, 546);
  EXPECT_EQ(std::string(out.begin() + 20, out.begin() + 28), "ABCDEFGH");

  // A header without folders is the fixed part alone.
  EXPECT_EQ(BuildRfh2(RFH2InfoBlk(), 546).size(), 36u);
  EXPECT_EQ(LogLines(), Lines{});
}

TEST_F(Rfh2Test, EncodingConversionReversesOnlyTheIntegers) {
  RFH2InfoBlk rfh2 = Block({"<jms>1</jms>", "<usr>2</usr>"});
  rfh2.format = "MQSTR";
  const Bytes native = BuildRfh2(rfh2, 546);
  Bytes data = native;
  ASSERT_TRUE(ConvertRfh2Encoding(data, 546, 273));
  // A converted header must equal one built in the other encoding, which shows that every integer
  // was reversed and that folder text and Format stayed as they were.
  EXPECT_EQ(data, BuildRfh2(rfh2, 273));
  ASSERT_TRUE(ConvertRfh2Encoding(data, 273, 546));
  EXPECT_EQ(data, native);
  // Encodings with the same integer part change nothing.
  ASSERT_TRUE(ConvertRfh2Encoding(data, 546, 2));
  // 546 and 2 both have the integer part 2, so the call succeeds without touching a byte.
  EXPECT_EQ(data, native);
  const Bytes big = BuildRfh2(rfh2, 273);
  data = big;
  ASSERT_TRUE(ConvertRfh2Encoding(data, 0x111, 1));
  EXPECT_EQ(data, big);
  data = native;
  // A malformed header is left alone.
  data[8] = 200;  // StrucLength beyond the data
  Bytes before = data;
  EXPECT_FALSE(ConvertRfh2Encoding(data, 546, 273));
  // The layout has to be checked in full before the first integer is reversed, or a failed call
  // would leave a half-converted header.
  EXPECT_EQ(data, before);
}

TEST_F(Rfh2Test, MalformedHeadersGiveADefinedErrorAndNoReadPastTheEnd) {
  RFH2InfoBlk rfh2 = Block({"<usr>v</usr>"});
  const Bytes good = BuildRfh2(rfh2, 546);  // 36 + 4 + 12 = 52 bytes
  ASSERT_EQ(good.size(), 52u);
  // Overwrites one little-endian integer in a copy, so each row damages a single field and the
  // good header stays as it is.
  auto with = [&](std::size_t offset, std::int32_t value) {
    Bytes b = good;
    Bytes v = LittleEndian(value);
    std::copy(v.begin(), v.end(), b.begin() + static_cast<std::ptrdiff_t>(offset));
    return b;
  };
  struct Row {
    std::string what;
    Bytes data;
    std::int32_t encoding;
    std::string error;
  };
  const std::string e = "E+++ Test Num=007     ";
  // The folder ends at 52 and StrucLength says 55, which leaves three bytes where a 4-byte length
  // field would have to start.
  Bytes trailing = with(8, 55);
  trailing.resize(55, 0);
  Bytes noname = good;
  // Offset 40 is the first byte of folder data, behind the 36 fixed bytes and the 4-byte length.
  noname[40] = 'x';  // the folder's leading "<"
  // Each row names the check that must stop it. Read in the wrong order, 52 (0x34) becomes
  // 0x34000000, or 872415232. A folder length of 13 at offset 36 would end at 36 + 4 + 13 = 53,
  // one byte past 52. The huge length would overflow if the end were summed in 32 bits, so it also
  // tests how the bound is worked out.
  const std::vector<Row> rows = {
      {"empty", {}, 546, e + "Message data of 0 bytes is too short for an RFH2 header of 36 bytes."},
      {"35 bytes", Bytes(good.begin(), good.begin() + 35), 546,
       e + "Message data of 35 bytes is too short for an RFH2 header of 36 bytes."},
      {"StrucLength below 36", with(8, 20), 546, e + "RFH2 StrucLength=20 does not fit the message data length 52."},
      {"StrucLength negative", with(8, -1), 546, e + "RFH2 StrucLength=-1 does not fit the message data length 52."},
      {"StrucLength beyond the data", with(8, 53), 546,
       e + "RFH2 StrucLength=53 does not fit the message data length 52."},
      {"wrong encoding", good, 273, e + "RFH2 StrucLength=872415232 does not fit the message data length 52."},
      {"folder past StrucLength", with(36, 13), 546,
       e + "RFH2 folder length 13 at offset 36 runs past StrucLength=52."},
      {"folder length negative", with(36, -4), 546,
       e + "RFH2 folder length -4 at offset 36 runs past StrucLength=52."},
      {"huge folder length", with(36, 0x7fffffff), 546,
       e + "RFH2 folder length 2147483647 at offset 36 runs past StrucLength=52."},
      {"three bytes left", trailing, 546, e + "RFH2 folder length field at offset 52 runs past StrucLength=55."},
      {"folder without a name", noname, 546,
       "E090 Test Num=007     Unable to extract a folder name from folder data \"xusr>v</usr>\"."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Every row leaves a log line and the result -1 behind, which would otherwise hide what the
    // next one does.
    ClearLog();
    test.result = 0;
    Rfh2Split split;
    // An exactly sized copy, so that a read past the end shows under the address sanitizer.
    auto exact = std::make_unique<unsigned char[]>(row.data.size() + 1);
    // An empty vector may give a null pointer, which memcpy must not be given even for zero bytes.
    if (!row.data.empty()) std::memcpy(exact.get(), row.data.data(), row.data.size());
    EXPECT_EQ(SplitRfh2(mcb, test, std::span<const unsigned char>(exact.get(), row.data.size()), row.encoding, split),
              -1);
    // A failed split hands out no block, not even one holding the folders found before the error.
    EXPECT_EQ(split.rfh2, nullptr);
    EXPECT_EQ(test.result, -1);
    EXPECT_EQ(LogLines(), Lines{row.error});
  }
  EXPECT_FALSE(mcb.Failed());  // a bad message fails the get, not the run
}

TEST_F(Rfh2Test, SplitKeepsReceivedFoldersUnpadded) {
  // A received folder padded with nulls keeps only the text before the first null.
  Bytes data = BuildRfh2(RFH2InfoBlk(), 546);
  std::string folder("<usr>v</usr>\0\0\0\0", 16);
  // The length and data are appended by hand, since BuildRfh2 pads with blanks and could not give
  // a folder that ends in nulls.
  Bytes length = LittleEndian(16);
  data.insert(data.end(), length.begin(), length.end());
  data.insert(data.end(), folder.begin(), folder.end());
  // StrucLength is taken after the folder is added and before the body byte: 36 + 4 + 16 = 56.
  Bytes struc = LittleEndian(static_cast<std::int32_t>(data.size()));
  std::copy(struc.begin(), struc.end(), data.begin() + 8);
  data.push_back('B');  // the message body behind the header
  Rfh2Split split;
  ASSERT_EQ(SplitRfh2(mcb, test, data, 546, split), 0);
  // The caller takes 56 bytes off the front, which leaves the one body byte of the 57.
  EXPECT_EQ(split.struc_length, 56u);
  EXPECT_EQ(Datas(*split.rfh2), std::vector<std::string>{"usr=<usr>v</usr>"});
  // Counts the 12 bytes of text that were kept plus 4, not the 16 data bytes received.
  EXPECT_EQ(split.rfh2->folder_data_length, 16);
  EXPECT_EQ(split.rfh2->format, "        ");
}

TEST_F(Rfh2Test, ComparisonFindsEveryExpectedFolder) {
  RFH2InfoBlk expected = Block({"<a>1</a>", "<b>2</b>"});
  // Neither the order of the received folders nor an extra one among them makes a difference.
  EXPECT_EQ(CompareRfh2(mcb, test, expected, Block({"<b>2</b>", "<a>1</a>", "<c>3</c>"})), 0);
  EXPECT_EQ(CompareRfh2(mcb, test, expected, expected), 0);
  EXPECT_EQ(LogLines(), Lines{});

  // Data decides, not names; the matched flags of an earlier comparison do not carry over.
  EXPECT_EQ(CompareRfh2(mcb, test, expected, Block({"<a>1</a>", "<b>9</b>"})), -1);
  RFH2InfoBlk unpadded = Block({"<a>1</a>", "<b>22</b>"}, false);  // padding counts
  std::string long_data = "<long>" + std::string(40, 'x') + "</long>";
  RFH2InfoBlk two = Block({long_data, "<b>22</b>"});
  // Both folders stay unmatched: one is missing, and the other is 9 bytes on one side and padded
  // to 12 on the other.
  EXPECT_EQ(CompareRfh2(mcb, test, two, unpadded), -1);
  // The first line comes from the comparison before. In the second, the folder data is cut to 32
  // characters: "<long>" and 26 of the 40 x's.
  EXPECT_EQ(LogLines(),
            (Lines{"E074 Test Num=007     RFH2File unmatched folder data=\"<b>2</b>\".",
                   "E074 Test Num=007     RFH2File unmatched folder data=\"<long>" + std::string(26, 'x') + "\".",
                   "E074 Test Num=007     RFH2File unmatched folder data=\"<b>22</b>   \"."}));
  RFH2InfoBlk none;
  // With no folder expected there is nothing to miss, whatever was received.
  EXPECT_EQ(CompareRfh2(mcb, test, none, expected), 0);
}

}  // namespace
}  // namespace korvane
