#pragma once
// A text input file that keeps its name, its folder and the path built from them, so that a
// caller sets name and folder, builds the path and opens the file in three short steps. It is
// read with the stream's own line reader and closed with the stream's close; a failed open or
// read shows in the stream state and nothing else is reported.

#include <fstream>
#include <string>
#include <string_view>

class FileInpStream : public std::ifstream {
public:
    // The stream unopened; name, path and folder empty.
    FileInpStream() = default;
    // Closes the file when it is open.
    ~FileInpStream() override = default;

    FileInpStream(const FileInpStream&) = delete;
    FileInpStream& operator=(const FileInpStream&) = delete;

    // Stores the name without its trailing blanks and returns it.
    const std::string& setName(std::string_view name);
    // Stores the folder without its trailing blanks and returns it.
    const std::string& setDirectory(std::string_view folder);
    // The folder and the name joined by one '/', or the name alone (relative to the working
    // folder) when the folder is empty; trailing blanks cut. Returns the path.
    const std::string& buildPath();
    // Opens the built path for reading as text.
    void open();

    const std::string& getName() const { return m_name; }
    const std::string& getDirectory() const { return m_folder; }
    const std::string& getPath() const { return m_path; }

private:
    std::string m_name;
    std::string m_path;
    std::string m_folder;
};
