#pragma once
// Creating a study in this process: the ".sty" file beside the study folder, the folder with
// every table of the study database, the ".styBackup" copy, the next-id counters, the default
// profile probabilities, the base structure module and the "Without" plan.
//
// This is what the study creation program does (the other programs start it instead, through
// Study::create). A place that already holds a study is opened instead (after asking).
//
// Test programs and tools that need a fresh study without starting the program call
// createStudyAt with a Study of their own:
//     Study study;
//     setStudy(&study);
//     int rc = createStudyAt(study, "/data/Rio", "/data/Rio.sty");
// On success every table is open through the study's managers; close the study when done.
// The working folder is left at the parent of the study folder.

#include <string>

class Study;

// What a creation adds: kNewStudy adds the base module and the "Without" plan; kConversionTarget
// makes only the empty tables into which an older database is converted.
enum class CreationKind : int { kNewStudy = 0, kConversionTarget = 1 };

// Sets the place (study folder and ".sty" path) with the new-study parameter values, then
// creates the study there (createStudy with kNewStudy). Returns its code. styFileJustMade: the
// ".sty" file there was made (empty) by the study lock taken for this creation, so a creation
// that fails removes it as one of the files it made.
int createStudyAt(Study& study, const std::string& studyFolder, const std::string& styPath,
                  bool styFileJustMade = false);

// Creates the study at the place set, or opens the one that is there (openStudyInProcess)
// when the user agrees: 0; 12 when the user declines to open an existing study; 13 when the
// ".sty" file, the ".styBackup" file or the study table cannot be written or the study folder
// cannot be made the working folder; 35 when the study folder does not exist afterwards; the
// code of the first table that cannot be created; 50 when no "Without" plan is there
// afterwards (always so for kConversionTarget); or the code of the opening. Every code is also
// kept as the last status code. A new study that cannot be completed leaves the place as it
// found it (styFileJustMade as for createStudyAt).
int createStudy(Study& study, CreationKind kind, bool styFileJustMade = false);

// The ".sty" path of a study folder: the folder's path followed by ".sty" (the study file lies
// beside its folder).
std::string styPathOf(const std::string& studyFolder);
