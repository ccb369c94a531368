#pragma once
// Reading of the expected-annual-damage results of a version 1.602 study ("Eaddata.dbf" of the
// old layout: counts in plain fields, tables as raw single-precision arrays in memo fields).
// Every live record becomes an EADResult under a new id; a record whose counts exceed the fixed
// tables (more than 20 categories, more than 5 distribution points) or whose arrays hold fewer
// values than its counts ask for is left out with a trace line.

#include "EADResult.h"

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class FileOutStream;

struct OldEadConversion {
    std::vector<std::unique_ptr<EADResult>> results;  // in record order, new ids set
    std::vector<std::pair<int, int>> idPairs;         // (old id, new id) of every result read
    std::vector<std::string> traceLines;              // one line per record left out
};

// Reads every record not marked deleted of the old result table. categoryIds holds the new
// study's category ids in the order of their names; a result with that many categories gets
// them, any other gets ids of -1. New ids are drawn from firstNewId upwards. Lines for records
// left out go to the log when one is given, and to the outcome in any case.
// 0, or 52 when the old table cannot be opened.
int readOldEadResults(const std::filesystem::path& oldTable, const std::vector<int>& categoryIds, int firstNewId,
                      FileOutStream* log, OldEadConversion& outcome);
