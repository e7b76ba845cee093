/*
 * Turns the rows of one or more runs into a single picture, one panel per run from left to right.
 * Before anything is drawn, all runs are measured for a common Scale; each panel then places its
 * histogram and gold curve through an Axes that maps data values to pixels. The histogram's bins
 * are counted twice, once to find the tallest bar and once to draw, and both counts must use the
 * same formula or bars could outgrow their axis. Y grows upward, so titles have large y values and
 * tick labels lie below the axis.
 */
#include "app/sim/sim_plot.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/backend/sdl/offscreen_renderer.h"
#include "engine/draw/draw_list.h"

namespace {

constexpr float kPanelWidth = 820.0f;
constexpr float kPanelHeight = 940.0f;
constexpr float kMargin = 80.0f;

const engine::Color kBackground = engine::Color::Hex(0xFFFFFF);
const engine::Color kInk = engine::Color::Hex(0x202020);
const engine::Color kGrid = engine::Color::Hex(0xDDDDDD);
const engine::Color kBars = engine::Color::Hex(0x3A78C2);
const engine::Color kBand = engine::Color::Hex(0xF8D9A8);
const engine::Color kMedian = engine::Color::Hex(0xC0392B);

// Whole values and values from 1000 up get no decimals, others get one: 5 gives "5", 2.5 gives
// "2.5", 1234.6 gives "1235".
std::string Short(double value) {
    std::ostringstream out;
    out.precision(value >= 1000.0 ? 0 : (std::fabs(value - std::round(value)) < 1e-9 ? 0 : 1));
    out.setf(std::ios::fixed);
    out << value;
    return out.str();
}

engine::TextStyle Style(float size, engine::TextAlign align = engine::TextAlign::Center,
                        engine::TextVAlign valign = engine::TextVAlign::Middle,
                        engine::FontWeight weight = engine::FontWeight::Regular) {
    engine::TextStyle style;
    style.size = size;
    style.color = kInk;
    style.align = align;
    style.valign = valign;
    style.weight = weight;
    return style;
}

// A step that gives about `count` round ticks over `span`.
double NiceStep(double span, int count) {
    // The floor of 1e-9 keeps log10 away from zero when all values are equal. For span 37 and
    // count 5, raw is 7.4 and power 1, so 1, 2 and 5 are too small and the step is 10.
    const double raw = std::max(span, 1e-9) / count;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        if (raw <= m * power) return m * power;
    }
    // Mathematically raw is below 10 * power, so this line matters only if rounding in log10 or
    // pow says otherwise.
    return 10.0 * power;
}

// A linear map from data to pixels, with (x0, y0) at the area's lower left corner. Both ranges
// must be wider than zero, since At divides by them; ScaleFor's minimums see to that. Values
// outside the range are not clamped and land outside the area.
struct Axes {
    engine::Box area;
    double x0, x1, y0, y1;
    glm::vec2 At(double x, double y) const {
        return {area.position.x + static_cast<float>((x - x0) / (x1 - x0)) * area.size.x,
                area.position.y + static_cast<float>((y - y0) / (y1 - y0)) * area.size.y};
    }
};

void DrawAxes(engine::DrawList& dl, const Axes& axes, const std::string& title,
              const std::string& xLabel, const std::string& yLabel) {
    const engine::Box& a = axes.area;
    const double yStep = NiceStep(axes.y1 - axes.y0, 5);
    // Ticks counted in whole steps, so the last one is not lost to rounding.
    const auto firstY = static_cast<long>(std::ceil(axes.y0 / yStep));
    // Starts at the first multiple of the step inside the range; the 1e-9 keeps a tick that falls
    // exactly on the top edge. A range of 0 to 11 gives a step of 5 and ticks at 0, 5 and 10.
    for (long i = firstY; static_cast<double>(i) * yStep <= axes.y1 + 1e-9; ++i) {
        const double y = static_cast<double>(i) * yStep;
        const glm::vec2 p = axes.At(axes.x0, y);
        // DrawRun calls DrawAxes before adding its data, so the grid comes earlier in the draw
        // list than bars and curves.
        dl.Line(p, {a.max().x, p.y}, 1.0f, kGrid);
        dl.Text(Short(y), {p.x - 8.0f, p.y}, Style(16.0f, engine::TextAlign::Right));
    }
    const double xStep = NiceStep(axes.x1 - axes.x0, 8);
    const auto firstX = static_cast<long>(std::ceil(axes.x0 / xStep));
    for (long i = firstX; static_cast<double>(i) * xStep <= axes.x1 + 1e-9; ++i) {
        const double x = static_cast<double>(i) * xStep;
        const glm::vec2 p = axes.At(x, axes.y0);
        dl.Line(p, {p.x, p.y - 6.0f}, 1.5f, kInk);
        dl.Text(Short(x), {p.x, p.y - 10.0f},
                Style(16.0f, engine::TextAlign::Center, engine::TextVAlign::Top));
    }
    dl.Line(a.min(), {a.max().x, a.min().y}, 2.0f, kInk);
    dl.Line(a.min(), {a.min().x, a.max().y}, 2.0f, kInk);
    dl.Text(xLabel, {a.position.x + a.size.x * 0.5f, a.position.y - 38.0f},
            Style(18.0f, engine::TextAlign::Center, engine::TextVAlign::Top));
    dl.Text(yLabel, {a.position.x - 10.0f, a.max().y + 12.0f},
            Style(18.0f, engine::TextAlign::Left, engine::TextVAlign::Bottom));
    dl.Text(title, {a.position.x + a.size.x * 0.5f, a.max().y + 44.0f},
            Style(22.0f, engine::TextAlign::Center, engine::TextVAlign::Bottom,
                  engine::FontWeight::Bold));
}

