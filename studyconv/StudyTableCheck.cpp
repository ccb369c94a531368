#include "StudyTableCheck.h"

#include "DamagedFiles.h"
#include "DbfFileManager.h"
#include "FileOps.h"
#include "HostServices.h"
#include "MemoGridText.h"
#include "StatusCodes.h"
#include "Study.h"
#include "TableHandle.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

bool rebuildIndex(DbfFileManager& table)
{
    const fs::path dbf = zebos::existingNoCase(tableFilePath(table.getPath()));
    std::error_code error;
    if (!fs::is_regular_file(dbf, error)) return false;
    const TAG4INFO* tags = table.getTagInfo();
    if (!tags || !tags[0].name) return false;
    // An open table is closed first: the new index is made for the table as it stands on disk.
    if (table.isOpen() && table.close() != 0) return false;
    const std::string indexName = dbf.stem().string() + ".mdx";
    const fs::path oldIndex = zebos::findNoCase(dbf.parent_path(), indexName);

    // A new empty table of the manager's layout, beside the study, gives the index its tag
    // definitions; the table's own records then give it its keys when it is packed. The old
    // index waits there too, to be put back when the new one does not serve.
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
    const fs::path keptIndex = scratch / "kept.mdx";
    const fs::path index = dbf.parent_path() / indexName;
    bool done = made && !madeIndex.empty();
    bool moved = false;
    if (done && !oldIndex.empty()) {
        fs::rename(oldIndex, keptIndex, error);
        done = moved = !error;
    }
    if (done) {
        fs::copy_file(madeIndex, index, error);
        done = !error;
    }
    if (done) {
        CODE4* context = DbfFileManager::getEngineContext();
        TableHandle data(context ? d4open(context, dbf.c_str()) : nullptr);
        const bool packed = data && d4index(data.get(), nullptr) != nullptr && d4pack(data.get()) == 0;
        // Closed before the index may be put back: a close writes the index.
        done = data.close() == 0 && packed;
    }
    if (!done) {
        // Left as found.
        fs::remove(index, error);
        if (moved) fs::rename(keptIndex, oldIndex, error);
    }
    fs::remove_all(scratch, error);
    return done;
}

