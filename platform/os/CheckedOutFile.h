#pragma once
// An output file that keeps the system's error number of its first write, flush or close that
// failed (a full disk, a file-size limit), and notes the file then as one the process could not
// write (UnwrittenFiles.h). A stream's state says only that a write failed; this says which file
// and why, when it happens.

#include <filesystem>
#include <fstream>
#include <ostream>

namespace zebos {

class CheckedFileBuf : public std::filebuf {
public:
    // Opens the file as std::filebuf::open does, but never through a link at its name, never
    // another user's file nor anything that is not a plain file, and without waiting (OwnFile.h):
    // such a name is left as found, errno is kNotOwnFile and the file is noted as one not written
    // (when failures are noted). Any other failure here is the caller's to tell (nothing is
    // noted). Forgets an earlier failure.
    CheckedFileBuf* openChecked(const std::filesystem::path& path, std::ios::openmode mode);
    // Writes what is pending and closes the file: false when a write, flush or close failed since
    // it was opened. Nothing to do, and true, when no file is open.
    bool closeChecked();

    const std::filesystem::path& path() const { return m_path; }
    // Whether a write, flush or close failed since the file was opened, and the system's error
    // number of the first (EIO when the system gave none).
    bool failed() const { return m_error != 0; }
    int systemError() const { return m_error; }
    // Whether a failure notes the file as one not written (the default); an owner that tells its
    // failures itself turns it off.
    void setNotesFailures(bool notes) { m_notesFailures = notes; }

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

private:
    // Keeps the error number of the first failure and notes the file.
    void fail(int error);

    std::filesystem::path m_path;
    int m_error = 0;
    bool m_notesFailures = true;
};

class CheckedOutFile : public std::ostream {
public:
    CheckedOutFile();
    ~CheckedOutFile() override;
    CheckedOutFile(const CheckedOutFile&) = delete;
    CheckedOutFile& operator=(const CheckedOutFile&) = delete;

    // Opens the file (std::ios::out with std::ios::trunc or std::ios::app) and clears the
    // stream's state; false when it cannot be opened.
    bool open(const std::filesystem::path& path, std::ios::openmode mode = std::ios::out | std::ios::trunc);
    bool is_open() const { return m_buf.is_open(); }
    // As CheckedFileBuf::closeChecked; a failure sets the stream's failbit.
    bool close();

    const std::filesystem::path& path() const { return m_buf.path(); }
    bool failed() const { return m_buf.failed(); }
    int systemError() const { return m_buf.systemError(); }
    void setNotesFailures(bool notes) { m_buf.setNotesFailures(notes); }

private:
    CheckedFileBuf m_buf;
};

}  // namespace zebos
