/*
 * Turns the finished battles into output in a fixed order: the table with its minutes, the printed
 * summaries, then the gold tables and the plot. WriteSimReport drives the three steps, and a file
 * that cannot be written does not end the run: SimFailure prints the reason, the exit code becomes
 * 1 and the next output is still tried. Standard output carries either the table or the summaries,
 * and `csvFile` decides which.
 */
#include "app/sim/sim_report.h"

#include <cstdio>
#include <filesystem>

#include "app/sim/sim_plot.h"
#include "app/sim/sim_summary.h"
#include "engine/core/plain_file.h"

namespace {

namespace fs = std::filesystem;

// Writes `text` to `path` whole; empty on success.
std::string WriteText(const std::string& path, const std::string& text) {
    // The problem text is set after "it", so it has to read as the rest of that sentence.
    const std::string problem = engine::WritePlainFile(path, text);
    return problem.empty() ? "" : "cannot write " + path + ": it " + problem;
}

// The table (to --csv or standard output) and the minutes.
int WriteTable(const SimReport& report, const SimMetadata& metadata,
               const std::vector<SimRow>& rows) {
    // The metadata goes first as '#' lines, because the reader takes the first line without '#' as
    // the header.
    std::string table = MetadataText(metadata) + CsvHeader();
    for (const SimRow& row : rows) table += CsvLine(row);
    int code = 0;
    if (report.csvFile.empty()) {
        std::fputs(table.c_str(), stdout);
        // Flushed here because the summaries go to standard error in this case; the table leaves
        // the buffer before they are printed.
        std::fflush(stdout);
    } else if (std::string problem = WriteText(report.csvFile, table); !problem.empty()) {
        // No early return: the minutes file is still written when the table could not be.
        code = SimFailure(problem);
    }
    if (!report.minutesFile.empty()) {
        std::string text = MetadataText(metadata) + MinutesHeader();
        for (const SimRow& row : rows) text += MinutesLines(row);
        if (std::string problem = WriteText(report.minutesFile, text); !problem.empty()) {
            code = SimFailure(problem);
        }
    }
    return code;
}

// The summary never goes into the table: on standard output only when the table does not.
void PrintSummaries(const SimReport& report, const std::vector<SimRow>& rows,
                    const std::vector<SimRow>& compared) {
    const std::vector<std::string>& labels = report.labels;
    // With the table on standard output the summaries move to standard error, so a piped table
    // stays plain CSV.
    FILE* say = report.csvFile.empty() ? stderr : stdout;
    for (const std::string& label : labels) {
        std::fprintf(say, "%s\n",
                     Summary(rows, report.targetLevel, label, report.fromSave).c_str());
    }
    for (const std::string& label : labels) {
        // The pace is empty when no battle of this label played a whole 10-minute window within
        // one level; the check avoids a blank line.
        if (const std::string pace = PurchasePace(rows, label); !pace.empty()) {
            std::fprintf(say, "%s\n", pace.c_str());
        }
    }
    // The first label is the baseline: labels a, b, c print "b minus a" and "c minus a", and a
    // single label prints nothing here.
    for (size_t i = 1; i < labels.size(); ++i) {
        std::fprintf(
            say, "%s\n",
            Paired(WithSetting(rows, labels[i]), rows, labels[0], labels[i] + " minus " + labels[0])
                .c_str());
    }
    if (!report.compareFile.empty()) {
        // Only the first setting on each side is compared: labels[0] of this run against the
        // setting of the first compared row. `labels` must therefore hold at least one entry, even
        // an empty one.
        std::fprintf(say, "%s\n",
                     Paired(WithSetting(rows, labels[0]), compared,
                            compared.empty() ? "" : compared.front().setting,
                            "this run minus " + fs::path(report.compareFile).filename().string())
                         .c_str());
    }
}

// One run of the plot per setting, titled by its label (or the table's name), and the compared
// table over them.
std::vector<SimPlotRun> PlotRuns(const SimReport& report, const std::vector<SimRow>& rows,
                                 const std::vector<SimRow>& compared) {
    std::vector<SimPlotRun> runs;
    for (const std::string& label : report.labels) {
        SimPlotRun plotted;
        plotted.title = !label.empty()           ? label
                        : report.csvFile.empty() ? std::string("this run")
                                                 : fs::path(report.csvFile).filename().string();
        for (const SimRow& r : rows) {
            if (r.setting == label) plotted.rows.push_back(r);
        }
        runs.push_back(std::move(plotted));
    }
    if (!report.compareFile.empty()) {
        runs.push_back({fs::path(report.compareFile).filename().string(), compared});
    }
    return runs;
}

// --tables and --plot.
int WriteFigures(const SimReport& report, const std::vector<SimRow>& rows,
                 const std::vector<SimRow>& compared) {
    int code = 0;
    if (!report.tablesFile.empty()) {
        if (std::string problem = WriteText(report.tablesFile, Tables(rows, report.labels));
            !problem.empty()) {
            code = SimFailure(problem);
        }
    }
    // Checked after the tables are written, so a stopped run still gets its tables but no plot.
    // Returning `code` keeps a failure from that step.
    if (report.plotFile.empty() || rows.empty() || report.stopped) return code;
    if (std::string problem =
            DrawSimPlot(PlotRuns(report, rows, compared), report.targetLevel, report.plotFile);
        !problem.empty()) {
        code = SimFailure(problem);
    }
    return code;
}

}  // namespace

int SimFailure(const std::string& problem) {
    std::fprintf(stderr, "merge-defence sim: %s\n", problem.c_str());
    return 1;
}

int WriteSimReport(const SimReport& report, const SimMetadata& metadata,
                   const std::vector<SimRow>& rows, const std::vector<SimRow>& compared) {
    int code = WriteTable(report, metadata, rows);
    PrintSummaries(report, rows, compared);
    if (WriteFigures(report, rows, compared) != 0) code = 1;
    return code;
}
