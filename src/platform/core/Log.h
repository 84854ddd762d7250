#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dig {

/// Plain text lines, exactly as the game writes them: no levels, no decoration.
/// Lines go to any number of sinks (stdout, a file, an in-memory capture for tests).
class Log {
public:
    Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;
    ~Log();

    /// Writes one line (no trailing newline expected).
    void write(std::string_view line);

    /// Sends lines to stdout.
    void toStdout(bool on) { stdout_ = on; }
    /// Appends lines to a file; returns false when it cannot be opened.
    [[nodiscard]] bool toFile(const std::string& path);
    /// True once a line could not be written to the file (a full disk, a device that refuses writes).
    [[nodiscard]] bool fileFailed() const;
    /// Prefix each line with the game time in seconds (set a clock with setClock).
    void withTimes(bool on) { times_ = on; }
    void setClock(std::function<double()> clock) { clock_ = std::move(clock); }
    /// Keeps every line in memory; read with captured().
    void capture(bool on) { capture_ = on; }
    [[nodiscard]] const std::vector<std::string>& captured() const { return lines_; }
    /// True when a captured line equals the text exactly.
    [[nodiscard]] bool contains(std::string_view line) const;
    /// Number of captured lines equal to the text.
    [[nodiscard]] int count(std::string_view line) const;
    void clearCapture() { lines_.clear(); }
    void flush();

private:
    bool stdout_ = false;
    bool times_ = false;
    bool capture_ = false;
    std::function<double()> clock_;
    std::vector<std::string> lines_;
    struct FileSink;
    std::unique_ptr<FileSink> file_;
};

} // namespace dig
