#pragma once
// A text output file that carries one study log. A stream that could not be opened stays
// closed; writing to a closed stream does nothing. A write, flush or close that fails (a full
// disk, a file-size limit) notes the file, once for each time it is opened, as one the program
// could not write (UnwrittenFiles.h), unless the stream's owner tells that itself.

#include "CheckedOutFile.h"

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
            m_out << value;
        return *this;
    }

    // The system's error number of the first open, write, flush or close that failed since the
    // last open (ENOSPC on a full disk); 0 when none failed.
    int systemError() const { return m_openError != 0 ? m_openError : m_out.systemError(); }
    // Whether a failed write, flush or close is noted as a file not written (the default); a
    // stream whose owner tells its failures itself turns it off.
    void setNotesFailures(bool notes) { m_out.setNotesFailures(notes); }

    const std::string& getFileName() const { return m_fileName; }
    const std::string& getDirectory() const { return m_directory; }
    const std::string& getPath() const { return m_path; }

private:
    bool openWith(std::ios::openmode mode);

    // Keeps the error number of its first failed write, flush or close, and notes the file.
    zebos::CheckedOutFile m_out;
    std::string m_fileName;
    std::string m_path;
    std::string m_directory;
    int m_openError = 0;  // the system's error number of the last open that failed
};