// The defaults also serve runs with nothing to show: when no battle reached the next level, the
// histogram still has one bin from 0 to 1, and neither axis shrinks to zero width.
struct Scale {
    double minutesLow = 0.0, minutesHigh = 1.0, binWidth = 1.0;
    int mostInBin = 1;
    int longestMinute = 1;
    double mostGold = 1.0;
};

// Battles that ended before the next level are left out, so the result can be shorter than rows;
// the panel title quotes both numbers.
std::vector<double> MinutesOf(const std::vector<SimRow>& rows) {
    std::vector<double> minutes;
    for (const SimRow& row : rows) {
        if (row.minutesToNextLevel) minutes.push_back(*row.minutesToNextLevel);
    }
    return minutes;
}

// Minute m's gold across the rows that lasted that long: 10th, 50th and 90th percentiles.
std::vector<std::array<double, 3>> GoldBand(const std::vector<SimRow>& rows) {
    std::vector<std::array<double, 3>> band;
    for (size_t m = 0;; ++m) {
        std::vector<double> values;
        for (const SimRow& row : rows) {
            if (m < row.goldByMinute.size()) values.push_back(row.goldByMinute[m]);
        }
        // The first minute that no row reached ends the band, so its length is that of the longest
        // row. With rows of 3 and 5 minutes the band has 5 entries, and in the last two all three
        // percentiles are the one remaining value.
        if (values.empty()) break;
        band.push_back({*Percentile(values, 10), *Percentile(values, 50), *Percentile(values, 90)});
    }
    return band;
}

// Both runs share their scales, so side by side they compare at a glance.
Scale ScaleFor(const std::vector<SimPlotRun>& runs) {
    Scale s;
    std::vector<double> all;
    for (const SimPlotRun& run : runs) {
        for (double m : MinutesOf(run.rows)) all.push_back(m);
    }
    if (!all.empty()) {
        const auto [lo, hi] = std::minmax_element(all.begin(), all.end());
        // Aims at about 12 bins, none narrower than a quarter of a minute. Values from 3.2 to 14.7
        // give a raw step of 0.96, so bins are 1 minute wide and run from 3 to 15.
        s.binWidth = std::max(0.25, NiceStep(*hi - *lo, 12));
        s.minutesLow = std::floor(*lo / s.binWidth) * s.binWidth;
        // The 1e-9 opens one more bin when the largest value lies right on an edge: a highest
        // value of 15 with 1-minute bins ends the range at 16. The other bound guarantees at least
        // one bin.
        s.minutesHigh =
            std::max(s.minutesLow + s.binWidth, std::ceil((*hi + 1e-9) / s.binWidth) * s.binWidth);
    }
    for (const SimPlotRun& run : runs) {
        // The quotient is a whole number apart from rounding error, so it is rounded; plain
        // truncation could turn 11.999 into 11 and lose a bin.
        const size_t bins =
            static_cast<size_t>(std::lround((s.minutesHigh - s.minutesLow) / s.binWidth));
        std::vector<int> counts(std::max<size_t>(bins, 1), 0);
        for (double m : MinutesOf(run.rows)) {
            // The min keeps a value that rounding puts on the upper edge inside the last bin
            // instead of past the end of counts.
            const size_t bin =
                std::min(counts.size() - 1, static_cast<size_t>((m - s.minutesLow) / s.binWidth));
            // Counts start afresh for each run, so this is the tallest bar of any one run, not of
            // all runs added together.
            s.mostInBin = std::max(s.mostInBin, ++counts[bin]);
        }
        const auto band = GoldBand(run.rows);
        s.longestMinute = std::max(s.longestMinute, static_cast<int>(band.size()));
        // The 90th percentile is the band's upper edge and no median lies above it, so it alone
        // sets the height.
        for (const auto& b : band) s.mostGold = std::max(s.mostGold, b[2]);
    }
    return s;
}

