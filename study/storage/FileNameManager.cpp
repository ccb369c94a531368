/*
 * Joins and splits a folder and a file name around one stored full path. buildPath and splitPath
 * keep the three texts in step, while the single setters change only their own, so buildPath has
 * to follow setDirectory or setFileName before the path is read. getStudyName works from the full
 * path alone.
 */
#include "FileNameManager.h"

#include <cctype>

namespace {

// Folder separators: stored studies may carry either form.
bool isSeparator(char c) { return c == '/' || c == '\\'; }

std::string withoutTrailingBlanks(const std::string& text)
{
    std::string out = text;
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

} // namespace

void FileNameManager::setFileName(const std::string& name) { m_fileName = withoutTrailingBlanks(name); }

void FileNameManager::setDirectory(const std::string& directory) { m_directory = withoutTrailingBlanks(directory); }

void FileNameManager::setPath(const std::string& path) { m_path = path; }

const std::string& FileNameManager::buildPath()
{
    // splitPath stores the name uncut, so trailing blanks can still be present here.
    std::string name = withoutTrailingBlanks(m_fileName);
    if (m_directory.empty()) {
        m_path = name;
        return m_path;
    }
    m_path = m_directory;
    if (!isSeparator(m_path.back()))
        m_path += '/';
    m_path += name;
    return m_path;
}

const std::string& FileNameManager::set(const std::string& directory, const std::string& fileName)
{
    setDirectory(directory);
    setFileName(fileName);
    return buildPath();
}

void FileNameManager::splitPath(const std::string& path)
{
    m_path = path;
    // Either separator counts, whichever comes last: "a\b/c.dbf" gives directory "a\b" and file
    // name "c.dbf".
    std::size_t cut = path.find_last_of("/\\");
    if (cut == std::string::npos) {
        m_directory.clear();
        m_fileName = path;
    } else {
        m_directory = path.substr(0, cut);
        m_fileName = path.substr(cut + 1);
    }
}

const std::string& FileNameManager::getStudyName()
{
    std::size_t cut = m_path.find_last_of("/\\");
    std::string last = (cut == std::string::npos) ? m_path : m_path.substr(cut + 1);
    // The size check keeps the start of the tail from wrapping below zero; "Trial.STY" gives
    // "Trial", and ".sty" alone gives an empty name.
    if (last.size() >= 4) {
        std::string tail = last.substr(last.size() - 4);
        for (char& c : tail)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (tail == ".STY")
            last.erase(last.size() - 4);
    }
    m_studyName = last;
    return m_studyName;
}

void FileNameManager::clear()
{
    m_fileName.clear();
    m_path.clear();
    m_directory.clear();
    m_extraText.clear();
    m_studyName.clear();
}
