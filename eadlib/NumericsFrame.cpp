#include "NumericsFrame.h"
#include "CheckedOutFile.h"
#include "NumberConversion.h"
#include "OwnFile.h"
#include "UnwrittenFiles.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace eadlib {
namespace {

struct Channel {
    std::FILE* fp = nullptr;
    std::filesystem::path path;
    bool truncateOnFirstWrite = false;
    int error = 0;  // the first failure since the channel was opened (an entry without a file: its open)
};

// Flushes and closes every channel when the process ends, so that a file an
// entry point leaves open still reaches the disk whole.
struct ChannelTable {
    std::map<int, Channel> channels;
    ~ChannelTable() {
        for (auto& [number, channel] : channels)
            if (channel.fp) std::fclose(channel.fp);
    }
};

ChannelTable& processTable() {
    static ChannelTable t;
    return t;
}

std::filesystem::path& folderSetting() {
    static std::filesystem::path folder;
    return folder;
}

}  // namespace

// A worker's channel table and folder, the files its computation began anew
// and what it would have shown on the console.
struct WorkerFrame::Impl {
    ChannelTable table;
    std::filesystem::path folder;
    std::set<std::string> begunAnew;  // file names
    std::vector<std::function<void()>> console;
    std::vector<std::pair<std::string, int>> notWritten;  // file names and error numbers
};

namespace {

thread_local WorkerFrame::Impl* t_worker = nullptr;

ChannelTable& table() { return t_worker ? t_worker->table : processTable(); }

// The folder the calling thread's numerics open their files in.
const std::filesystem::path& activeFolder() { return t_worker ? t_worker->folder : folderSetting(); }

void noteBegunAnew(const std::filesystem::path& path) {
    if (t_worker) t_worker->begunAnew.insert(path.filename().string());
}

bool g_outNames = false;

std::function<void(std::string_view)>& messageHandler() {
    static std::function<void(std::string_view)> handler;
    return handler;
}

Channel* findOpen(int channel) {
    if (channel <= 0) return nullptr;
    auto& channels = table().channels;
    auto it = channels.find(channel);
    if (it == channels.end() || !it->second.fp) return nullptr;
    return &it->second;
}

// Keeps the first failure of the channel's file and notes the file.
void channelFails(Channel& c, int error) {
    if (c.error != 0) return;
    c.error = error != 0 ? error : EIO;
    noteNumericsFileNotWritten(c.path, c.error);
}

// The number of the failure the stream's error indicator stands for: the call that just failed
// left it in errno.
void checkStream(Channel& c) {
    if (c.fp && std::ferror(c.fp)) channelFails(c, errno);
}

// Flushes and closes the channel's file, noting a failure.
void closeFile(Channel& c) {
    if (!c.fp) return;
    checkStream(c);
    errno = 0;
    if (std::fclose(c.fp) != 0) channelFails(c, errno);
    c.fp = nullptr;
}

// Flushes the channel's file, noting a failure.
void flushFile(Channel& c) {
    if (!c.fp) return;
    errno = 0;
    if (std::fflush(c.fp) != 0) channelFails(c, errno);
}

constexpr std::size_t kStreamBuffer = 1 << 16;

}  // namespace

// ---- Settings ----

void setNumericsFolder(const std::filesystem::path& folder) { folderSetting() = folder; }
const std::filesystem::path& numericsFolder() { return activeFolder(); }

void setStudyCreationFileNames(bool useOutNames) { g_outNames = useOutNames; }
bool studyCreationFileNames() { return g_outNames; }

std::string numericsFileName(NumericsFile file) {
    const char* stem = "";
    switch (file) {
        case NumericsFile::Log: stem = "zeblog"; break;
        case NumericsFile::Warning: stem = "warn"; break;
        case NumericsFile::OrderStats: stem = "OrderStats"; break;
        case NumericsFile::EadIterations: stem = "Zeb_ead"; break;
        case NumericsFile::ProbFlowStageDamage: stem = "Zeb_EadProbFlowStageDamage"; break;
    }
    return std::string(stem) + (g_outNames ? ".out" : ".txt");
}

