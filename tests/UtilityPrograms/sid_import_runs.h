#pragma once
// The structure inventory import (Economics > Import Structure Inventory) run in this process as the
// window program runs it, on a study of the computed studies' folder, and the records of a table of
// a study read from its file.

#include "SidImport.h"
#include "Study.h"

#include "computed_studies.h"
#include "dbf_records.h"
#include "test_folders.h"

#include <filesystem>
#include <string>
#include <vector>

namespace console_test {

class SidImportRuns : public ComputedStudies {
public:
    // The file imported into the study of the folder into its stream, in the base module: the
    // import's answer; its output file kept in importOutput.
    int importInventory(const std::string& folder, const std::string& text, const std::string& stream = "Bear Creek")
    {
        testsupport::writeFile(m_dir / "inventory.sid", text);
        int rc = -1;
        withOpenStudy(folder, [&](Study&) {
            SidImport import;
            rc = import.import((m_dir / "inventory.sid").string(), stream, "");
            importOutput = testsupport::readAll(import.getOutputFile());
        });
        return rc;
    }

    // The records of a table of the study of the folder, read from its table file.
    std::vector<testsupport::DbfRecord> records(const std::filesystem::path& folder, const std::string& table)
    {
        return testsupport::tableRecords(folder / (table + ".dbf"));
    }

    std::string importOutput;
};

}  // namespace console_test
