/*
 * Builds the whole manual page as roff text in one string stream and returns it. ManualPage writes
 * the sections in a fixed order: the option entries come from the CLI11 app at the time of the
 * call, so its options must be registered before, and the rest comes from constant tables and
 * literals. Plain prose goes through Escaped exactly once on its way out, while terms already
 * carry their roff codes and are written as they stand. Nothing is kept between calls.
 */
#include "app/manual_page.h"

#include <CLI/CLI.hpp>
#include <sstream>

namespace {

// Roff reads a backslash as an escape, a leading dot or quote as a request and a plain '-' as a
// hyphen that may break; option names need the minus sign.
std::string Escaped(const std::string& text) {
    // Each character is handled once, so "--save-dir" becomes "\-\-save\-dir". Text that is
    // already escaped must not come through again: its backslashes would turn into printed ones.
    std::string out;
    for (char c : text) {
        if (c == '\\') {
            out += R"(\e)";
        } else if (c == '-') {
            out += R"(\-)";
        } else {
            out += c;
        }
    }
    // \& has no width; it only stops the dot or quote from being first on the line. Only the start
    // of the whole text is checked, so a text with inner line breaks must not begin a later line
    // with either character.
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, R"(\&)");
    return out;
}

// The placeholder of an option's value: the type name up to its validator's description.
std::string ValueName(const CLI::Option& option) {
    const std::string type = option.get_type_name();
    // CLI11 joins validator descriptions to the type with colons: "TEXT:FILE" gives "TEXT".
    // Without a colon find returns npos and the whole name stays.
    return type.substr(0, type.find(':'));
}

void Section(std::ostringstream& out, const char* title) { out << ".SH " << title << "\n"; }

// .TP takes the next line as the tag and what follows as its indented body, so the term must stay
// on one line. It is written unescaped because it carries font codes.
void Entry(std::ostringstream& out, const std::string& term, const std::string& text) {
    out << ".TP\n" << term << "\n" << Escaped(text) << "\n";
}

// The term is finished roff, with its fonts and \- written by hand; the text is plain and is
// escaped when printed. Swapping the two styles would print font codes or lose minus signs.
struct Described {
    const char* term;
    const char* text;
};

// What the option table cannot say: the commands that take their own options, the files, the
// environment and the exit codes. Kept beside the page so one file tells the whole of it.
constexpr Described kCommands[] = {
    {R"(\fBsim\fR [\fIOPTIONS\fR])",
     "Plays many seeded battles with the automatic player at once and writes a table (CSV) and a "
     "plot (PNG) of how they went. merge-defence sim --help lists its options."},
    {R"(\fBsave export\fR \fIFILE\fR [\fB\-\-save\-dir\fR \fIDIR\fR])",
     "Writes every stored value of the save, with its type, to FILE as a JSON document."},
    {R"(\fBsave import\fR \fIFILE\fR [\fB\-\-save\-dir\fR \fIDIR\fR])",
     "Checks FILE and replaces the save with it; the old save is kept among the backups."},
};

constexpr Described kFiles[] = {
    {R"(\fI$XDG_DATA_HOME/merge\-defence/save.db\fR)",
     "The save: progress, gems, the turrets on the board and the settings. Without XDG_DATA_HOME "
     "it is ~/.local/share/merge-defence/save.db; --save-dir names another folder."},
    {R"(\fIsave.db\-frames\fR)",
     "The frame log beside the save: the actions of the last frames, folded into the save as the "
     "game runs, so a crash never loses a finished action."},
    {R"(\fIsave.db\-wal\fR)",
     "The save's own log: the changes of the latest sessions, read with the save and folded into "
     "it now and then. It belongs to the save: copy both, or move a save with save export."},
    {R"(\fIbackups/\fR)",
     "The last good copies of the save, one a day at most; a save that does not open is set "
     "aside and the newest good copy takes its place."},
    {R"(\fIsave.db.lock\fR)", "Held while a copy of the game plays this save."},
    {R"(\fIanalytics.jsonl\fR)",
     "The game's event log, one JSON object a line; never sent anywhere."},
    {R"(\fI/usr/share/merge\-defence/\fR)",
     "The tuning assets and the translations; --assets reads another folder."},
};

