#pragma once
// The numerics frame: channels, the numerics files, message forms and number
// layouts shared by every routine of the numerics library.
//
// A channel is an open text file identified by a 32-bit channel number. The
// entry points bind channel 6 to the log file and channel 7 to the warning
// file; inner routines receive the channel numbers they write to as their
// leading arguments. One process-wide table maps channel numbers to buffered
// streams. Lines written to a channel that is not open (or to a channel
// number of 0 or less) are dropped.
//
// Files are opened by bare name in the numerics folder: the current working
// folder unless the program sets another. The study-creation program names
// the files with ".out" in place of ".txt" (a setting its main makes).
//
// Two entry points must not run at the same time on the process's table: the
// channel table is shared and not guarded. A worker thread that runs an entry
// point beside others installs a frame of its own (WorkerFrame): its own
// channel table and folder, and a console whose lines wait for its caller.

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace eadlib {

inline constexpr int kLogChannel = 6;   // "zeblog.txt"
inline constexpr int kWarnChannel = 7;  // "warn.txt"

// The files the numerics write.
enum class NumericsFile {
    Log,                  // "zeblog.txt"
    Warning,              // "warn.txt"
    OrderStats,           // "OrderStats.txt"
    EadIterations,        // "Zeb_ead.txt"
    ProbFlowStageDamage,  // "Zeb_EadProbFlowStageDamage.txt"
};

// Append: positioned at the end, earlier content kept.
// FromStart: earlier content is replaced once the first line is written; a
// file opened this way and never written keeps what it held.
// Either way a missing file is created (empty) when it is opened.
enum class OpenMode { Append, FromStart };

// ---- Settings made by a program's main ----

// Folder in which the numerics files are opened; empty means the current
// working folder at the time each file is opened.
void setNumericsFolder(const std::filesystem::path& folder);
const std::filesystem::path& numericsFolder();

// The study-creation program writes "zeblog.out", "warn.out", ... in place of
// the ".txt" names.
void setStudyCreationFileNames(bool useOutNames);
bool studyCreationFileNames();

// Bare name of a numerics file under the current setting ("zeblog.txt" or
// "zeblog.out"), and its path in the numerics folder.
std::string numericsFileName(NumericsFile file);
std::filesystem::path numericsFilePath(NumericsFile file);

// Empties (creates) or removes a numerics file; the file counts as begun anew
// (see WorkerFrame).
void emptyNumericsFile(NumericsFile file);
void removeNumericsFile(NumericsFile file);

// ---- Channels ----

// Binds the channel to the file. If the channel is already open the call
// changes nothing (the file keeps its position, so the next lines follow the
// last ones written) and returns true. Returns false when the file cannot be
// opened; the channel then stays closed and its lines are dropped.
bool openChannel(int channel, NumericsFile file, OpenMode mode);
// Same, with a bare file name (or a path) relative to the numerics folder.
bool openChannel(int channel, const std::filesystem::path& name, OpenMode mode);

bool isChannelOpen(int channel);
// Whether the file of the channel could not be opened, or a write, flush or close of it failed,
// since the channel was last opened: what was written to it is not all there.
bool channelFailed(int channel);
// Path of the file bound to the channel; empty when the channel is closed.
std::filesystem::path channelPath(int channel);
// Flushes and closes; closing a closed channel does nothing.
void closeChannel(int channel);
void closeAllChannels();
void flushChannel(int channel);
void flushAllChannels();

// Writes one line; the line end is added.
void writeLine(int channel, std::string_view line);
// Writes the same line to the log channel and then to the warning channel.
void writeLineBoth(int ilog, int iwarn, std::string_view line);
// Writes each line in order.
void writeLines(int channel, std::initializer_list<std::string_view> lines);

// ---- Files that could not be written ----

// A numerics file that could not be opened, or whose write, flush or close failed (a full disk,
// a file-size limit), is noted with the system's error number as a file the process could not
// write (UnwrittenFiles.h of the platform layer), once for each time its channel is opened. On a
// thread with a worker frame the frame keeps the note and makes it, for the file of the same name
// in the caller's folder, when it hands its files on.
void noteNumericsFileNotWritten(const std::filesystem::path& path, int error);

// Opens a channel for the time of one entry point and closes it when the
// entry point returns, on every path. release() leaves it open (for the
// entry points that leave a file open on purpose).
class ScopedChannel {
public:
    ScopedChannel(int channel, NumericsFile file, OpenMode mode);
    ~ScopedChannel();
    ScopedChannel(const ScopedChannel&) = delete;
    ScopedChannel& operator=(const ScopedChannel&) = delete;

    bool isOpen() const { return open_; }
    void release() { channel_ = 0; }

private:
    int channel_;
    bool open_;
};

// ---- Message forms ----

// "*** error lpiii ***"; with a called routine "*** error lpiii calling lp3crv ***".
std::string errorHead(std::string_view routine);
std::string errorHead(std::string_view routine, std::string_view called);
// "*** warning limcl ***"
std::string warningHead(std::string_view routine);
// "*** debug errbnd ***"
std::string debugHead(std::string_view routine);

// ---- Number layouts ----

// Free-form layout of a number in a free-form line: integers in full,
// 32-bit floats with up to 7 significant digits, 64-bit floats with up to 15.
std::string freeNumber(int value);
std::string freeNumber(long value);
std::string freeNumber(float value);
std::string freeNumber(double value);

// Right-aligned integer in `width` columns (asterisks when it does not fit).
std::string fmtInt(long value, int width);
// Fixed form: `width` columns, `decimals` decimals (asterisks when it does not fit).
std::string fmtFixed(double value, int width, int decimals);
// Exponent form: `width` columns, `digits` significant digits, as 0.ddddE+xx.
std::string fmtExp(double value, int width, int digits);
// General form: `width` columns, `digits` significant digits; fixed form
// followed by four blanks where the magnitude allows, exponent form otherwise.
std::string fmtGeneral(double value, int width, int digits);
// Rule line under a table heading: one blank and 5 dashes, then `groups` times two
// blanks and 10 dashes.
std::string tableRule(int groups);

namespace detail {
inline void appendFreeItem(std::string& line, std::string_view text) { line += text; }
inline void appendFreeItem(std::string& line, const char* text) { line += text; }
inline void appendFreeItem(std::string& line, const std::string& text) { line += text; }
template <class N, std::enable_if_t<std::is_arithmetic_v<N>, int> = 0>
void appendFreeItem(std::string& line, N value) {
    if constexpr (std::is_same_v<N, float> || std::is_same_v<N, double>)
        line += freeNumber(value);
    else if constexpr (std::is_floating_point_v<N>)
        line += freeNumber(static_cast<double>(value));
    else
        line += freeNumber(static_cast<long>(value));
}
}  // namespace detail

// A free-form line: one blank, then the texts and values in order, separated
// by blanks. Texts are taken as they stand, leading blanks included.
template <class... Items>
std::string freeForm(const Items&... items) {
    std::string line(" ");
    bool first = true;
    ((first ? void(first = false) : void(line += ' '), detail::appendFreeItem(line, items)), ...);
    return line;
}

template <class... Items>
void writeFree(int channel, const Items&... items) {
    writeLine(channel, freeForm(items...));
}

// ---- Console messages ----

// The incomplete-gamma routines tell a failed series or fraction here: the
// message goes to the log channel (when open) and to standard output, and the
// computation goes on. Nothing in the numerics reads standard input, so a run
// never waits for a key. A program may install its own handler (an empty
// handler restores this one).
void consoleMessage(std::string_view message);
void setConsoleMessageHandler(std::function<void(std::string_view)> handler);

// Shows something on the console (or through a program's handler) now, or,
// on a thread with a worker frame, when the worker's caller replays it.
void showOnConsole(std::function<void()> show);

// ---- A worker's own files ----

// The frame of one computation that runs on a worker thread beside others:
// its channels open its files in a folder of its own, and what it would show
// on the console waits. The caller then puts the computation's files and
// console lines in place, in the order of the computations, as if it had run
// them itself.
class WorkerFrame {
public:
    struct Impl;

    explicit WorkerFrame(std::filesystem::path folder);
    ~WorkerFrame();
    WorkerFrame(const WorkerFrame&) = delete;
    WorkerFrame& operator=(const WorkerFrame&) = delete;

    const std::filesystem::path& folder() const;

    // Installs the frame on the calling thread for the guard's lifetime.
    class Scope {
    public:
        explicit Scope(WorkerFrame& frame);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Impl* previous_;
    };

    // A channel the computation left open: its number, its file name, and
    // whether its first line would still begin the file anew.
    struct OpenChannel {
        int channel;
        std::filesystem::path name;
        bool fromStart;
    };
    // Closes the frame's channels; returns those that were open.
    std::vector<OpenChannel> closeChannels();
    // Puts the frame's files into the numerics folder of the calling thread:
    // a file the computation began anew (or removed) replaces the one there,
    // the lines of a file it continued follow the lines there. The frame's
    // folder is left empty. A file of the frame that could not be written, and a file that
    // could not be put in place, is noted under its name in the caller's folder. Returns the
    // number of files that failed.
    int handOnFiles();
    // Shows the console lines kept, in order, on the calling thread.
    void replayConsole();
    // Closes the channels and forgets the files, the files not written and the console lines
    // of the last computation.
    void forget();

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace eadlib
