/*
 * Writes text to one file whose path is joined from a directory and a name. Opening closes the
 * earlier file first and builds the path if there is none yet; the writes then pass through only
 * while the file is open.
 */
#include "FileOutStream.h"

#include <cerrno>

namespace {

void cutTrailingBlanks(std::string& text)
{
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
}

} // namespace

void FileOutStream::setFileName(std::string_view name) { m_fileName.assign(name); }

void FileOutStream::setDirectory(std::string_view directory) { m_directory.assign(directory); }

const std::string& FileOutStream::buildPath()
{
    std::string name = m_fileName;
    cutTrailingBlanks(name);
    std::string directory = m_directory;
    cutTrailingBlanks(directory);
    // The root directory "/" keeps its one slash, while "/data//" becomes "/data".
    while (directory.size() > 1 && directory.back() == '/')
        directory.pop_back();
    if (directory.empty())
        m_path = name;
    else if (directory.back() == '/')
        m_path = directory + name;
    else
        m_path = directory + '/' + name;
    return m_path;
}

bool FileOutStream::openWith(std::ios::openmode mode)
{
    close();
    // A path once built is reused, so after a new name or directory buildPath has to be called
    // before opening.
    if (m_path.empty())
        buildPath();
    if (m_path.empty())
        return false;
    m_openError = 0;
    // A stream that cannot be opened stays closed and tells nothing: its owner sees it closed.
    const int kept = errno;
    // Cleared so that a number found after a failed open comes from that open; EIO stands in when
    // none was set. The caller's errno is put back below.
    errno = 0;
    if (!m_out.open(m_path, mode)) {
        m_openError = errno != 0 ? errno : EIO;
        m_out.clear();
    }
    errno = kept;
    return m_out.is_open();
}

bool FileOutStream::open() { return openWith(std::ios::out | std::ios::trunc); }

bool FileOutStream::openAppend() { return openWith(std::ios::out | std::ios::app); }

void FileOutStream::flush()
{
    if (m_out.is_open())
        m_out.flush();
}

void FileOutStream::close()
{
    if (m_out.is_open())
        static_cast<void>(m_out.close());
    m_out.clear();
}

void FileOutStream::write(std::string_view text)
{
    if (m_out.is_open())
        m_out << text;
}

void FileOutStream::writeLine(std::string_view text)
{
    if (m_out.is_open())
        m_out << text << '\n';
}
