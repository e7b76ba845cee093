/*
 * Starts the game through the shell and waits for it, then returns its exit code with what it
 * printed. The output passes through a file in the caller's scratch folder, which is read back
 * once the shell returns. The scratch folder belongs to one object and goes when that object does,
 * so the object must outlive the runs and reads that use it.
 */
#pragma once
// Runs the game binary the way a designer runs it from a shell, for the lab's tests.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace lab_test {

struct Outcome {
    int code = -1;
    std::string output;  // standard output and error together
};

inline std::string Quote(const std::string& word) {
    std::string quoted = "'";
    // A single quote can't stand inside single quotes, so the word is closed, an escaped quote
    // added and the word opened again: it's becomes 'it'\''s'.
    for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// A file that can't be opened reads as empty text, so callers that compare two files check for
// emptiness first.
inline std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// `env` goes before the program, such as "SDL_VIDEODRIVER=dummy".
inline Outcome Game(const std::vector<std::string>& args, const std::filesystem::path& scratch,
                    const std::string& env = "") {
    // env stays unquoted so that the shell takes it as assignments; the other words are quoted and
    // reach the game unchanged.
    std::string command = env + " " + Quote(MD_GAME_BINARY);
    for (const std::string& a : args) command += " " + Quote(a);
    // Runs that share a scratch folder overwrite this file, so the output is copied into the
    // Outcome.
    const std::filesystem::path log = scratch / "output.txt";
    command += " > " + Quote(log.string()) + " 2>&1";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadAll(log)};
}

class Scratch {
public:
    Scratch() {
        std::string pattern = (std::filesystem::temp_directory_path() / "md-lab-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's in place, hence the writable string.
        if (mkdtemp(pattern.data())) _path = pattern;
    }
    ~Scratch() {
        // The error_code form reports a failed removal without throwing from the destructor.
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    // A copy would remove the folder while the other object still used it.
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    std::filesystem::path operator/(const std::string& name) const { return _path / name; }
    const std::filesystem::path& path() const { return _path; }

private:
    std::filesystem::path _path;
};

}  // namespace lab_test