// Draws one panel whose left edge is at `left` pixels: the histogram above, the gold curve below.
// The Scale must come from a ScaleFor call that included this run, or its values may not fit the
// axes.
void DrawRun(engine::DrawList& dl, const SimPlotRun& run, const Scale& s, float left) {
    const std::vector<double> minutes = MinutesOf(run.rows);
    std::ostringstream title;
    title << run.title << ": " << run.rows.size() << " battles, " << minutes.size()
          << " reached the next level";
    dl.Text(
        title.str(), {left + kPanelWidth * 0.5f, kPanelHeight - 24.0f},
        Style(24.0f, engine::TextAlign::Center, engine::TextVAlign::Top, engine::FontWeight::Bold));

    const float plotWidth = kPanelWidth - kMargin - 40.0f;
    // A tenth of headroom, rounded up to a whole battle: a tallest bar of 12 gives 13.2 and an
    // axis up to 14.
    Axes hist{engine::Box(left + kMargin, 500.0f, plotWidth, 270.0f), s.minutesLow, s.minutesHigh,
              0.0, std::ceil(s.mostInBin * 1.1)};
    DrawAxes(dl, hist, "Minutes to the next level", "minutes", "battles");
    // The same bin count and index formula as in ScaleFor; change them together.
    std::vector<int> counts(
        static_cast<size_t>(std::max(1L, std::lround((s.minutesHigh - s.minutesLow) / s.binWidth))),
        0);
    for (double m : minutes) {
        ++counts[std::min(counts.size() - 1, static_cast<size_t>((m - s.minutesLow) / s.binWidth))];
    }
    for (size_t i = 0; i < counts.size(); ++i) {
        if (counts[i] == 0) continue;
        const double x = s.minutesLow + static_cast<double>(i) * s.binWidth;
        // Each bar is drawn in by 1.5 pixels on both sides, which leaves a gap of 3 between
        // neighbours.
        const glm::vec2 a = hist.At(x, 0.0) + glm::vec2(1.5f, 0.0f);
        const glm::vec2 b = hist.At(x + s.binWidth, counts[i]) - glm::vec2(1.5f, 0.0f);
        dl.Rect(engine::Box::MinMax(a, b), kBars);
    }
    // Without a battle that reached the next level there is no median, and the marker is left out.
    if (auto median = Percentile(minutes, 50)) {
        const glm::vec2 bottom = hist.At(*median, 0.0);
        dl.Line(bottom, {bottom.x, hist.area.max().y}, 2.5f, kMedian);
        dl.Text("median " + Short(*median), {bottom.x + 6.0f, hist.area.max().y - 4.0f},
                Style(16.0f, engine::TextAlign::Left, engine::TextVAlign::Top));
    }

    const auto band = GoldBand(run.rows);
    Axes gold{engine::Box(left + kMargin, 90.0f, plotWidth, 265.0f), 0.0,
              static_cast<double>(s.longestMinute), 0.0, s.mostGold * 1.1};
    DrawAxes(dl, gold, "Gold per minute over time (median, 10-90 % band)", "minute of the battle",
             "gold per minute");
    std::vector<glm::vec2> median;
    for (size_t m = 0; m < band.size(); ++m) {
        const double x0 = static_cast<double>(m);
        const double x1 = x0 + 1.0;
        // The last minute has no successor. Its own values stand in only to keep the index in
        // range, as no quad is drawn for it.
        const double next10 = m + 1 < band.size() ? band[m + 1][0] : band[m][0];
        const double next90 = m + 1 < band.size() ? band[m + 1][2] : band[m][2];
        // Minute m covers m to m + 1, so its point sits at m + 0.5. The corners go round the
        // outline, low edge first and then back along the high edge; another order would make the
        // shape cross itself.
        const glm::vec2 quad[] = {gold.At(x0 + 0.5, band[m][0]), gold.At(x1 + 0.5, next10),
                                  gold.At(x1 + 0.5, next90), gold.At(x0 + 0.5, band[m][2])};
        if (m + 1 < band.size()) dl.ConvexPolygon(quad, kBand);
        // Points are collected here and drawn after the loop, so that later band quads do not
        // cover the median line.
        median.push_back(gold.At(x0 + 0.5, band[m][1]));
    }
    // A single minute makes no line, but its dot below still shows it.
    if (median.size() > 1) dl.Polyline(median, 3.0f, kMedian);
    for (const glm::vec2& p : median) dl.Circle(p, 3.5f, kMedian);
}

}  // namespace

// The width grows with the number of runs: two runs make a picture of 1640 by 940. The scale is
// worked out once, before the first panel, and the whole list is filled before the frame begins.
std::string DrawSimPlot(const std::vector<SimPlotRun>& runs, const std::string& path) {
    const int width = static_cast<int>(kPanelWidth) * static_cast<int>(runs.size());
    engine::OffscreenRenderer renderer(width, static_cast<int>(kPanelHeight));
    if (!renderer.ok()) return "no picture could be made for the plot";
    engine::DrawList dl;
    dl.SetTextMeasurer(&renderer);
    const Scale scale = ScaleFor(runs);
    for (size_t i = 0; i < runs.size(); ++i) {
        const float left = kPanelWidth * static_cast<float>(i);
        if (i > 0) dl.Line({left, 20.0f}, {left, kPanelHeight - 20.0f}, 2.0f, kGrid);
        DrawRun(dl, runs[i], scale, left);
    }
    renderer.BeginFrame(kBackground);
    renderer.Render(dl);
    renderer.Present();
    // The picture is saved after the frame has been rendered and presented; a failed save is
    // reported to the caller as text.
    if (!renderer.SaveScreenshot(path)) return "cannot write the plot " + path;
    return "";
}