constexpr Described kEnvironment[] = {
    {R"(\fBXDG_DATA_HOME\fR, \fBHOME\fR)", "Where the save folder lives (see FILES)."},
    {R"(\fBLC_ALL\fR, \fBLC_MESSAGES\fR, \fBLANG\fR)",
     "The first one set chooses the language: German, French, else English."},
    {R"(\fBDBUS_SESSION_BUS_ADDRESS\fR)",
     "The desktop session bus, over which reminders appear as desktop notifications."},
    {R"(\fBSDL_VIDEODRIVER\fR, \fBSDL_AUDIODRIVER\fR)",
     "The window system and the sound output, as for every program drawn with SDL."},
};

// These codes are plain strings tied to no constant, so a changed exit code has to be edited here
// as well.
constexpr Described kExitStatus[] = {
    {R"(\fB0\fR)", "Done."},
    {R"(\fB1\fR)", "A runtime error: no window, a save in use or one that cannot be written."},
    {R"(\fB2\fR)", "Bad arguments, bad assets, or a file that is not what it should be."},
};

// The range is half open: end is one past the last entry and is never read, and an empty range
// writes nothing.
void Entries(std::ostringstream& out, const Described* begin, const Described* end) {
    for (const Described* d = begin; d != end; ++d) {
        out << ".TP\n" << d->term << "\n" << Escaped(d->text) << "\n";
    }
}

}  // namespace

std::string ManualPage(const CLI::App& commandLine, const std::string& version) {
    std::ostringstream out;
    // The date field stays empty, so the page depends only on the options and the version. The
    // version sits inside a quoted argument and must not contain a double quote.
    out << R"(.TH MERGE\-DEFENCE 6 "" "merge\-defence )" << Escaped(version) << R"(" "Games")"
        << "\n";
    Section(out, "NAME");
    out << "merge\\-defence \\- merge turrets and hold the tower against the zombies\n";
    Section(out, "SYNOPSIS");
    // .br ends the line after each form of the command; without it roff would fill them all into
    // one paragraph.
    out << ".B merge\\-defence\n[\\fIOPTIONS\\fR]\n.br\n"
           ".B merge\\-defence sim\n[\\fIOPTIONS\\fR]\n.br\n"
           ".B merge\\-defence save\n\\fBexport\\fR|\\fBimport\\fR \\fIFILE\\fR "
           "[\\fB\\-\\-save\\-dir\\fR \\fIDIR\\fR]\n";
    Section(out, "DESCRIPTION");
    // The .PP stays outside Escaped, which would otherwise turn its leading dot into printed text.
    out << Escaped(
               "Zombies climb the tower wall in bursts; the turrets on the tower's board shoot "
               "or slice them, and every kill pays gold. Spend it on turrets, board slots and "
               "upgrades, and drop a turret on an equal one to merge them into a stronger one. "
               "Around the battle, a hub of daily missions, login rewards, a wheel of fortune, a "
               "leaderboard with leagues and a profile.")
        << "\n.PP\n"
        << Escaped(
               "With --headless the same game runs without a window, with a fixed time step and "
               "seeded random numbers, for scripts, tests and the balance lab.")
        << "\n";
    Section(out, "OPTIONS");
    for (const CLI::Option* option : commandLine.get_options()) {
        if (option->get_group().empty()) continue;  // hidden: for the game's own tools
        std::string term = R"(\fB)" + Escaped(option->get_name()) + R"(\fR)";
        // A flag takes no value and gets no placeholder. An option --x of type TEXT:FILE ends up
        // as \fB\-\-x\fR \fITEXT\fR.
        if (option->get_items_expected_max() > 0)
            term += R"( \fI)" + Escaped(ValueName(*option)) + R"(\fR)";
        Entry(out, term, option->get_description());
    }
    Section(out, "COMMANDS");
    Entries(out, std::begin(kCommands), std::end(kCommands));
    Section(out, "KEYS");
    out << Escaped(
               "In the window: F11 switches full screen (so does the settings panel), P "
               "pauses the battle, F1 opens the debug panel.")
        << "\n";
    Section(out, "FILES");
    Entries(out, std::begin(kFiles), std::end(kFiles));
    Section(out, "ENVIRONMENT");
    Entries(out, std::begin(kEnvironment), std::end(kEnvironment));
    Section(out, "EXIT STATUS");
    Entries(out, std::begin(kExitStatus), std::end(kExitStatus));
    return out.str();
}
