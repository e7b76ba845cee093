/*
 * Turns the result rows of simulated battles into one PNG with a legend, a histogram of minutes to
 * the target level, gold per minute, and the gap between purchases. Helpers first reduce each
 * run's rows to plain numbers or BandPoints, then an Axes maps those values to picture
 * coordinates, where y grows upward. The drawing functions only append to a shared DrawList, which
 * is rendered in a single frame at the end. A run's index picks its colour in every chart, so the
 * legend matches them. The gold chart has to come before the purchases chart, because it returns
 * the time range that both use.
 */
#include "app/sim/sim_plot.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/backend/sdl/offscreen_renderer.h"
#include "engine/draw/draw_list.h"

namespace {

constexpr float kWidth = 900.0f;
constexpr float kLeft = 100.0f;
constexpr float kPlotWidth = kWidth - kLeft - 40.0f;

const engine::Color kBackground = engine::Color::Hex(0xFFFFFF);
const engine::Color kInk = engine::Color::Hex(0x202020);
const engine::Color kGrid = engine::Color::Hex(0xDDDDDD);
const engine::Color kGoal = engine::Color::Hex(0x888888);
const uint32_t kRunColours[] = {0xC0392B, 0x2471A3, 0x1E8449, 0x8E44AD, 0xD68910, 0x17A589};

// Colours repeat after six runs: run 6 is drawn in the colour of run 0.
engine::Color RunColour(size_t run, float alpha = 1.0f) {
    return engine::Color::Hex(kRunColours[run % std::size(kRunColours)], alpha);
}

// Formats tick values and medians: 12500 gives "12.5k", 2000000 gives "2M", 150000 gives "150k"
// and 2.5 stays "2.5". The sign is kept, since only the choice of unit looks at the magnitude.
std::string Short(double value) {
    std::ostringstream out;
    out.setf(std::ios::fixed);
    const double magnitude = std::fabs(value);
    // Large numbers as the game prints them: thousands, millions, billions, trillions.
    struct Unit {
        double from, unit;
        const char* name;
    };
    // Ordered from largest to smallest, because the first unit that fits wins. Thousands start at
    // 10000, not 1000, so 1500 is written out as "1500".
    static constexpr Unit kUnits[] = {
        {1e12, 1e12, "T"}, {1e9, 1e9, "B"}, {1e6, 1e6, "M"}, {1e4, 1e3, "k"}};
    for (const auto& [from, unit, name] : kUnits) {
        if (magnitude < from) continue;
        const double scaled = value / unit;
        out.precision(
            std::fabs(scaled - std::round(scaled)) < 1e-9 || std::fabs(scaled) >= 100 ? 0 : 1);
        out << scaled << name;
        return out.str();
    }
    // Whole numbers lose their ".0", and from 1000 up the decimals are dropped altogether.
    out.precision(magnitude >= 1000.0 ? 0 : (std::fabs(value - std::round(value)) < 1e-9 ? 0 : 1));
    out << value;
    return out.str();
}

engine::TextStyle Style(float size, engine::TextAlign align = engine::TextAlign::Center,
                        engine::TextVAlign valign = engine::TextVAlign::Middle,
                        engine::FontWeight weight = engine::FontWeight::Regular,
                        engine::Color color = kInk) {
    engine::TextStyle style;
    style.size = size;
    style.color = color;
    style.align = align;
    style.valign = valign;
    style.weight = weight;
    return style;
}

// A step that gives about `count` round ticks over `span`.
double NiceStep(double span, int count) {
    // The lower bound on the span keeps log10 away from zero when all values are equal. The raw
    // step is then rounded up to 1, 2, 5 or 10 times a power of ten: a span of 37 with count 8
    // gives 4.625, which becomes 5. Rounding up means the span holds no more than about `count`
    // steps.
    const double raw = std::max(span, 1e-9) / count;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        if (raw <= m * power) return m * power;
    }
    // Reached only if rounding in log10 or pow leaves the raw step a hair above ten times the
    // power.
    return 10.0 * power;
}

