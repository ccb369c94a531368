#include "StudyOpening.h"

#include "DatabaseUpdate.h"
#include "DbfFileManager.h"
#include "HostServices.h"
#include "StatusCodes.h"
#include "Study.h"
#include "StudyCreation.h"
#include "StudyOpenMessages.h"
#include "StudyParameters.h"

#include <string>

namespace {

// An older database: converted after the user agrees, else refused.
int bringToCurrentVersion(Study& study, int versionCode)
{
    if (!canUpdateDatabase(versionCode)) {
        showNoticeOverMain(kOlderDatabaseRefusal);
        return failWith(kStatusUnknownDatabaseVersion);
    }
    if (showCaution(kOlderDatabaseQuestion) == 0) {
        study.closeLogFiles();
        return failWith(kStatusUnknownDatabaseVersion);
    }
    conversionStatusMessage("ZEB Study Conversion start...\n");
    conversionStatusPercent(0.0f);
    const int rc = updateOlderDatabase(study, versionCode);
    if (rc != 0) {
        // The notices are dropped in this program: the failure is told with the status lines.
        conversionStatusMessage("\nZEB Study Conversion failed: the database is left at its older version.");
        return failWith(kStatusUnknownDatabaseVersion);
    }
    conversionStatusMessage("\nZEB Study Conversion complete...");
    conversionStatusPercent(100.0f);
    // Every table of the converted study is closed; the opening that follows allocates the
    // managers anew and opens the converted tables.
    if (versionCode == kVersionCode1602) {
        if (const int closed = study.close()) return closed;
        // The engine starts again as at program start: nothing of the conversion's tables or
        // failures stays in it. Its tables were closed with the study; a context that cannot be
        // set up again makes the opening that follows fail with its own code.
        if (CODE4* context = DbfFileManager::getEngineContext()) {
            static_cast<void>(code4initUndo(context));
            static_cast<void>(code4initLow(context, nullptr, 6200));
        }
    }
    return 0;
}

} // namespace

int openStudyAt(Study& study, const std::string& studyFolder, const std::string& styPath)
{
    StudyParameters& parameters = *study.mp_studyParameters;
    parameters.setWriteThrough(0);
    parameters.setFileName(StudyParameters::kTableName);
    parameters.setStudyFile(studyFolder, styPath);
    parameters.buildPath();
    return openStudyInProcess(study);
}

int openStudyInProcess(Study& study)
{
    CODE4* context = DbfFileManager::getEngineContext();
    if (context) context->errDefaultUnique = 20;
    StudyParameters& parameters = *study.mp_studyParameters;

    if (!parameters.checkStudyFiles()) {
        if (showCaution(noStudyQuestion(study.getDirectory())) == 0) return failWith(kStatusFileNotCreated);
        return createStudy(study, CreationKind::kNewStudy);
    }

    if (context) {
        context->errOpen = 1;
        context->safety = 1;
        context->autoOpen = 0;
    }

    VersionInfo& version = parameters.getVersionInfo();
    if (version.isCorruptMark()) {
        const std::string& styPath = parameters.getStyFile().getPath();
        // The notices are dropped in this program: a folder in place of the study file is told.
        if (const std::string folder = styFolderRefusal(styPath); !folder.empty()) conversionStatusMessage(folder);
        showNoticeOverMain(corruptStudyFileNotice(styPath));
        return failWith(kStatusUnknownDatabaseVersion);
    }

    if (version.isOlderThanCurrent()) {
        const int code = version.getVersionNumber();
        if (code < kVersionCode1602) {
            showNoticeOverMain(kOlderDatabaseRefusal);
            return failWith(kStatusUnknownDatabaseVersion);
        }
        if (const int rc = bringToCurrentVersion(study, code)) return rc;
    } else {
        conversionStatusMessage("ZEB Study, Check database...\n");
        conversionStatusPercent(0.0f);
        study.logs().openTrace(study.getDirectory());
        conversionStatusMessage("Begin check for needed update.\n");
        const int rc = checkCurrentDatabase(study);
        conversionStatusMessage("\nZEB Study check complete...");
        conversionStatusPercent(100.0f);
        if (rc != 0) return failWith(rc);
    }
    return study.openCurrentDatabase();
}
