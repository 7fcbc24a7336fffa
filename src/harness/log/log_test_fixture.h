// For tests of the log writers: an MCB with Control settings, a fake clock at 09:41:07, a temporary
// directory for the files and a captured console.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "harness/core/build_info.h"
#include "harness/core/mcb.h"
#include "harness/log/catalogue.h"
#include "harness/log/console_capture.h"
#include "harness/log/message_writers.h"

namespace korvane {

class LogTest : public ::testing::Test {
 protected:
  static constexpr std::time_t kNine41 = 9 * 3600 + 41 * 60 + 7;  // 09:41:07 on the fake (UTC) clock

  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "korvane_log_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    clock_.SetNow(kNine41);
    mcb_.clock = &clock_;
    mcb_.control = std::make_unique<ControlInfoBlk>();
    mcb_.time_text = "09:41:07";
  }

  void TearDown() override {
    mcb_.control.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  ControlInfoBlk& control() { return *mcb_.control; }

  std::string PathOf(const std::string& name) const { return dir_ + "/" + name; }

  /// What the file holds once the buffered log and report of the MCB are written out.
  std::string ReadFile(const std::string& path) {
    FlushLogFiles(mcb_);
    return ReadFileAsIs(path);
  }

  /// What the file holds now.
  static std::string ReadFileAsIs(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  static void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }

  /// The start banner as a file line at 09:41:07.
  static std::string BannerLine() {
    return std::string("09:41:07 **** KorvaneS V1.3.0 Started at 09:41:07.  **** Compiled on ") + BuildDate() +
           " at " + BuildTime() + " ****\n";
  }

  FakeClock clock_;
  MCB mcb_;
  std::string dir_;
  ConsoleCapture console_;
};

}  // namespace korvane
