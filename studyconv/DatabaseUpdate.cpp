#include "DatabaseUpdate.h"

#include "HostServices.h"
#include "StatusCodes.h"
#include "Study.h"
#include "StudyParameters.h"

#include <string>

bool canUpdateDatabase(int /*versionCode*/) { return false; }

int updateOlderDatabase(Study& study, int versionCode)
{
    const std::string id = study.mp_studyParameters->getVersionInfo().getVersionId();
    study.trace("No converter for the database version " + id + " (code " + std::to_string(versionCode) +
                "); the study was not converted.");
    showNotice("ZEB Error, This study has a database of version " + id +
               ".\n           This program cannot convert it; nothing was changed.\n");
    return failWith(kStatusUnknownDatabaseVersion);
}

int checkCurrentDatabase(Study& /*study*/)
{
    // The current layout needs no completion yet.
    return 0;
}
