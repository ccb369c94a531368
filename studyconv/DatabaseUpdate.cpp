#include "DatabaseUpdate.h"

#include "HostServices.h"
#include "StatusCodes.h"
#include "Study.h"
#include "StudyParameters.h"
#include "UpdateStudyTo_1_7_00.h"
#include "UpdateStudyTo_1_7_01.h"

#include <string>

bool canUpdateDatabase(int versionCode)
{
    return versionCode == kVersionCode1602 || versionCode == kVersionCode1700;
}

int updateOlderDatabase(Study& study, int versionCode)
{
    if (versionCode == kVersionCode1602) {
        int rc = 0;
        {
            UpdateStudyTo_1_7_00 conversion(study);
            rc = conversion.updateDb();
        }
        // After a failure the restored old study is closed at once; after a success the caller
        // closes the converted study once it has told the conversion complete.
        if (rc != 0) {
            // The conversion's own failure is the answer; the restored study's close wrote nothing.
            static_cast<void>(study.close());
            return failWith(rc);
        }
        return 0;
    }
    if (versionCode == kVersionCode1700) {
        study.logs().openTrace(study.getDirectory());
        int rc = 0;
        {
            UpdateStudyTo_1_7_01 update(study);
            rc = update.run();
        }
        if (rc != 0) return failWith(kStatusUnknownDatabaseVersion);
        UpdateStudyTo_1_7_01A check(study);
        return check.run();
    }
    const std::string id = study.mp_studyParameters->getVersionInfo().getVersionId();
    study.trace("No converter for the database version " + id + " (code " + std::to_string(versionCode) +
                "); the study was not converted.");
    showNotice("ZEB Error, This study has a database of version " + id +
               ".\n           This program cannot convert it; nothing was changed.\n");
    return failWith(kStatusUnknownDatabaseVersion);
}

int checkCurrentDatabase(Study& study)
{
    UpdateStudyTo_1_7_01A check(study);
    return check.run();
}
