#pragma once
// The messages of opening a study of another database version, shared by every build of the
// opening (the programs that start the outside converter and the study-creation program that
// converts in process).

#include <filesystem>
#include <string>
#include <system_error>

// A database older than any this system can bring forward.
inline constexpr const char* kOlderDatabaseRefusal =
    "ZEB Warning, This study has a database for an older\n"
    "             version of KOV-ZEB and must be converted for\n"
    "             use with this version of the program.\n"
    "             This version of ZEB cannot update the old\n"
    "             study. Use version 1.2.5 first to convert the\n"
    "             study to version 1.2.5 before proceeding\n"
    "             with this version of the program.\n";

// The question before an older database is brought to the current version.
inline constexpr const char* kOlderDatabaseQuestion =
    "ZEB Warning, This study has a database for an older\n"
    "             version of KOV-ZEB and must be converted for\n"
    "             use with this version of the program.\n"
    "             You should make a backup of your database\n"
    "             before proceeding.\n\n"
    "Do you want to update your database to the new version now?";

// The notice of a study file whose version cannot be read, naming the file.
inline std::string corruptStudyFileNotice(const std::string& styPath)
{
    return std::string("ZEB Error, It appears that the *.sty file has been corrupted.\n") +
           "           Check file for errors and replace with your backup\n" +
           "           *.sty file if necessary.\n" + "           " + styPath + "\n";
}

// A ".sty" path that names a folder: no study file, not a database to convert. Empty for any
// other path.
inline std::string styFolderRefusal(const std::string& styPath)
{
    std::error_code error;
    if (!std::filesystem::is_directory(styPath, error)) return {};
    return "The study file " + styPath + " is a folder, not a study file.";
}

// The question before a study is created at a place that holds none.
inline std::string noStudyQuestion(const std::string& studyFolder)
{
    return "ZEB Warning, No study exists at this location.\n             " + studyFolder +
           "\n\nDo you want to create a new study at that location?";
}
