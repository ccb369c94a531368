#pragma once
// Opening a study in the study creation program: the database version named by the ".sty"
// file is brought to the current one in this process (the other programs start "dbupgrade"
// instead, through Study::open), then every table is opened.

#include <string>

class Study;

// Sets the place (the study folder and the ".sty" path; the study table "study" in the folder)
// and opens the study there with openStudyInProcess.
int openStudyAt(Study& study, const std::string& studyFolder, const std::string& styPath);

// Opens the study at the place set (Study::createAt or StudyParameters::setStudyFile): 0; 12
// when no study is there and the user declines to create one; 63 for a corrupted ".sty" file
// or a database that is refused or not brought to the current version; 50 without a "Without"
// plan; or the code of the creation when the place held no study and the user agreed to make
// one.
int openStudyInProcess(Study& study);
