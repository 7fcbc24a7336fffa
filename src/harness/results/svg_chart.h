// Charts drawn as inline SVG for the HTML result page: a bar chart (the latency histogram) and a line
// chart of one or more series (latency over the run, message rates against their target). Each chart
// is a self-contained <svg> element with its axes, a few tick labels and a legend; no script, no
// external style.
#pragma once

#include <string>
#include <vector>

namespace korvane {

struct ChartAxes {
  std::string title;
  std::string x_label;
  std::string y_label;
};

struct ChartBar {
  double from = 0.0;  ///< the bar spans [from, to) on the x axis
  double to = 0.0;
  double value = 0.0;
};

struct ChartPoint {
  double x = 0.0;
  double y = 0.0;
};

struct ChartSeries {
  std::string name;
  std::string css_class;  ///< "s1", "s2", ... picks the colour
  std::vector<ChartPoint> points;
};

/// Bars over a linear x axis, or over a logarithmic one when `log_x` (all bounds above 0).
std::string BarChartSvg(const ChartAxes& axes, const std::vector<ChartBar>& bars, bool log_x);

/// Lines through each series' points, on shared linear axes that start at 0 on y.
std::string LineChartSvg(const ChartAxes& axes, const std::vector<ChartSeries>& series);

/// At most `most` points: consecutive points averaged in groups (x and y alike).
std::vector<ChartPoint> Thinned(const std::vector<ChartPoint>& points, std::size_t most);

}  // namespace korvane
