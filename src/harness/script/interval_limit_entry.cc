// IntervalLimit and TestHtml attributes (see interval_limit_entry.h). Tested by script_parser_test.cc.
#include "harness/script/interval_limit_entry.h"

#include <string>

#include "harness/core/mcb.h"
#include "harness/core/numbers.h"
#include "harness/core/word_index.h"
#include "harness/log/catalogue.h"

namespace korvane {
namespace {

// Turns attribute texts of three Control entries into checked settings. Each reader converts its
// text, tests the range or the word, and only then hands over a result, so a refused value leaves
// the caller's variable as it was. Refusals made here go through Refuse, which writes message 83
// and marks the MCB failed. Given treats an absent attribute and an empty one alike, since it
// looks only for an empty view.
std::optional<std::string_view> Given(const AttributeBuffers& attributes, Attr attr) {
  const WorkBuffer& buffer = attributes[attr];
  if (buffer.view().empty()) return std::nullopt;
  return buffer.view();
}

void Refuse(MCB& mcb, std::string_view name, std::string_view value) {
  ConsoleMsg(83, name, value);
  mcb.Fail();
}

}  // namespace

std::optional<IntervalLimitDef> ReadIntervalLimit(MCB& mcb, const AttributeBuffers& attributes) {
  IntervalLimitDef limit;
  limit.interval = std::string(attributes[Attr::kName].view());
  if (limit.interval.empty()) return std::nullopt;  // E023 was written at the start tag
  const double max_ms =
      ParseDouble(mcb, nullptr, Given(attributes, Attr::kMaxMs), "Control.IntervalLimit.MaxMs");
  if (mcb.Failed()) return std::nullopt;
  // The negated comparison also refuses NaN, for which a plain max_ms <= 0.0 would be false.
  if (!(max_ms > 0.0)) {
    Refuse(mcb, "MaxMs", attributes[Attr::kMaxMs].view());
    return std::nullopt;
  }
  limit.max_ms = max_ms;
  const std::optional<std::string_view> percentile = Given(attributes, Attr::kPercentile);
  const std::optional<std::string_view> statistic = Given(attributes, Attr::kStatistic);
  // The two attributes exclude each other: both given ends here, neither given ends at the
  // Percentile check further down.
  if (percentile && statistic) {
    Refuse(mcb, "Statistic", *statistic);
    return std::nullopt;
  }
  if (statistic) {
    if (*statistic == "mean") {
      limit.statistic = IntervalLimitDef::Statistic::kMean;
    } else if (*statistic == "max") {
      limit.statistic = IntervalLimitDef::Statistic::kMax;
    } else {
      Refuse(mcb, "Statistic", *statistic);
      return std::nullopt;
    }
    limit.label = std::string(*statistic);
    return limit;
  }
  if (!percentile) {
    Refuse(mcb, "Percentile", "");
    return std::nullopt;
  }
  const double percent = ParseDouble(mcb, nullptr, percentile, "Control.IntervalLimit.Percentile");
  if (mcb.Failed()) return std::nullopt;
  // 100 is accepted and 0 is refused; NaN fails both comparisons and is refused too.
  if (!(percent > 0.0 && percent <= 100.0)) {
    Refuse(mcb, "Percentile", *percentile);
    return std::nullopt;
  }
  limit.statistic = IntervalLimitDef::Statistic::kPercentile;
  limit.percent = percent;
  limit.label = "p" + ShortestDoubleText(percent);
  return limit;
}

void ReadHtmlDataLimit(MCB& mcb, std::string_view text, std::int32_t& limit) {
  const std::int32_t value = ParseInteger(mcb, nullptr, text, "Control.TestHtml.DataLimit");
  if (mcb.Failed()) return;
  if (value < 0 || value > kHtmlDataLimitMost) {
    Refuse(mcb, "DataLimit", text);
    return;
  }
  limit = value;
}

void ReadLogDetail(MCB& mcb, std::string_view text, LogDetail& detail) {
  // The word's index becomes the enum value, so kLogDetailWords must list its words in the order
  // of the LogDetail values.
  if (const auto i = WordIndex(kLogDetailWords, text)) {
    detail = static_cast<LogDetail>(*i);
    return;
  }
  Refuse(mcb, "Detail", text);
}

}  // namespace korvane