// Maps chart values into the box `area`. Both ranges must have a width above zero, since At
// divides by them, and a logarithmic axis also needs y0 above zero.
struct Axes {
    engine::Box area;
    double x0, x1, y0, y1;
    bool logY = false;  // y0 and y1 are then powers of ten
    glm::vec2 At(double x, double y) const {
        // Only y is held to the range; x is taken as given. On a logarithmic axis this also lifts
        // a value of zero to y0 before its logarithm is taken.
        double cy = std::clamp(y, y0, y1);
        if (logY) {
            const double l0 = std::log10(y0);
            // Turns the logarithmic position back into a linear value, so the return below serves
            // both scales. With y0 = 10 and y1 = 100000, y = 1000 lies at (3 - 1) / (5 - 1) = 0.5,
            // and so lands at half the height.
            cy = y0 + (std::log10(cy) - l0) / (std::log10(y1) - l0) * (y1 - y0);
        }
        return {area.position.x + static_cast<float>((x - x0) / (x1 - x0)) * area.size.x,
                area.position.y + static_cast<float>((cy - y0) / (y1 - y0)) * area.size.y};
    }
};

// Draws the grid, ticks, axis lines and labels for the given ranges. Callers add it to the list
// before their data, so that bars and curves lie over the grid.
void DrawAxes(engine::DrawList& dl, const Axes& axes, const std::string& title,
              const std::string& xLabel, const std::string& yLabel) {
    const engine::Box& a = axes.area;
    if (axes.logY) {
        // Powers of ten by their exponent: a float multiplied up drifts off them.
        const int lowest = static_cast<int>(std::lround(std::log10(axes.y0)));
        // The small factor on y1 keeps the top power of ten when pow and y1 differ in their last
        // digits.
        for (int e = lowest; std::pow(10.0, e) <= axes.y1 * 1.0001; ++e) {
            const double y = std::pow(10.0, e);
            const glm::vec2 p = axes.At(axes.x0, y);
            dl.Line(p, {a.max().x, p.y}, 1.0f, kGrid);
            dl.Text(Short(y), {p.x - 8.0f, p.y}, Style(16.0f, engine::TextAlign::Right));
        }
    }
    const double yStep = NiceStep(axes.y1 - axes.y0, 5);
    // Ticks counted in whole steps, so the last one is not lost to rounding.
    const auto firstY = static_cast<long>(std::ceil(axes.y0 / yStep));
    // Linear ticks only: with a logarithmic axis the condition fails at once, as the loop above
    // has already drawn the grid.
    for (long i = firstY; !axes.logY && static_cast<double>(i) * yStep <= axes.y1 + 1e-9; ++i) {
        const double y = static_cast<double>(i) * yStep;
        const glm::vec2 p = axes.At(axes.x0, y);
        dl.Line(p, {a.max().x, p.y}, 1.0f, kGrid);
        dl.Text(Short(y), {p.x - 8.0f, p.y}, Style(16.0f, engine::TextAlign::Right));
    }
    const double xStep = NiceStep(axes.x1 - axes.x0, 8);
    // The histogram's range seldom starts at zero, so the first tick is the first multiple of the
    // step inside it: from 12.5 with a step of 1, that is 13.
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
    dl.Text(xLabel, {a.position.x + a.size.x * 0.5f, a.position.y - 36.0f},
            Style(17.0f, engine::TextAlign::Center, engine::TextVAlign::Top));
    dl.Text(yLabel, {a.position.x - 10.0f, a.max().y + 12.0f},
            Style(17.0f, engine::TextAlign::Left, engine::TextVAlign::Bottom));
    dl.Text(title, {a.position.x + a.size.x * 0.5f, a.max().y + 40.0f},
            Style(21.0f, engine::TextAlign::Center, engine::TextVAlign::Bottom,
                  engine::FontWeight::Bold));
}

// The one test of whether a battle reached the level, shared by the legend, the histogram and the
// layout so that they agree. A stuck battle is dropped even if it has a time. An empty result
// means that no battle counts.
std::vector<double> MinutesOf(const std::vector<SimRow>& rows) {
    std::vector<double> minutes;
    for (const SimRow& row : rows) {
        if (row.minutesToTarget && !row.stuck) minutes.push_back(*row.minutesToTarget);
    }
    return minutes;
}

// One point of a curve over battle time. PurchaseGaps uses it too, but there x is the middle of a
// 10-minute window and p10 and p90 stay zero.
struct BandPoint {
    double x = 0.0;  // the middle of the minute, in battle minutes
    double p10 = 0.0, p50 = 0.0, p90 = 0.0;
    size_t battles = 0;
};

