#pragma once
// The window program's open study: the Study in the slot that getStudy reads, and the write lock
// on its study file, held while the study is open so that no console program works on it
// meanwhile (nor the window program on a study a console program works on). The program makes its
// studies here, and every way a study goes (quitting, a new or another study in its place,
// deleting it) closes it here: a close that fails is told, and the lock goes back to other
// programs.

#include "StudyLock.h"

#include <functional>
#include <string>
#include <vector>

class Study;

class OpenStudy {
public:
    // Takes the write lock on the study file (a lock held before is given back first): 0; 11 when
    // another program holds the study; 47 when the file is not there; 13 when it cannot be locked.
    [[nodiscard]] int lock(const std::string& studyFile);
    bool isLocked() const { return m_lock.isHeld(); }

    // A new Study in the slot. A study still open is closed first (close); with none open the
    // lock stays as it is, so a study can be locked before its Study is made.
    Study& make();

    // Closes the open study (its parameters stored, every table written back), deletes it and
    // empties the slot; the lock goes back. A blank new record a record editor left in its list
    // (its own delete refused as it closed) is taken out first. A close that fails, or a blank
    // record it cannot take out, is told in one notice naming each file it could not write with
    // the system's reason: what it could not write is not in its tables, or, where only index
    // files were behind, nothing stored was lost (a blank record stays until the next open takes
    // it out). Answers the close's code; 0 when no study was open.
    int close();
    // The same, with the lock held until the step has run after the close (the study's files
    // deleted, so that no other program starts on them meanwhile).
    int close(const std::function<void()>& whileLocked);

    // Takes out of the open study's lists the blank new records the record editors add while they
    // wait for a new entry (none is there while no editor is open, unless an editor could not
    // take its own out): the note of each one the disk refused, with the system's reason.
    std::vector<std::string> takeOutBlankRecords();

private:
    StudyLock m_lock;
};

// The window program's one.
OpenStudy& programStudy();
