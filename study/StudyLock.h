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
    // The write lock of a study about to be made, taken before any file of it is made: a ".sty"
    // file that is there is locked as acquire does; one that is not is made, empty and locked in
    // one step, so that another program finds a study being made only with its lock held
    // (madeStudyFile then answers true). 0 when held; 11 when another program holds the study;
    // 13 when the file can be neither made nor locked (its path and the system's reason noted).
    [[nodiscard]] int acquireForCreation(const std::string& styPath);
    void release() { m_lock.unlock(); }
    bool isHeld() const { return m_lock.isLocked(); }
    // Whether the last acquireForCreation made the ".sty" file.
    bool madeStudyFile() const { return m_madeStudyFile; }

private:
    zebos::FileLock m_lock;
    bool m_madeStudyFile = false;
};