// Per minute of battle: gold per minute across the rows that played it (a last, short minute
// counts at its rate). Stuck battles are left out.
std::vector<BandPoint> GoldBand(const std::vector<SimRow>& rows) {
    std::vector<BandPoint> band;
    // Has no upper bound of its own: it ends at the first minute for which no battle gives a
    // value. Points are therefore added without gaps, and band[m] is minute m.
    for (size_t m = 0;; ++m) {
        std::vector<double> values;
        for (const SimRow& row : rows) {
            if (row.stuck || m >= row.minutes.size()) continue;
            const SimMinute& minute = row.minutes[m];
            // Scales a short minute up to a full one: 50 gold in 30 seconds counts as 100 per
            // minute. Minutes of a second or less are skipped, as dividing by so little would give
            // a wild rate or none.
            if (minute.seconds > 1.0) values.push_back(minute.income * 60.0 / minute.seconds);
        }
        // Also guards the dereferences below, which need at least one value.
        if (values.empty()) break;
        band.push_back({static_cast<double>(m) + 0.5, *Percentile(values, 10),
                        *Percentile(values, 50), *Percentile(values, 90), values.size()});
    }
    return band;
}

// The number of battles that can appear in GoldBand, against which DrawGoldBand judges whether a
// point rests on fewer than half of them.
size_t Played(const std::vector<SimRow>& rows) {
    size_t n = 0;
    for (const SimRow& r : rows) n += r.stuck ? 0 : 1;
    return n;
}

// Per 10-minute window: the median over the battles of their mean minutes between purchases. A
// window with no purchase counts as the longest (censored) value.
std::vector<BandPoint> PurchaseGaps(const std::vector<SimRow>& rows) {
    // Two kinds of absence are kept apart here: an empty optional is a window played without a
    // purchase, while a row too short to have the entry did not play that window whole and has no
    // say in its median.
    std::vector<std::vector<std::optional<double>>> perRow;
    size_t windows = 0;
    for (const SimRow& row : rows) {
        if (row.stuck) continue;
        perRow.push_back(MinutesBetweenPurchases(row, 0));
        windows = std::max(windows, perRow.back().size());
    }
    std::vector<BandPoint> out;
    for (size_t w = 0; w < windows; ++w) {
        std::vector<std::optional<double>> values;
        for (const auto& r : perRow) {
            if (w < r.size()) values.push_back(r[w]);
        }
        const auto median = CensoredPercentile(values, 50);
        BandPoint p;
        // Window w starts at minute 10w, so w = 2 is drawn at 25. This assumes that the default
        // window used in the call above is ten minutes.
        p.x = static_cast<double>(w) * 10.0 + 5.0;
        // One purchase in ten minutes gives a gap of 10, the longest that can be measured, so 11
        // lies just above every real value.
        p.p50 = median ? *median : 11.0;  // drawn at the top: no purchase in most battles
        p.battles = values.size();
        out.push_back(p);
    }
    return out;
}

}  // namespace

// Gives one entry per whole window, counted from fromMinute: four purchases in a 10-minute window
// give 2.5, and none gives an empty optional. A negative fromMinute is treated as zero. The window
// must be positive, because it is also the loop's stride.
std::vector<std::optional<double>> MinutesBetweenPurchases(const SimRow& row, int fromMinute,
                                                           int window) {
    std::vector<std::optional<double>> out;
    const int whole = static_cast<int>(row.minutes.size());
    // Minutes left over at the end are ignored: a row of 47 minutes with a window of 10 yields the
    // windows starting at 0, 10, 20 and 30.
    for (int start = std::max(0, fromMinute); start + window <= whole; start += window) {
        long bought = 0;
        double seconds = 0.0;
        for (int m = start; m < start + window; ++m) {
            const SimMinute& minute = row.minutes[static_cast<size_t>(m)];
            for (long b : minute.bought) bought += b;
            // Minutes can be short, so the played time is added up and compared with the full
            // window, with a little slack for rounding in the sum. The first window that falls
            // short ends the search.
            seconds += minute.seconds;
        }
        // A window the battle did not play whole is left out.
        if (seconds + 1e-6 < 60.0 * window) break;
        out.push_back(bought > 0 ? std::optional<double>(window / static_cast<double>(bought))
                                 : std::nullopt);
    }
    return out;
}

