#pragma once
// A text output file that carries one study log. A stream that could not be opened stays
// closed; writing to a closed stream does nothing. A write, flush or close that fails (a full
// disk, a file-size limit) notes the file, once for each time it is opened, as one the program
// could not write (UnwrittenFiles.h), unless the stream's owner tells that itself.

#include <cerrno>
#include <fstream>
#include <string>
#include <string_view>

class FileOutStream {
public:
    FileOutStream() = default;
    explicit FileOutStream(std::string fileName) : m_fileName(std::move(fileName)) {}

    void setFileName(std::string_view name);
    void setDirectory(std::string_view directory);
    // The directory joined with the file name (one separator, never two), trailing blanks cut;
    // with an empty directory the file name alone. Kept as the stream's path.
    const std::string& buildPath();

    // Opens the path for writing, replacing an existing file; true when open.
    bool open();
    // Opens the path for appending; true when open.
    bool openAppend();
    bool isOpen() const { return m_out.is_open(); }
    void flush();
    void close();

    void write(std::string_view text);
    // The text and a line end.
    void writeLine(std::string_view text);

    template <typename T>
    FileOutStream& operator<<(const T& value)
    {
        if (m_out.is_open())
            checked([&] { m_out << value; });
        return *this;
    }

    // The system's error number of the first open, write, flush or close that failed since the
    // last open (ENOSPC on a full disk); 0 when none failed.
    int systemError() const { return m_systemError; }
    // Whether a failed write, flush or close is noted as a file not written (the default); a
    // stream whose owner tells its failures itself turns it off.
    void setNotesFailures(bool notes) { m_notesFailures = notes; }

    const std::string& getFileName() const { return m_fileName; }
    const std::string& getDirectory() const { return m_directory; }
    const std::string& getPath() const { return m_path; }

private:
    bool openWith(std::ios::openmode mode);
    // Keeps the error number of a failure of the stream (the first one) and notes the file.
    void noteFailure(int error);
    // Runs the operation on the stream and keeps the error number it failed with; the caller's
    // error number stays as it was when the operation did not fail.
    template <typename Operation>
    void checked(Operation&& operation)
    {
        const int kept = errno;
        errno = 0;
        operation();
        if (m_out.fail())
            noteFailure(errno);
        else
            errno = kept;
    }

    std::ofstream m_out;
    std::string m_fileName;
    std::string m_path;
    std::string m_directory;
    int m_systemError = 0;
    bool m_notesFailures = true;
};