namespace {

bool contains(const std::vector<std::string>& paths, const std::string& path)
{
    return std::find(paths.begin(), paths.end(), path) != paths.end();
}

// Why the production index of a table is made anew, or empty when it need not be.
std::string indexFault(DbfFileManager& table, const std::vector<std::string>& notOpened)
{
    if (contains(notOpened, table.getPath())) {
        if (!table.indexDamaged()) return {};
        const fs::path dbf = zebos::existingNoCase(tableFilePath(table.getPath()));
        return zebos::findNoCase(dbf.parent_path(), dbf.stem().string() + ".mdx").empty() ? "was missing" : "was damaged";
    }
    // Only this check compares the stored keys with the records: the programs build their keys
    // from the records and never read them, other dBASE programs do.
    if (table.isOpen() && d4check(table.getTable()) != 0) return "did not agree with the table's records";
    return {};
}

std::string fieldName(DATA4* table, short field)
{
    FIELD4* handle = field > 0 ? d4fieldJ(table, field) : nullptr;
    return handle ? f4name(handle) : "";
}

// 0 when every memo pointer of every open table leads to a memo inside its memo file and no memo
// runs over another's; else 13, each damaged memo file noted with the first record that points
// outside it, or the first two whose memos overlap.
int checkMemoPointers(Study& study)
{
    int rc = 0;
    for (DbfFileManager* table : study.tableManagers()) {
        if (!table->isOpen()) continue;
        DATA4* data = table->getTable();
        long record = 0, other = 0;
        short field = 0, otherField = 0;
        if (d4memoCheck(data, &record, &field) != 0) {
            noteMemoNotReadable(table->getPath(), fieldName(data, field), record);
            rc = failWith(kStatusFileError);
        } else if (d4memoOverlap(data, &record, &field, &other, &otherField) != 0) {
            noteMemoOverlap(table->getPath(), fieldName(data, field), record, fieldName(data, otherField), other);
            rc = failWith(kStatusFileError);
        }
    }
    return rc;
}

// 0 when the memo grid of every counted grid field of every record holds the rows its count
// field counts (with a total row where the grid has one); else 13, each damaged table noted with
// its first such record. The programs read the rows of the grid and never the count: a grid
// damaged to fewer rows, an empty one too, reads as a smaller table without a word, and a count
// of categories above the rows takes the total row for a category.
int checkGridRowCounts(Study& study)
{
    struct Fields {
        FIELD4* count;
        FIELD4* memo;
        const CountedGrid* rule;
    };
    int rc = 0;
    MemoGridText grid;
    for (DbfFileManager* table : study.tableManagers()) {
        if (!table->isOpen() || table->countedGrids().empty()) continue;
        DATA4* data = table->getTable();
        std::vector<Fields> fields;
        for (const CountedGrid& counted : table->countedGrids()) {
            FIELD4* count = table->getFieldHandleByDescription(counted.countDescription);
            FIELD4* memo = table->getFieldHandleByDescription(counted.gridDescription);
            if (count && memo) fields.push_back({count, memo, &counted});
        }
        const long current = d4recNo(data);
        const long records = d4recCountDo(data);
        bool damaged = false;
        for (long r = 1; r <= records && !damaged; ++r) {
            if (d4go(data, r) != 0) break;
            if (d4deleted(data)) continue;
            for (const auto& [count, memo, rule] : fields) {
                const char* text = f4memoPtr(memo);
                if (!text) continue;  // a memo outside its file is told by the memo check
                int rows = 0, columns = 0;
                static_cast<void>(grid.parse(std::string_view(text, f4memoLen(memo)), rows, columns));
                const long counted = std::max(f4long(count), 0L);
                if (rule->agrees(counted, rows)) continue;
                noteGridRowsDisagree(table->getPath(), r, f4name(count), counted, f4name(memo), rows,
                                     rule->totalRows, rule->mayBeEmpty);
                rc = failWith(kStatusFileError);
                damaged = true;
                break;
            }
        }
        if (current >= 1 && current <= records) static_cast<void>(d4go(data, current));
    }
    return rc;
}

// Memo files whose header gives a next-free block below their end (a chain of freed blocks that
// another dBASE program keeps, or a damaged header) are set to their end: this engine writes every
// new memo there whatever the header says, and other programs then do too.
int resetMemoNextBlocks(Study& study)
{
    for (DbfFileManager* table : study.tableManagers()) {
        if (!table->isOpen()) continue;
        unsigned long next = 0;
        unsigned long end = 0;
        d4memoBlocks(table->getTable(), &next, &end);
        if (next >= end) continue;
        const std::string memoFile = fs::path(tableFilePath(table->getPath())).replace_extension(".dbt").string();
        if (d4memoResetNext(table->getTable()) != 0) {
            conversionStatusMessage("The next free block of the memo file " + memoFile + " could not be set.");
            return failWith(kStatusFileError);
        }
        conversionStatusMessage("The memo file " + memoFile + " gave " + std::to_string(next) +
                                " as its next free block, below its end: it now gives " + std::to_string(end) + ".");
    }
    return 0;
}

} // namespace

int checkStudyTables(Study& study)
{
    bool rebuilt = false;
    bool unrepaired = false;
    const std::vector<std::string> notOpened = study.getTablesNotOpened();
    for (DbfFileManager* table : study.tableManagers()) {
        const std::string fault = indexFault(*table, notOpened);
        if (fault.empty()) continue;
        const std::string file = tableFilePath(table->getPath());
        if (rebuildIndex(*table)) {
            conversionStatusMessage("The production index of the table " + file + " " + fault +
                                    ": it was rebuilt from the table's tags.");
            rebuilt = true;
        } else if (!contains(notOpened, table->getPath())) {
            // A table that did not open is told below with the others.
            conversionStatusMessage("The production index of the table " + file + " " + fault +
                                    " and could not be rebuilt. The other programs cannot use the study.");
            unrepaired = true;
        }
    }
    int rc = 0;
    if (rebuilt || unrepaired) {
        // Every table again, the rebuilt ones with them.
        clearDamagedFiles();
        rc = study.openCurrentDatabase();
    }
    if (unrepaired) return failWith(kStatusFileNotOpened);
    if (!study.getTablesNotOpened().empty()) {
        for (const std::string& path : study.getTablesNotOpened())
            conversionStatusMessage("The table " + tableFilePath(path) +
                                    " could not be opened: it, or its memo or index file, is missing or damaged. "
                                    "The other programs cannot use the study.");
        return failWith(kStatusFileNotOpened);
    }
    // Nothing is set right in a study whose memos are not all there.
    if (const int memoRc = checkMemoPointers(study)) return memoRc;
    if (const int gridRc = checkGridRowCounts(study)) return gridRc;
    if (const int nextRc = resetMemoNextBlocks(study)) return nextRc;
    return rc;
}
