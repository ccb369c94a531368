#pragma once
// An output file stream that writes every line end as CR LF, as a text-mode stream does on the
// system that first read these files. Everything written through it, by this library or by the
// study model's section writers that take a std::ostream, gets the same line ends. A write or
// close the system refuses notes the file as one not written (UnwrittenFiles.h), with its reason.

#include "CheckedOutFile.h"

#include <array>
#include <fstream>
#include <ostream>
#include <streambuf>
#include <string>

class CrLfStreamBuf : public std::streambuf {
public:
    CrLfStreamBuf();
    ~CrLfStreamBuf() override;
    CrLfStreamBuf(const CrLfStreamBuf&) = delete;
    CrLfStreamBuf& operator=(const CrLfStreamBuf&) = delete;

    // Opens the file (std::ios::out, with std::ios::app to append; always binary underneath).
    bool open(const std::string& path, std::ios::openmode mode);
    bool isOpen() const { return m_file.is_open(); }
    // Writes what is pending and closes the file; false when a write or the close failed.
    bool close();
    // The system's error number of the first write or close that failed since the file was
    // opened; 0 when none did.
    int systemError() const { return m_file.systemError(); }

protected:
    int_type overflow(int_type c) override;
    [[nodiscard]] int sync() override;

private:
    bool flushPending();

    zebos::CheckedFileBuf m_file;
    std::array<char, 8192> m_buffer{};
    bool m_failed = false;
};

class CrLfOutStream : public std::ostream {
public:
    CrLfOutStream() : std::ostream(nullptr) { rdbuf(&m_buf); }
    CrLfOutStream(const CrLfOutStream&) = delete;
    CrLfOutStream& operator=(const CrLfOutStream&) = delete;

    // Opens the file new (std::ios::out) or for appending (std::ios::app); clears the state.
    bool open(const std::string& path, std::ios::openmode mode = std::ios::out);
    bool is_open() const { return m_buf.isOpen(); }
    void close();
    // As CrLfStreamBuf::systemError.
    int systemError() const { return m_buf.systemError(); }

private:
    CrLfStreamBuf m_buf;
};
