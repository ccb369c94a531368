#pragma once
// A text output file that carries one study log. A stream that could not be opened stays
// closed; writing to a closed stream does nothing.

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
            m_out << value;
        return *this;
    }

    const std::string& getFileName() const { return m_fileName; }
    const std::string& getDirectory() const { return m_directory; }
    const std::string& getPath() const { return m_path; }

private:
    bool openWith(std::ios::openmode mode);

    std::ofstream m_out;
    std::string m_fileName;
    std::string m_path;
    std::string m_directory;
};
