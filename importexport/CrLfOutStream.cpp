/*
 * Collects written characters in a fixed buffer and turns '\n' into CR LF only when the buffer is
 * passed on to the checked file beneath. A full buffer, a flush and a close all go through
 * flushPending, whose failure flag stays set until the next open. CrLfOutStream turns a refused
 * open or close into its failbit.
 */
#include "CrLfOutStream.h"

CrLfStreamBuf::CrLfStreamBuf() { setp(m_buffer.data(), m_buffer.data() + m_buffer.size()); }

CrLfStreamBuf::~CrLfStreamBuf() { close(); }

bool CrLfStreamBuf::open(const std::string& path, std::ios::openmode mode)
{
    // Must come before the resets below, so that text pending for an earlier file still reaches
    // that file.
    close();
    m_failed = false;
    std::ios::openmode fileMode = std::ios::out | std::ios::binary;
    if (mode & std::ios::app)
        fileMode |= std::ios::app;
    else
        fileMode |= std::ios::trunc;
    setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
    return m_file.openChecked(path, fileMode) != nullptr;
}

bool CrLfStreamBuf::flushPending()
{
    if (!m_file.is_open()) {
        setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
        return false;
    }
    const char* begin = pbase();
    const char* end = pptr();
    // run marks the first character not yet written: "a\nb" goes out as "a", CR LF, then "b" after
    // the loop.
    const char* run = begin;
    for (const char* p = begin; p != end; ++p) {
        if (*p != '\n') continue;
        const std::streamsize n = p - run;
        if (n > 0 && m_file.sputn(run, n) != n) m_failed = true;
        if (m_file.sputn("\r\n", 2) != 2) m_failed = true;
        run = p + 1;
    }
    const std::streamsize rest = end - run;
    if (rest > 0 && m_file.sputn(run, rest) != rest) m_failed = true;
    setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
    return !m_failed;
}

CrLfStreamBuf::int_type CrLfStreamBuf::overflow(int_type c)
{
    if (!flushPending()) return traits_type::eof();
    // The flush has emptied the buffer, so there is room for c; an eof argument asks for the flush
    // alone.
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

int CrLfStreamBuf::sync()
{
    if (!flushPending()) return -1;
    return m_file.pubsync() == 0 ? 0 : -1;
}

bool CrLfStreamBuf::close()
{
    if (!m_file.is_open()) return true;
    const bool written = flushPending();
    const bool closed = m_file.closeChecked();
    return written && closed && !m_failed;
}

bool CrLfOutStream::open(const std::string& path, std::ios::openmode mode)
{
    clear();
    const bool opened = m_buf.open(path, mode);
    if (!opened) setstate(std::ios::failbit);
    return opened;
}

void CrLfOutStream::close()
{
    if (!m_buf.close()) setstate(std::ios::failbit);
}
