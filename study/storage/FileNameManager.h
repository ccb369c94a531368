#pragma once
// Where a study table lives: its base name, folder, full path and the study name.

#include <string>

class FileNameManager {
public:
    FileNameManager() = default;

    // Copy the text and cut its trailing blanks.
    void setFileName(const std::string& name);
    void setDirectory(const std::string& directory);
    // Copies the full path as given.
    void setPath(const std::string& path);

    // The directory joined with the file name (never a doubled separator); with an empty
    // directory the file name alone. The result is kept as the full path.
    const std::string& buildPath();
    // Sets directory and file name and builds the full path.
    const std::string& set(const std::string& directory, const std::string& fileName);
    // Keeps the path; the directory is everything before its last separator, the file name
    // everything after it (no separator: empty directory, the whole path as file name).
    void splitPath(const std::string& path);
    // The last component of the full path without a final ".sty" (any case).
    const std::string& getStudyName();

    const std::string& getFileName() const { return m_fileName; }
    const std::string& getDirectory() const { return m_directory; }
    const std::string& getPath() const { return m_path; }
    const std::string& getExtraText() const { return m_extraText; }
    void setExtraText(const std::string& text) { m_extraText = text; }
    void clear();

private:
    std::string m_fileName;
    std::string m_path;
    std::string m_directory;
    std::string m_extraText;
    std::string m_studyName;
};
