#include "FileInpStream.h"

#include "TextUtil.h"

#include <filesystem>

namespace fs = std::filesystem;

const std::string& FileInpStream::setName(std::string_view name)
{
    m_name.assign(name);
    trimTrailingBlanks(m_name);
    return m_name;
}

const std::string& FileInpStream::setDirectory(std::string_view folder)
{
    m_folder.assign(folder);
    trimTrailingBlanks(m_folder);
    return m_folder;
}

const std::string& FileInpStream::buildPath()
{
    // path's join puts one separator between folder and name, none when the folder ends with one.
    m_path = m_folder.empty() ? m_name : (fs::path(m_folder) / m_name).string();
    trimTrailingBlanks(m_path);
    return m_path;
}

void FileInpStream::open()
{
    std::ifstream::open(fs::path(m_path), std::ios::in);
}
