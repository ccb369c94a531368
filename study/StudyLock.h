#pragma once
// The lock a program holds on its study for the length of its run: an advisory lock on the
// study's ".sty" file, exclusive for a program that writes the study, shared for one that only
// reads it. A second program that would write, or one that would read while another writes, is
// refused at once; the lock goes with the program however it ends.

#include "FileLock.h"

#include <string>

class StudyLock {
public:
    enum class Use { Read, Write };

    // The line a refused program prints.
    static constexpr const char* kInUseMessage = "the study is in use by another program";

    // 0 when held; 11 when another program holds the study; 47 when the ".sty" file is not
    // there; 13 when it cannot be locked. The code is also kept as the last status code.
    [[nodiscard]] int acquire(const std::string& styPath, Use use);
    void release() { m_lock.unlock(); }
    bool isHeld() const { return m_lock.isLocked(); }

private:
    zebos::FileLock m_lock;
};