namespace {

// One line per run, in its colour, from the top of the picture down.
void DrawLegend(engine::DrawList& dl, const std::vector<SimPlotRun>& runs, int targetLevel,
                float height) {
    float legendY = height - 14.0f;
    for (size_t i = 0; i < runs.size(); ++i) {
        std::ostringstream text;
        const size_t reached = MinutesOf(runs[i].rows).size();
        size_t stuck = 0;
        for (const SimRow& r : runs[i].rows) stuck += r.stuck ? 1 : 0;
        text << runs[i].title << ": " << runs[i].rows.size() << " battles, " << reached
             << " reached level " << targetLevel;
        if (stuck) text << ", " << stuck << " stuck (left out)";
        dl.Rect(engine::Box(kLeft, legendY - 20.0f, 18.0f, 18.0f), RunColour(i));
        dl.Text(text.str(), {kLeft + 28.0f, legendY - 11.0f},
                Style(19.0f, engine::TextAlign::Left, engine::TextVAlign::Middle,
                      engine::FontWeight::Bold));
        // The same 28 pixels per run are reserved in the picture height by DrawSimPlot; the two
        // must change together.
        legendY -= 28.0f;
    }
}

// Histogram of minutes to the level, every run on the same bins; its axes only when a battle
// reached the level.
void DrawHistogram(engine::DrawList& dl, const std::vector<SimPlotRun>& runs, int targetLevel,
                   float bottom, bool anyReached) {
    // The times of all runs are pooled first, since bins shared by every run need the overall
    // minimum and maximum.
    std::vector<double> all;
    for (const SimPlotRun& run : runs) {
        for (double m : MinutesOf(run.rows)) all.push_back(m);
    }
    // With no times at all, these values leave a single empty bin, so the divisions below stay
    // valid.
    double low = 0.0, high = 1.0, bin = 1.0;
    if (!all.empty()) {
        const auto [lo, hi] = std::minmax_element(all.begin(), all.end());
        // Times from 12 to 47 give 35 / 14 = 2.5, hence bins of 5 minutes from 10 to 50, eight in
        // all. The minimum of 0.25 matters when the times are equal or nearly so, where the step
        // would shrink to almost nothing.
        bin = std::max(0.25, NiceStep(*hi - *lo, 14));
        low = std::floor(*lo / bin) * bin;
        // The tiny addition gives a maximum lying exactly on an edge a bin of its own: 50 with
        // bins of 5 extends the range to 55.
        high = std::max(low + bin, std::ceil((*hi + 1e-9) / bin) * bin);
    }
    const size_t bins = std::max<size_t>(1, static_cast<size_t>(std::lround((high - low) / bin)));
    std::vector<std::vector<int>> counts(runs.size(), std::vector<int>(bins, 0));
    // Starts at one so that the vertical range is not empty when nothing was counted.
    int most = 1;
    for (size_t r = 0; r < runs.size(); ++r) {
        for (double m : MinutesOf(runs[r].rows)) {
            // The cap keeps a time at the upper end inside the last bin if the division rounds up.
            const size_t b = std::min(bins - 1, static_cast<size_t>((m - low) / bin));
            most = std::max(most, ++counts[r][b]);
        }
    }
    Axes hist{engine::Box(kLeft, bottom, kPlotWidth, 240.0f), low, high, 0.0,
              std::ceil(most * 1.15)};
    if (anyReached) {
        DrawAxes(dl, hist, "Battle minutes to level " + std::to_string(targetLevel),
                 "battle minutes", "battles");
    }
    // Bars side by side within a bin, so neither hides the other.
    const float share = 1.0f / static_cast<float>(runs.size());
    for (size_t r = 0; r < runs.size(); ++r) {
        for (size_t i = 0; i < bins; ++i) {
            if (counts[r][i] == 0) continue;
            // Each run takes an equal slice of the bin. With bins of 5 from 10 and two runs, the
            // second run's bar in bin 1 spans 17.5 to 20, less a pixel at either side.
            const double x = low + (static_cast<double>(i) + share * static_cast<float>(r)) * bin;
            const glm::vec2 a = hist.At(x, 0.0) + glm::vec2(1.0f, 0.0f);
            const glm::vec2 b =
                hist.At(x + bin * share, static_cast<double>(counts[r][i])) - glm::vec2(1.0f, 0.0f);
            dl.Rect(engine::Box::MinMax(a, b), RunColour(r, 0.85f));
        }
        // Percentile yields nothing for a run in which no battle reached the level, and then no
        // median is drawn. Each run's label sits 20 pixels lower than the one before, so that
        // close medians stay readable.
        if (auto median = Percentile(MinutesOf(runs[r].rows), 50)) {
            const glm::vec2 foot = hist.At(*median, 0.0);
            dl.Line(foot, {foot.x, hist.area.max().y}, 2.5f, RunColour(r));
            dl.Text("median " + Short(*median),
                    {foot.x + 6.0f, hist.area.max().y - 4.0f - 20.0f * static_cast<float>(r)},
                    Style(16.0f, engine::TextAlign::Left, engine::TextVAlign::Top,
                          engine::FontWeight::Regular, RunColour(r)));
        }
    }
}

// Gold that grows by orders of magnitude is read on a scale of powers of ten.
void ScaleGold(Axes& gold, const std::vector<std::vector<BandPoint>>& bands, double richest) {
    // Looks for the smallest median above zero, as zero has no place on a logarithmic scale; At
    // later draws such points on the bottom line.
    double poorest = richest;
    for (const auto& band : bands) {
        for (const BandPoint& p : band) {
            if (p.p50 > 0.0) poorest = std::min(poorest, p.p50);
        }
    }
    // Medians down to 5 and a top of 40000 give a ratio of 8000, so the axis runs from 1 to
    // 100000. Counting the poorest as at least 1 keeps y0 at 1 or more, which Axes needs for its
    // logarithms.
    if (richest / std::max(poorest, 1.0) > 1000.0) {
        gold.logY = true;
        gold.y0 = std::pow(10.0, std::floor(std::log10(std::max(poorest, 1.0))));
        gold.y1 = std::pow(10.0, std::ceil(std::log10(richest)));
    }
}

// A run's median line, the first run's 10-90 % band under it, and the count of battles still
// playing where it changes (hollow points: fewer than half).
void DrawGoldBand(engine::DrawList& dl, const Axes& gold, const std::vector<BandPoint>& band,
                  size_t r, size_t played) {
    if (r == 0) {
        // One four-sided piece per pair of neighbouring minutes, its corners listed in order
        // around the edge so that the shape is convex. Writing the test as m + 1 avoids an
        // unsigned wrap when the band is empty.
        for (size_t m = 0; m + 1 < band.size(); ++m) {
            const glm::vec2 quad[] = {
                gold.At(band[m].x, band[m].p10), gold.At(band[m + 1].x, band[m + 1].p10),
                gold.At(band[m + 1].x, band[m + 1].p90), gold.At(band[m].x, band[m].p90)};
            dl.ConvexPolygon(quad, RunColour(0, 0.18f));
        }
    }
    std::vector<glm::vec2> line;
    line.reserve(band.size());
    for (const BandPoint& p : band) line.push_back(gold.At(p.x, p.p50));
    if (line.size() > 1) dl.Polyline(line, 2.5f, RunColour(r));
    size_t lastCount = 0;
    float lastLabelX = -1e9f;
    for (size_t m = 0; m < band.size(); ++m) {
        // With 10 battles played, 4 still going makes the point hollow and 5 does not. The hollow
        // look comes from a smaller disc in the background colour laid over the coloured one.
        const bool few = band[m].battles * 2 < played;
        dl.Circle(line[m], 3.5f, RunColour(r));
        if (few) dl.Circle(line[m], 2.0f, kBackground);
        // A count is printed only when it differs from the last printed one and there is room for
        // it. lastCount changes only on printing, so a change skipped for lack of space is picked
        // up by a later point that has room.
        if (band[m].battles != lastCount && line[m].x - lastLabelX > 30.0f) {
            dl.Text(std::to_string(band[m].battles),
                    {line[m].x, gold.area.position.y + 8.0f + 16.0f * static_cast<float>(r)},
                    Style(13.0f, engine::TextAlign::Center, engine::TextVAlign::Bottom,
                          engine::FontWeight::Regular, RunColour(r)));
            lastCount = band[m].battles;
            lastLabelX = line[m].x;
        }
    }
}

// Gold per minute on battle time; returns the longest battle's minutes, which the purchases
// chart shares.
double DrawGoldChart(engine::DrawList& dl, const std::vector<SimPlotRun>& runs, float bottom) {
    std::vector<std::vector<BandPoint>> bands;
    double longest = 1.0, richest = 1.0;
    for (const SimPlotRun& run : runs) {
        bands.push_back(GoldBand(run.rows));
        // The last point lies in the middle of its minute, so half a minute is added to reach its
        // end: 46.5 becomes 47. Starting from 1 keeps both ranges above zero for runs without
        // data.
        if (!bands.back().empty()) longest = std::max(longest, bands.back().back().x + 0.5);
        for (const BandPoint& p : bands.back()) richest = std::max(richest, p.p90);
    }
    Axes gold{engine::Box(kLeft, bottom, kPlotWidth, 250.0f), 0.0, longest, 0.0, richest * 1.1};
    // Has to come before DrawAxes, since it may replace the vertical range and switch the scale
    // that both the grid and the curves read.
    ScaleGold(gold, bands, richest);
    DrawAxes(dl, gold,
             std::string("Gold per minute (median; 10-90 % band of the first run)") +
                 (gold.logY ? ", powers of ten" : ""),
             "minute of battle (battles still playing below the points)", "gold per minute");
    for (size_t r = 0; r < bands.size(); ++r)
        DrawGoldBand(dl, gold, bands[r], r, Played(runs[r].rows));
    return longest;
}

// Minutes between purchases, per 10-minute window, with the 2-minute goal.
void DrawPurchaseChart(engine::DrawList& dl, const std::vector<SimPlotRun>& runs, float bottom,
                       double longest) {
    std::vector<std::vector<BandPoint>> gaps;
    // The axis reaches at least 3 minutes, so the goal line at 2 is inside the chart even when
    // purchases come faster.
    double slowest = 3.0;
    for (const SimPlotRun& run : runs) {
        gaps.push_back(PurchaseGaps(run.rows));
        for (const BandPoint& p : gaps.back()) slowest = std::max(slowest, std::min(p.p50, 11.0));
    }
    Axes gap{engine::Box(kLeft, bottom, kPlotWidth, 220.0f), 0.0, longest, 0.0, slowest * 1.1};
    DrawAxes(dl, gap, "Minutes between purchases per 10-minute window (median)", "minute of battle",
             "minutes");
    const glm::vec2 goalA = gap.At(0.0, 2.0);
    dl.Line(goalA, {gap.area.max().x, goalA.y}, 1.5f, kGoal);
    dl.Text("2 min", {gap.area.max().x - 4.0f, goalA.y + 4.0f},
            Style(14.0f, engine::TextAlign::Right, engine::TextVAlign::Bottom));
    for (size_t r = 0; r < gaps.size(); ++r) {
        std::vector<glm::vec2> line;
        for (const BandPoint& p : gaps[r]) line.push_back(gap.At(p.x, p.p50));
        if (line.size() > 1) dl.Polyline(line, 2.5f, RunColour(r));
        for (const glm::vec2& p : line) dl.Circle(p, 3.5f, RunColour(r));
    }
}

}  // namespace

