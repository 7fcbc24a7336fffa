/*
 * Loads small files from a temporary folder through LoadXMLFile and checks the compacted text, its
 * length and where the I012 message goes. The MCB starts without a control block, so messages
 * reach the console unless a test opens a log.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "harness/core/mcb.h"
#include "harness/core/scoped_temp_dir.h"
#include "harness/driver/phases.h"
#include "harness/log/console_capture.h"

namespace korvane {
namespace {

class LoadXMLFileTest : public ::testing::Test {
 protected:
  ScopedTempDir dir;
  MCB mcb;
  std::vector<char> text;
  // Starts at a value no load produces, so a test can tell that the length was set, even to 0.
  std::int32_t length = -1;
};

TEST_F(LoadXMLFileTest, ReportsFileSizeAndCompactedSize) {
  // 1000 bytes, of which 200 are indentation between tags (20 runs of a line feed and 9 blanks).
  std::string content = "<Korvane>";
  // The remainder keeps each name at two characters, so each pass adds 10 bytes of whitespace and
  // a 16-byte tag.
  for (int i = 0; i < 20; ++i) content += "\n         <Str Name=\"v" + std::to_string(i % 10) + "\"/>";
  content += "<Data>" + std::string(448, 'x') + "</Data></Korvane>";
  ASSERT_EQ(content.size(), 1000u);
  std::string path = dir.Write("daily.xml", content);

  ConsoleCapture console;
  ASSERT_EQ(LoadXMLFile(mcb, path, text, length, true), 0);
  // 1000 bytes less 20 runs of 10; the 448 characters of data are untouched.
  EXPECT_EQ(length, 800);
  EXPECT_EQ(console.Text(), "I012 Successfully loaded File=\"" + path + "\". Size=1000/800 bytes.\n");
  EXPECT_EQ(std::string(text.data(), 9), "<Korvane>");
  // The compacted text stays null-terminated at its new length.
  EXPECT_EQ(text[length], '\0');
}

TEST_F(LoadXMLFileTest, QuietWithoutReport) {
  std::string path = dir.Write("a.xml", "<a>\n</a>");
  ConsoleCapture console;
  ASSERT_EQ(LoadXMLFile(mcb, path, text, length, false), 0);
  EXPECT_EQ(length, 7);
  EXPECT_EQ(std::string(text.data()), "<a></a>");
  EXPECT_EQ(console.Text(), "");
}

TEST_F(LoadXMLFileTest, GoesToTheLogOnceItIsOpen) {
  std::string path = dir.Write("a.xml", "<a/>");
  mcb.control = std::make_unique<ControlInfoBlk>();
  mcb.control->log_stream.reset(std::fopen(dir.File("test.log").c_str(), "w+"));
  ASSERT_NE(mcb.control->log_stream, nullptr);
  ConsoleCapture console;
  ASSERT_EQ(LoadXMLFile(mcb, path, text, length, true), 0);
  // Closing the stream writes out its buffer, so the file can be read back.
  mcb.control->log_stream.reset();
  EXPECT_EQ(console.Text(), "");
  std::string log = dir.Read("test.log");
  EXPECT_NE(log.find("I012 Successfully loaded File=\"" + path + "\". Size=4/4 bytes.\n"), std::string::npos) << log;
}

TEST_F(LoadXMLFileTest, MissingFileFailsWithE005) {
  std::string path = dir.File("absent.xml");
  ConsoleCapture console;
  EXPECT_EQ(LoadXMLFile(mcb, path, text, length, true), -1);
  EXPECT_EQ(length, 0);
  // Only the start is compared, as the errno value and what follows depend on the system.
  EXPECT_EQ(console.Text().rfind("E005 Call to fopen() for LoadFile=\"" + path + "\" failed errno=", 0), 0u)
      << console.Text();
}

}  // namespace
}  // namespace korvane
