// SVG charts (see svg_chart.h). Tested by svg_chart_test.cc.
#include "harness/results/svg_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "harness/results/markup_text.h"

namespace korvane {
namespace {

// Builds bar and line charts as strings of SVG markup on a fixed 720 by 260 canvas. Both chart
// functions write the opening element and title, work out a Frame from the data, draw the axes
// through it and then place the bars or lines through the same Frame, so marks and tick labels
// agree. The Frame must therefore be complete before the axes are drawn. The margins leave a plot
// area from 64 to 704 across and from 28 to 216 down. Thinned stands apart: it shortens a point
// list and writes no markup.
constexpr double kWidth = 720.0;
constexpr double kHeight = 260.0;
constexpr double kLeft = 64.0;
constexpr double kRight = 16.0;
constexpr double kTop = 28.0;
constexpr double kBottom = 44.0;
constexpr int kTicks = 5;

std::string Num(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

// A tick label: few digits, whatever the scale.
std::string TickText(double value) {
  char text[32];
  // Whole numbers below a million print in full, so 12 gives "12". Anything else gets three
  // significant digits: 0.25 stays "0.25" and 1234567 becomes "1.23e+06".
  if (value == std::floor(value) && std::fabs(value) < 1e6) {
    std::snprintf(text, sizeof text, "%.0f", value);
  } else {
    std::snprintf(text, sizeof text, "%.3g", value);
  }
  return text;
}

// Maps data values to canvas coordinates. With log_x set, x_min must be above 0, and y_max must
// not be 0 because Y divides by it.
struct Frame {
  double x_min = 0.0;
  double x_max = 1.0;
  double y_max = 1.0;
  bool log_x = false;

  double X(double x) const {
    double a = x_min, b = x_max, v = x;
    if (log_x) {
      a = std::log10(a);
      b = std::log10(b);
      // Values below x_min are raised to it, so the logarithm never sees zero or a negative x and
      // such points land on the left edge.
      v = std::log10(std::max(v, x_min));
    }
    const double span = b > a ? b - a : 1.0;
    return kLeft + (v - a) / span * (kWidth - kLeft - kRight);
  }
  // SVG's y grows downwards, so the value is subtracted from the baseline: 0 lands on 216 and
  // y_max on 28.
  double Y(double y) const { return kHeight - kBottom - (y / y_max) * (kHeight - kTop - kBottom); }
};

std::string Open(const ChartAxes& axes) {
  std::string out = "<svg class=\"chart\" xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(kWidth) +
                    "\" height=\"" + Num(kHeight) + "\" viewBox=\"0 0 " + Num(kWidth) + " " + Num(kHeight) +
                    "\" role=\"img\" aria-label=\"" + MarkupAttribute(axes.title) + "\">\n";
  out += "<title>" + MarkupText(axes.title) + "</title>\n";
  out += "<text class=\"ct\" x=\"" + Num(kLeft) + "\" y=\"18\">" + MarkupText(axes.title) + "</text>\n";
  return out;
}

std::string AxesAndTicks(const ChartAxes& axes, const Frame& f) {
  const double x0 = kLeft;
  const double x1 = kWidth - kRight;
  const double y0 = kHeight - kBottom;
  const double y1 = kTop;
  std::string out = "<path class=\"ax\" d=\"M" + Num(x0) + " " + Num(y1) + " V" + Num(y0) + " H" + Num(x1) + "\"/>\n";
  for (int i = 0; i <= kTicks; ++i) {
    const double yv = f.y_max * i / kTicks;
    const double y = f.Y(yv);
    out += "<path class=\"gr\" d=\"M" + Num(x0) + " " + Num(y) + " H" + Num(x1) + "\"/>";
    out += "<text class=\"tl\" x=\"" + Num(x0 - 4) + "\" y=\"" + Num(y + 4) + "\" text-anchor=\"end\">" +
           TickText(yv) + "</text>\n";
    double xv = f.x_min + (f.x_max - f.x_min) * i / kTicks;
    // Equal ratios instead of equal steps, which X then spaces evenly: from 1 to 1000 the second
    // label is 1000^0.2, shown as 3.98.
    if (f.log_x) xv = f.x_min * std::pow(f.x_max / f.x_min, static_cast<double>(i) / kTicks);
    const double x = f.X(xv);
    out += "<text class=\"tl\" x=\"" + Num(x) + "\" y=\"" + Num(y0 + 16) + "\" text-anchor=\"middle\">" +
           TickText(xv) + "</text>\n";
  }
  out += "<text class=\"al\" x=\"" + Num((x0 + x1) / 2) + "\" y=\"" + Num(kHeight - 8) + "\" text-anchor=\"middle\">" +
         MarkupText(axes.x_label) + "</text>\n";
  out += "<text class=\"al\" x=\"14\" y=\"" + Num((y0 + y1) / 2) + "\" text-anchor=\"middle\" transform=\"rotate(-90 14 " +
         Num((y0 + y1) / 2) + ")\">" + MarkupText(axes.y_label) + "</text>\n";
  return out;
}

// Rounds up to 1, 2, 2.5, 5 or 10 times a power of ten, so that the five tick steps get short
// labels. For 37 the step is 10; 10, 20 and 25 are too small, so the result is 50.
double NiceMax(double value) {
  // Written as a negation so that NaN also ends here; the result 1 keeps Frame::Y from dividing by
  // 0.
  if (!(value > 0.0)) return 1.0;
  const double step = std::pow(10.0, std::floor(std::log10(value)));
  for (double m : {1.0, 2.0, 2.5, 5.0, 10.0}) {
    if (value <= m * step) return m * step;
  }
  return 10.0 * step;
}

}  // namespace

std::string BarChartSvg(const ChartAxes& axes, const std::vector<ChartBar>& bars, bool log_x) {
  std::string out = Open(axes);
  Frame f;
  if (!bars.empty()) {
    // The range comes from the first and last bar alone, so the bars must be in ascending order.
    f.x_min = bars.front().from;
    f.x_max = bars.back().to;
    // A range without width is opened by half a unit on each side: one bar from 5 to 5 gets an
    // axis from 4.5 to 5.5, drawn linearly.
    if (f.x_max <= f.x_min) {
      f.x_min -= 0.5;
      f.x_max += 0.5;
      log_x = false;
    }
    f.log_x = log_x && f.x_min > 0.0;
    double top = 0.0;
    for (const ChartBar& bar : bars) top = std::max(top, bar.value);
    f.y_max = NiceMax(top);
  }
  out += AxesAndTicks(axes, f);
  for (const ChartBar& bar : bars) {
    if (bar.value <= 0.0) continue;
    double from = bar.from;
    double to = bar.to;
    // A bar without width of its own takes the full axis; in the 5 to 5 case it is drawn from 64
    // with width 639. Its tooltip still shows the original bounds.
    if (to <= from) {
      from = f.x_min;
      to = f.x_max;
    }
    const double x = f.X(from);
    // One unit is left free as a gap to the next bar, but a very narrow bar keeps a width of 1 so
    // that it stays visible.
    const double w = std::max(1.0, f.X(to) - x - 1.0);
    const double y = f.Y(bar.value);
    out += "<rect class=\"bar\" x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" width=\"" + Num(w) + "\" height=\"" +
           Num(kHeight - kBottom - y) + "\"><title>" + TickText(bar.from) + " to " + TickText(bar.to) + ": " +
           TickText(bar.value) + "</title></rect>\n";
  }
  out += "</svg>\n";
  return out;
}

std::string LineChartSvg(const ChartAxes& axes, const std::vector<ChartSeries>& series) {
  std::string out = Open(axes);
  Frame f;
  bool any = false;
  double top = 0.0;
  for (const ChartSeries& s : series) {
    for (const ChartPoint& p : s.points) {
      // The first point sets both limits; otherwise the default range 0 to 1 would be merged into
      // the data's. Without points that default stays.
      if (!any) {
        f.x_min = f.x_max = p.x;
        any = true;
      }
      f.x_min = std::min(f.x_min, p.x);
      f.x_max = std::max(f.x_max, p.x);
      top = std::max(top, p.y);
    }
  }
  if (f.x_max <= f.x_min) f.x_max = f.x_min + 1.0;
  f.y_max = NiceMax(top);
  out += AxesAndTicks(axes, f);
  double legend_x = kWidth - kRight;
  // The legend is placed from the right edge leftwards, so going through the series backwards
  // makes it read in their given order.
  for (auto it = series.rbegin(); it != series.rend(); ++it) {
    const ChartSeries& s = *it;
    // Room for the square and its gap, an estimated 7 units per byte of the name, and spacing: a
    // 7-letter name takes 75, so the last entry starts at 629.
    legend_x -= 14.0 + 7.0 * static_cast<double>(s.name.size()) + 12.0;
    out += "<rect class=\"" + s.css_class + "f\" x=\"" + Num(legend_x) + "\" y=\"10\" width=\"10\" height=\"10\"/>";
    out += "<text class=\"tl\" x=\"" + Num(legend_x + 14) + "\" y=\"19\">" + MarkupText(s.name) + "</text>\n";
    if (s.points.empty()) continue;
    std::string points;
    for (const ChartPoint& p : s.points) points += Num(f.X(p.x)) + "," + Num(f.Y(p.y)) + " ";
    out += "<polyline class=\"" + s.css_class + "\" points=\"" + points + "\"/>\n";
    // A polyline with one point draws no line, so a dot marks it.
    if (s.points.size() == 1) {
      out += "<circle class=\"" + s.css_class + "f\" cx=\"" + Num(f.X(s.points[0].x)) + "\" cy=\"" +
             Num(f.Y(s.points[0].y)) + "\" r=\"3\"/>\n";
    }
  }
  out += "</svg>\n";
  return out;
}

std::vector<ChartPoint> Thinned(const std::vector<ChartPoint>& points, std::size_t most) {
  if (most == 0 || points.size() <= most) return points;
  // Rounded up so that the limit holds: 10 points with a limit of 4 give groups of 3, 3, 3 and 1,
  // while groups of 2 would give 5 points.
  const std::size_t group = (points.size() + most - 1) / most;
  std::vector<ChartPoint> out;
  for (std::size_t i = 0; i < points.size(); i += group) {
    const std::size_t end = std::min(points.size(), i + group);
    ChartPoint sum;
    for (std::size_t k = i; k < end; ++k) {
      sum.x += points[k].x;
      sum.y += points[k].y;
    }
    // The last group may be shorter, so the divisor is its real size.
    const auto n = static_cast<double>(end - i);
    out.push_back({sum.x / n, sum.y / n});
  }
  return out;
}

}  // namespace korvane
