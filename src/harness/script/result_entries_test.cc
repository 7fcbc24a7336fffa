// The Control entries of the result files and the latency limits: TestJUnit, TestHtml and
// IntervalLimit as stored, and the values that are refused.
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "harness/script/script_parse_fixture.h"

namespace korvane {
namespace {

// Feeds small scripts to ParseScript and checks what the result entries leave in the control
// block, or which messages their refusal writes. Accepted values are checked field by field,
// without the resolving step, so the texts are as the parser stored them. Refused values come from
// the table kRefusals, whose rows are all wrapped in the same two outer tags and therefore report
// the same position.
TEST(ResultEntries, AreStoredInTheControlBlock) {
  const ParseOutcome out = ParseScript(
      R"x(<Korvane><Control><TestJUnit><File>r.xml</File><Dir>out</Dir></TestJUnit>)x"
      R"x(<TestHtml DataLimit="1024"><File>r.html</File></TestHtml>)x"
      R"x(<IntervalLimit Name="RoundTrip" Percentile="99" MaxMs="50"/>)x"
      R"x(<IntervalLimit Name="RoundTrip" Percentile="99.9" MaxMs="80.5"/>)x"
      R"x(<IntervalLimit Name="Put" Statistic="mean" MaxMs="2"/>)x"
      R"x(<IntervalLimit Name="Put" Statistic="max" MaxMs="0.5"/></Control></Korvane>)x");
  ASSERT_EQ(out.rc, 0) << out.console;
  const ControlInfoBlk& control = *out.mcb->control;
  EXPECT_EQ(control.junit_file.value_or("?"), "r.xml");
  EXPECT_EQ(control.junit_dir.value_or("?"), "out");
  EXPECT_EQ(control.html_file.value_or("?"), "r.html");
  // A TestHtml without Dir stores an empty text, not a missing one. A missing text would show up
  // here as "?".
  EXPECT_EQ(control.html_dir.value_or("?"), "");
  EXPECT_EQ(control.html_data_limit, 1024);
  // Limits for the same interval add up instead of replacing each other, and they keep the order
  // of the script, which the iterator steps below rely on.
  ASSERT_EQ(control.interval_limits.size(), 4u);
  auto limit = control.interval_limits.begin();
  EXPECT_EQ(limit->interval, "RoundTrip");
  // A percentile limit is labelled with "p" and its number, so 99 gives "p99" and 99.9 gives
  // "p99.9".
  EXPECT_EQ(limit->label, "p99");
  EXPECT_DOUBLE_EQ(limit->percent, 99.0);
  EXPECT_DOUBLE_EQ(limit->max_ms, 50.0);
  ++limit;
  EXPECT_EQ(limit->label, "p99.9");
  EXPECT_DOUBLE_EQ(limit->max_ms, 80.5);
  ++limit;
  EXPECT_EQ(limit->label, "mean");
  // With Statistic the label is the attribute's own word, and the statistic field carries the
  // choice.
  EXPECT_EQ(limit->statistic, IntervalLimitDef::Statistic::kMean);
  ++limit;
  EXPECT_EQ(limit->label, "max");
  EXPECT_EQ(limit->statistic, IntervalLimitDef::Statistic::kMax);
}

TEST(ResultEntries, LogDetailIsStoredAndEachTestLogStartsFromAll) {
  const ParseOutcome errors = ParseScript(
      R"x(<Korvane><Control><TestLog Detail="Errors"><File>a</File></TestLog></Control></Korvane>)x");
  ASSERT_EQ(errors.rc, 0) << errors.console;
  EXPECT_EQ(errors.mcb->control->log_detail, LogDetail::kErrors);
  const ParseOutcome later = ParseScript(
      R"x(<Korvane><Control><TestLog Detail="Errors"><File>a</File></TestLog>)x"
      R"x(<TestLog><File>b</File></TestLog></Control></Korvane>)x");
  ASSERT_EQ(later.rc, 0) << later.console;
  // The second TestLog has no Detail and goes back to kAll, so it does not inherit kErrors from
  // the first one.
  EXPECT_EQ(later.mcb->control->log_detail, LogDetail::kAll);
}

TEST(ResultEntries, WithoutThemNothingIsAsked) {
  const ParseOutcome out = ParseScript(R"x(<Korvane><Control><TestLog><File>a</File></TestLog></Control></Korvane>)x");
  ASSERT_EQ(out.rc, 0);
  // Without a TestJUnit entry the file name is missing, which differs from the empty text of an
  // entry part left out.
  EXPECT_FALSE(out.mcb->control->junit_file.has_value());
  EXPECT_EQ(out.mcb->control->html_data_limit, kHtmlDataLimitDefault);
  EXPECT_TRUE(out.mcb->control->interval_limits.empty());
}

// One entry to refuse. The console field holds just the first message, since the place line and
// E015 are added by the test.
struct Refusal {
  const char* name;
  const char* xml;
  const char* console;
};

// Some messages name a value the script does not contain: an absent MaxMs is reported as "NULL",
// and a limit with neither Percentile nor Statistic as an empty Percentile. With both given,
// Statistic is the one refused. The words are case-sensitive, so "errors" fails although "Errors"
// is accepted.
const Refusal kRefusals[] = {
    {"limit_without_name", R"x(<IntervalLimit Percentile="99" MaxMs="5"/>)x",
     "E023 Name= attribute missing. Element=Korvane.Control.IntervalLimit.\n"},
    {"limit_without_max", R"x(<IntervalLimit Name="A" Percentile="99"/>)x",
     "E024 Non-numeric value \"NULL\" for element=\"Control.IntervalLimit.MaxMs\".\n"},
    {"limit_max_not_numeric", R"x(<IntervalLimit Name="A" Percentile="99" MaxMs="5ms"/>)x",
     "E024 Non-numeric value \"5ms\" for element=\"Control.IntervalLimit.MaxMs\".\n"},
    {"limit_max_zero", R"x(<IntervalLimit Name="A" Percentile="99" MaxMs="0"/>)x", "E083 MaxMs=\"0\" invalid attribute.\n"},
    {"limit_percentile_above_100", R"x(<IntervalLimit Name="A" Percentile="100.5" MaxMs="5"/>)x",
     "E083 Percentile=\"100.5\" invalid attribute.\n"},
    {"limit_percentile_zero", R"x(<IntervalLimit Name="A" Percentile="0" MaxMs="5"/>)x",
     "E083 Percentile=\"0\" invalid attribute.\n"},
    {"limit_percentile_not_numeric", R"x(<IntervalLimit Name="A" Percentile="p99" MaxMs="5"/>)x",
     "E024 Non-numeric value \"p99\" for element=\"Control.IntervalLimit.Percentile\".\n"},
    {"limit_without_statistic", R"x(<IntervalLimit Name="A" MaxMs="5"/>)x", "E083 Percentile=\"\" invalid attribute.\n"},
    {"limit_with_both", R"x(<IntervalLimit Name="A" Percentile="99" Statistic="max" MaxMs="5"/>)x",
     "E083 Statistic=\"max\" invalid attribute.\n"},
    {"limit_unknown_statistic", R"x(<IntervalLimit Name="A" Statistic="median" MaxMs="5"/>)x",
     "E083 Statistic=\"median\" invalid attribute.\n"},
    {"html_data_limit_too_large", R"x(<TestHtml DataLimit="65537"><File>a</File></TestHtml>)x",
     "E083 DataLimit=\"65537\" invalid attribute.\n"},
    {"html_data_limit_not_numeric", R"x(<TestHtml DataLimit="all"><File>a</File></TestHtml>)x",
     "E024 Non-numeric value \"all\" for element=\"Control.TestHtml.DataLimit\".\n"},
    {"log_detail_lower_case", R"x(<TestLog Detail="errors"><File>a</File></TestLog>)x",
     "E083 Detail=\"errors\" invalid attribute.\n"},
};

TEST(ResultEntries, RefusedValues) {
  for (const Refusal& refusal : kRefusals) {
    const ParseOutcome out =
        ParseScript(std::string("<Korvane><Control>") + refusal.xml + "</Control></Korvane>");
    EXPECT_EQ(out.rc, -1) << refusal.name;
    // The place line names the entry's start tag, which follows "<Korvane><Control>".
    const std::string xml = refusal.xml;
    // Cuts the element name out of the start tag. In "<TestLog Detail=..." the first blank is at
    // index 8, so the 7 characters from index 1 give "TestLog".
    const std::string entry = xml.substr(1, xml.find_first_of(" >") - 1);
    // The two outer tags take 9 characters each, which puts the entry at column 19. A longer
    // wrapper would need a new number here.
    EXPECT_EQ(out.console, std::string(refusal.console) + "E+++   At line 1 column 19 of ScriptFile=\"case.xml\", element Korvane.Control." +
                               entry + ".\nE015 Error during parsing.\n")
        << refusal.name;
  }
}

TEST(ResultEntries, BelongInControlOnly) {
  const ParseOutcome out = ParseScript(R"x(<Korvane><Test Name="T"><TestJUnit/></Test></Korvane>)x");
  EXPECT_EQ(out.rc, -1);
  // "<Korvane>" has 9 characters and the Test start tag 15, so TestJUnit begins at column 25.
  EXPECT_EQ(out.console,
            "E022 Use of <TestJUnit> within element Test is invalid.\n"
            "E+++   At line 1 column 25 of ScriptFile=\"case.xml\", element Korvane.Test.TestJUnit.\n"
            "E015 Error during parsing.\n");
}

}  // namespace
}  // namespace korvane