std::filesystem::path numericsFilePath(NumericsFile file) { return activeFolder() / numericsFileName(file); }

void noteNumericsFileNotWritten(const std::filesystem::path& path, int error) {
    if (t_worker)
        t_worker->notWritten.emplace_back(path.filename().string(), error);
    else
        zebos::noteUnwrittenFile(path, error);
}

void emptyNumericsFile(NumericsFile file) {
    const std::filesystem::path path = numericsFilePath(file);
    const int fd = zebos::openOwnFile(path, zebos::WriteMode::Replace);
    if (fd >= 0)
        ::close(fd);
    else if (errno == zebos::kNotOwnFile)
        noteNumericsFileNotWritten(path, zebos::kNotOwnFile);
    noteBegunAnew(path);
}

void removeNumericsFile(NumericsFile file) {
    const std::filesystem::path path = numericsFilePath(file);
    // Only the program's own file goes: a link, another user's file, a folder or a FIFO at the
    // name stays (OwnFile.h).
    static_cast<void>(zebos::removeOwnFile(path));
    noteBegunAnew(path);
}

// ---- Channels ----

bool openChannel(int channel, NumericsFile file, OpenMode mode) {
    return openChannel(channel, std::filesystem::path(numericsFileName(file)), mode);
}

bool openChannel(int channel, const std::filesystem::path& name, OpenMode mode) {
    if (channel <= 0) return false;
    if (findOpen(channel)) return true;
    const std::filesystem::path path = activeFolder() / name;
    // Appending creates a missing file and keeps an existing one; a file opened
    // from the start is cut only when its first line is written. A link,
    // another user's file or anything not a plain file at the name is refused
    // and left as found (OwnFile.h).
    errno = 0;
    std::FILE* fp = zebos::openOwnFileStream(path, zebos::WriteMode::Append);
    const int openError = errno;
    Channel& c = table().channels[channel];
    c = Channel{};
    c.path = path;
    if (!fp) {
        // Kept without a file, so that the channel tells its failure.
        channelFails(c, openError);
        return false;
    }
    std::setvbuf(fp, nullptr, _IOFBF, kStreamBuffer);
    c.fp = fp;
    c.truncateOnFirstWrite = (mode == OpenMode::FromStart);
    return true;
}

bool isChannelOpen(int channel) { return findOpen(channel) != nullptr; }

bool channelFailed(int channel) {
    if (channel <= 0) return false;
    const auto& channels = table().channels;
    const auto it = channels.find(channel);
    return it != channels.end() && it->second.error != 0;
}

std::filesystem::path channelPath(int channel) {
    const Channel* c = findOpen(channel);
    return c ? c->path : std::filesystem::path();
}

void closeChannel(int channel) {
    if (channel <= 0) return;
    auto& channels = table().channels;
    const auto it = channels.find(channel);
    if (it == channels.end()) return;
    closeFile(it->second);
    channels.erase(it);
}

void closeAllChannels() {
    for (auto& [number, channel] : table().channels) closeFile(channel);
    table().channels.clear();
}

void flushChannel(int channel) {
    if (Channel* c = findOpen(channel)) flushFile(*c);
}

void flushAllChannels() {
    for (auto& [number, channel] : table().channels) flushFile(channel);
}

void writeLine(int channel, std::string_view line) {
    Channel* c = findOpen(channel);
    if (!c) return;
    if (c->truncateOnFirstWrite) {
        c->truncateOnFirstWrite = false;
        noteBegunAnew(c->path);
        checkStream(*c);
        // The file opened is cut, not the name opened again: whatever stands at the name by now
        // is not written. Every write appends, so the next one lands at the start. A device
        // (the null device a user sends the file to) has nothing to cut.
        errno = 0;
        struct stat opened {};
        const bool cut = std::fflush(c->fp) == 0 && ::fstat(::fileno(c->fp), &opened) == 0 &&
                         (!S_ISREG(opened.st_mode) || ::ftruncate(::fileno(c->fp), 0) == 0);
        if (!cut) {
            // The file is closed; the channel stays in the table to tell its failure.
            const int error = errno;
            std::fclose(c->fp);
            c->fp = nullptr;
            channelFails(*c, error);
            return;
        }
    }
    errno = 0;
    std::fwrite(line.data(), 1, line.size(), c->fp);
    std::fputc('\n', c->fp);
    checkStream(*c);
}