// Returns an empty string on success and a message for the user otherwise.
std::string DrawSimPlot(const std::vector<SimPlotRun>& runs, int targetLevel,
                        const std::string& path) {
    // Laid out from the bottom: the purchases chart, the gold chart, the histogram (left out when
    // no battle reached the level), then a legend line per run.
    bool anyReached = false;
    for (const SimPlotRun& run : runs) anyReached = anyReached || !MinutesOf(run.rows).empty();
    // The bottoms come to 70, 440 and 810. With a histogram and two runs the picture is 1050 + 60
    // + 56 + 10 = 1176 high; without the histogram it is 816. The chart heights 220, 250 and 240
    // are repeated in the drawing functions and must match these sums.
    constexpr float kGapBottom = 70.0f;
    constexpr float kGoldBottom = kGapBottom + 220.0f + 150.0f;
    constexpr float kHistBottom = kGoldBottom + 250.0f + 120.0f;
    const float chartsTop = anyReached ? kHistBottom + 240.0f : kGoldBottom + 250.0f;
    const float height = chartsTop + 60.0f + 28.0f * static_cast<float>(runs.size()) + 10.0f;
    engine::OffscreenRenderer renderer(static_cast<int>(kWidth), static_cast<int>(height));
    if (!renderer.ok()) return "no picture could be made for the plot";
    engine::DrawList dl;
    // The list keeps a pointer to the renderer, which is declared first and so outlives it. It is
    // set before the first text is added.
    dl.SetTextMeasurer(&renderer);

    DrawLegend(dl, runs, targetLevel, height);
    DrawHistogram(dl, runs, targetLevel, kHistBottom, anyReached);
    const double longest = DrawGoldChart(dl, runs, kGoldBottom);
    DrawPurchaseChart(dl, runs, kGapBottom, longest);

    renderer.BeginFrame(kBackground);
    renderer.Render(dl);
    renderer.Present();
    if (!renderer.SaveScreenshot(path)) return "cannot write the plot " + path;
    return "";
}
