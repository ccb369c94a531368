#include "StudyTableCheck.h"

#include "DamagedFiles.h"
#include "DbfFileManager.h"
#include "FileOps.h"
#include "HostServices.h"
#include "StatusCodes.h"
#include "Study.h"
#include "TableHandle.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

bool rebuildMissingIndex(DbfFileManager& table)
{
    const fs::path dbf = zebos::existingNoCase(tableFilePath(table.getPath()));
    std::error_code error;
    if (!fs::is_regular_file(dbf, error)) return false;
    const TAG4INFO* tags = table.getTagInfo();
    if (!tags || !tags[0].name) return false;
    const std::string indexName = dbf.stem().string() + ".mdx";
    if (!zebos::findNoCase(dbf.parent_path(), indexName).empty()) return false;

    // A new empty table of the manager's layout, beside the study, gives the index its tag
    // definitions; the table's own records then give it its keys when it is packed.
    const fs::path scratch = dbf.parent_path() / ("IndexRebuild_" + dbf.stem().string());
    fs::remove_all(scratch, error);
    if (!fs::create_directory(scratch, error)) return false;
    const std::string folder = table.getDirectory();
    const std::string name = table.getFileName();
    table.set(scratch.string(), name);
    const bool made = table.create() == 0;
    // The scratch table is closed empty; its index is what is wanted, checked below.
    static_cast<void>(table.close());
    table.set(folder, name);
    const fs::path madeIndex = zebos::findNoCase(scratch, name + ".mdx");
    const fs::path index = dbf.parent_path() / indexName;
    bool done = made && !madeIndex.empty();
    if (done) {
        fs::copy_file(madeIndex, index, error);
        done = !error;
    }
    fs::remove_all(scratch, error);
    if (!done) return false;

    CODE4* context = DbfFileManager::getEngineContext();
    TableHandle data(context ? d4open(context, dbf.c_str()) : nullptr);
    const bool packed = data && d4pack(data.get()) == 0;
    // Closed before the index may be removed: a close writes the index back.
    if (data.close() == 0 && packed) return true;
    // Left as found.
    fs::remove(index, error);
    return false;
}

int checkStudyTables(Study& study)
{
    if (study.getTablesNotOpened().empty()) return 0;
    bool rebuilt = false;
    const std::vector<std::string> notOpened = study.getTablesNotOpened();
    for (const std::string& path : notOpened)
        for (DbfFileManager* table : study.tableManagers())
            if (table->getPath() == path && rebuildMissingIndex(*table)) {
                conversionStatusMessage("The production index of the table " + tableFilePath(path) +
                                        " was missing: it was rebuilt from the table's tags.");
                rebuilt = true;
            }
    int rc = 0;
    if (rebuilt) {
        // Every table again, the rebuilt ones with them.
        clearDamagedFiles();
        rc = study.openCurrentDatabase();
    }
    if (study.getTablesNotOpened().empty()) return rc;
    for (const std::string& path : study.getTablesNotOpened())
        conversionStatusMessage("The table " + tableFilePath(path) +
                                " could not be opened: it, or its memo or index file, is missing or damaged. The "
                                "other programs cannot use the study.");
    return failWith(kStatusFileNotOpened);
}