void writeLineBoth(int ilog, int iwarn, std::string_view line) {
    writeLine(ilog, line);
    writeLine(iwarn, line);
}

void writeLines(int channel, std::initializer_list<std::string_view> lines) {
    for (std::string_view line : lines) writeLine(channel, line);
}

ScopedChannel::ScopedChannel(int channel, NumericsFile file, OpenMode mode)
    : channel_(channel), open_(openChannel(channel, file, mode)) {}

ScopedChannel::~ScopedChannel() {
    if (channel_ > 0) closeChannel(channel_);
}

// ---- Message forms ----

std::string errorHead(std::string_view routine) { return "*** error " + std::string(routine) + " ***"; }

std::string errorHead(std::string_view routine, std::string_view called) {
    return "*** error " + std::string(routine) + " calling " + std::string(called) + " ***";
}

std::string warningHead(std::string_view routine) { return "*** warning " + std::string(routine) + " ***"; }

std::string debugHead(std::string_view routine) { return "*** debug " + std::string(routine) + " ***"; }

// ---- Number layouts ----

std::string freeNumber(int value) { return std::to_string(value); }
std::string freeNumber(long value) { return std::to_string(value); }

// The numbers are written as the C locale writes them, whatever locale the program runs under.
std::string freeNumber(float value) { return numconv::general(static_cast<double>(value), 7); }

std::string freeNumber(double value) { return numconv::general(value, 15); }

namespace {
std::string fitOrStars(const std::string& text, int width) {
    if (width <= 0) return text;
    if (static_cast<int>(text.size()) > width) return std::string(static_cast<std::size_t>(width), '*');
    return std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text;
}
}  // namespace

std::string fmtInt(long value, int width) { return fitOrStars(std::to_string(value), width); }

std::string tableRule(int groups) {
    std::string line = " " + std::string(5, '-');
    for (int g = 0; g < groups; ++g) line += "  " + std::string(10, '-');
    return line;
}

std::string fmtFixed(double value, int width, int decimals) {
    if (!std::isfinite(value)) return fitOrStars(std::isnan(value) ? "NaN" : (value > 0 ? "Infinity" : "-Infinity"), width);
    return fitOrStars(numconv::fixed(value, decimals < 0 ? 0 : decimals), width);
}

std::string fmtExp(double value, int width, int digits) {
    if (!std::isfinite(value)) return fitOrStars(std::isnan(value) ? "NaN" : (value > 0 ? "Infinity" : "-Infinity"), width);
    if (digits < 1) digits = 1;
    std::string mantissa;
    int exponent = 0;
    if (value != 0.0) {
        // d.ddde+xx: the leading digit and the decimals become 0.dddd
        const std::string text = numconv::scientific(std::fabs(value), digits - 1);
        const auto e = text.find('e');
        mantissa = text.substr(0, 1) + (digits > 1 ? text.substr(2, static_cast<std::size_t>(digits - 1)) : "");
        exponent = numconv::toInt(std::string_view(text).substr(e + 1)) + 1;
    } else {
        mantissa.assign(static_cast<std::size_t>(digits), '0');
    }
    char expText[16];
    if (std::abs(exponent) <= 99)
        std::snprintf(expText, sizeof expText, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    else
        std::snprintf(expText, sizeof expText, "%c%03d", exponent < 0 ? '-' : '+', std::abs(exponent));
    const std::string sign = value < 0 ? "-" : "";
    std::string text = sign + "0." + mantissa + expText;
    if (width > 0 && static_cast<int>(text.size()) > width) text = sign + "." + mantissa + expText;
    return fitOrStars(text, width);
}

std::string fmtGeneral(double value, int width, int digits) {
    if (digits < 1) digits = 1;
    const int fixedWidth = width - 4;
    const std::string blanks(4, ' ');
    if (!std::isfinite(value)) return fmtExp(value, width, digits);
    const double a = std::fabs(value);
    if (a == 0.0) return fmtFixed(value, fixedWidth, digits - 1) + blanks;
    if (a < 0.1 - 0.5 * std::pow(10.0, -digits - 1) || a >= std::pow(10.0, digits) - 0.5)
        return fmtExp(value, width, digits);
    for (int s = 0; s <= digits; ++s) {
        if (a < std::pow(10.0, s) - 0.5 * std::pow(10.0, s - digits))
            return fmtFixed(value, fixedWidth, digits - s) + blanks;
    }
    return fmtExp(value, width, digits);
}

// ---- Console pause ----

void consoleMessage(std::string_view message) {
    if (messageHandler()) {
        showOnConsole([text = std::string(message)] {
            if (auto& handler = messageHandler()) handler(text);
        });
        return;
    }
    writeLine(kLogChannel, message);
    showOnConsole([text = std::string(message)] { std::cout << text << std::endl; });
}

void setConsoleMessageHandler(std::function<void(std::string_view)> handler) { messageHandler() = std::move(handler); }

void showOnConsole(std::function<void()> show) {
    if (t_worker)
        t_worker->console.push_back(std::move(show));
    else
        show();
}

// ---- A worker's own files ----

WorkerFrame::WorkerFrame(std::filesystem::path folder) : impl_(std::make_unique<Impl>()) {
    impl_->folder = std::move(folder);
}

WorkerFrame::~WorkerFrame() = default;

const std::filesystem::path& WorkerFrame::folder() const { return impl_->folder; }

WorkerFrame::Scope::Scope(WorkerFrame& frame) : previous_(t_worker) { t_worker = frame.impl_.get(); }

WorkerFrame::Scope::~Scope() { t_worker = previous_; }

std::vector<WorkerFrame::OpenChannel> WorkerFrame::closeChannels() {
    std::vector<OpenChannel> open;
    for (auto& [number, channel] : impl_->table.channels) {
        if (!channel.fp) continue;
        closeFile(channel);
        open.push_back({number, channel.path.filename(), channel.truncateOnFirstWrite});
    }
    impl_->table.channels.clear();
    return open;
}

int WorkerFrame::handOnFiles() {
    int failures = 0;
    std::error_code ec;
    std::set<std::string> names = impl_->begunAnew;
    for (const auto& entry : std::filesystem::directory_iterator(impl_->folder, ec))
        if (entry.is_regular_file(ec)) names.insert(entry.path().filename().string());
    for (const std::string& name : names) {
        const std::filesystem::path from = impl_->folder / name;
        const std::filesystem::path to = activeFolder() / name;
        const bool anew = impl_->begunAnew.count(name) > 0;
        if (!std::filesystem::exists(from, ec)) {
            // Removed by the computation.
            if (anew) static_cast<void>(zebos::removeOwnFile(to));
            continue;
        }
        std::ifstream in(from, std::ios::binary);
        zebos::CheckedOutFile out;
        errno = 0;
        if (!out.open(to, anew ? std::ios::binary | std::ios::trunc : std::ios::binary | std::ios::app)) {
            zebos::noteUnwrittenFile(to, errno);
            ++failures;
        } else {
            // A failed write of the copy is noted by the file itself.
            if (in.peek() != std::ifstream::traits_type::eof()) out << in.rdbuf();
            if (!out.close() || !in) ++failures;
        }
        in.close();
        std::filesystem::remove(from, ec);
    }
    // What the computation could not write is missing from the file it is put into.
    for (const auto& [name, error] : impl_->notWritten) zebos::noteUnwrittenFile(activeFolder() / name, error);
    impl_->notWritten.clear();
    return failures;
}

void WorkerFrame::replayConsole() {
    std::vector<std::function<void()>> lines;
    lines.swap(impl_->console);
    for (auto& show : lines) show();
}

void WorkerFrame::forget() {
    closeChannels();
    impl_->begunAnew.clear();
    impl_->notWritten.clear();
    impl_->console.clear();
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(impl_->folder, ec))
        std::filesystem::remove_all(entry.path(), ec);
}

}  // namespace eadlib
