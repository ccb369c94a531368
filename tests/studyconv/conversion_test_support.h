#pragma once
// Test support for the conversion of version 1.602 databases: old tables written here in the
// old layout with the engine of the study, an empty study of the current layout made as the
// target of a conversion, and a fixture that carries one kind's old table into it the way the
// data-file pass does, with the conversion trace open.

#include "DbfFileManager.h"
#include "FileOutStream.h"
#include "IdList.h"
#include "RecordingHost.h"
#include "Study.h"
#include "StudyCreation.h"
#include "StudyParameters.h"
#include "UpdateStudyTo_1_7_00.h"
#include "study_folder_support.h"
#include "old_study_fixtures.h"
#include "xbase.h"

#include <gtest/gtest.h>

#include <cstring>
#include <exception>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace convtest {

namespace fs = std::filesystem;

// One record of an old table: plain values as text, raw memos as their bytes; deleted records
// are marked after they are written.
struct OldRecord {
    std::map<std::string, std::string> values;
    bool deleted = false;
    std::map<std::string, std::string> memos{};
};

// The bytes of an array as the old layout keeps it in a memo: values back to back.
template <class T>
std::string raw(const std::vector<T>& values)
{
    std::string bytes(values.size() * sizeof(T), '\0');
    if (!values.empty()) std::memcpy(bytes.data(), values.data(), bytes.size());
    return bytes;
}

// Writes a table in the old layout with the engine of the study (the old-study fixtures' writer).
// The field list may come with or without its closing entry. False when the engine refuses a step.
inline bool writeOldTable(const fs::path& path, const std::vector<FIELD4INFO>& fields,
                          const std::vector<TAG4INFO>& tags, const std::vector<OldRecord>& records)
{
    std::vector<oldstudy::OldField> oldFields;
    for (const FIELD4INFO& f : fields)
        if (f.name != nullptr) oldFields.push_back({f.name, static_cast<char>(f.type), f.len, f.dec});
    std::vector<oldstudy::OldTag> oldTags;
    for (const TAG4INFO& t : tags)
        if (t.name != nullptr) oldTags.push_back({t.name, t.expression});
    std::vector<oldstudy::OldRecord> oldRecords;
    for (const OldRecord& record : records) {
        oldstudy::OldRecord r;
        r.values.assign(record.values.begin(), record.values.end());
        r.values.insert(r.values.end(), record.memos.begin(), record.memos.end());
        r.deleted = record.deleted;
        oldRecords.push_back(std::move(r));
    }
    try {
        oldstudy::writeOldTable(path, oldFields, oldRecords, oldTags);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

// Creates an old table written field by field, tagged by id alone; null when the engine refuses.
inline DATA4* createOldIdTable(const fs::path& path, const FIELD4INFO* fields)
{
    const TAG4INFO tags[] = {{"ID_TAG", "STR(ZB_ID,10,0)", "", 0, 0}, {nullptr, nullptr, nullptr, 0, 0}};
    return d4create(DbfFileManager::getEngineContext(), path.c_str(), fields, tags);
}

// Starts a blank record of such a table with the columns every old list table has; the caller
// assigns the rest and appends it.
inline void startOldRecord(DATA4* d, long id, const char* name, const char* description, long references)
{
    EXPECT_EQ(d4appendStart(d, 0), 0);
    EXPECT_EQ(d4blank(d), 0);
    EXPECT_EQ(f4assignLong(d4field(d, "ZB_ID"), id), 0);
    EXPECT_EQ(f4assign(d4field(d, "ZB_NAME"), name), 0);
    EXPECT_EQ(f4assign(d4field(d, "ZB_DESC"), description), 0);
    EXPECT_EQ(f4assignLong(d4field(d, "ZEB_REF"), references), 0);
}

// The tags of an old list table: by id and by name.
inline const std::vector<TAG4INFO> kOldTags = {
    {"ID_TAG", "STR(ZB_ID,10,0)", "", 0, 0},
    {"NAME_TAG", "UPPER(ZB_NAME)", "", 0, 0},
    {nullptr, nullptr, nullptr, 0, 0},
};

// The fields of an old list table: id, name and description, then the table's own.
inline std::vector<FIELD4INFO> oldFields(const std::vector<FIELD4INFO>& own = {})
{
    std::vector<FIELD4INFO> fields = {{"ZB_ID", 'N', 10, 0, 0}, {"ZB_NAME", 'C', 32, 0, 0}, {"ZB_DESC", 'C', 64, 0, 0}};
    fields.insert(fields.end(), own.begin(), own.end());
    fields.push_back({nullptr, 0, 0, 0, 0});
    return fields;
}

// A record of an old list table, its description the name and " old".
inline OldRecord named(int id, const std::string& name, std::map<std::string, std::string> more = {},
                       bool deleted = false)
{
    OldRecord r;
    r.values = {{"ZB_ID", std::to_string(id)}, {"ZB_NAME", name}, {"ZB_DESC", name + " old"}};
    r.values.insert(more.begin(), more.end());
    r.deleted = deleted;
    return r;
}

// Makes the study named in the folder as the target of a conversion (no "Without" plan, which
// the creation reports on the standard output, kept out of the test's).
inline void createConversionTarget(Study& study, const fs::path& root, const std::string& name)
{
    setStudy(&study);
    StudyParameters& parameters = *study.mp_studyParameters;
    parameters.setWriteThrough(0);
    parameters.resetToDefaults();
    parameters.setFileName(StudyParameters::kTableName);
    parameters.setStudyFile((root / name).string(), (root / (name + ".sty")).string());
    parameters.buildPath();
    parameters.setWriteThrough(1);
    testing::internal::CaptureStdout();
    createStudy(study, CreationKind::kConversionTarget);
    testing::internal::GetCapturedStdout();
}

// Opens the conversion trace "Zeb_TraceConversion.txt" in the folder.
inline bool openTrace(FileOutStream& trace, const fs::path& folder)
{
    trace.setDirectory(folder.string());
    trace.setFileName("Zeb_TraceConversion.txt");
    trace.buildPath();
    return trace.open();
}

// A temporary folder made the working folder, holding the old study's folder and an empty
// target study with its conversion trace open; the kinds' old tables are carried one by one.
class ConversionTargetTest : public ::testing::Test {
protected:
    // The study's name, the old study's folder and the trace's folder, both under the temporary
    // folder (an empty trace folder is the temporary folder itself).
    explicit ConversionTargetTest(std::string name = "Old Study", fs::path oldFolderName = "Old Study_oldDb_Copy_000",
                                  fs::path traceFolderName = "Old Study")
        : studyName(std::move(name)), oldRelative(std::move(oldFolderName)), traceRelative(std::move(traceFolderName))
    {
    }

    void SetUp() override
    {
        root = folder.path();
        oldFolder = root / oldRelative;
        traceFolder = traceRelative.empty() ? root : root / traceRelative;
        fs::create_directories(oldFolder);
        previousFolder = fs::current_path();
        fs::current_path(root);
        createConversionTarget(study, root, studyName);
        ASSERT_TRUE(openTrace(trace, traceFolder));
    }
    void TearDown() override
    {
        trace.close();
        EXPECT_EQ(study.close(), 0);
        setStudy(nullptr);
        fs::current_path(previousFolder);
    }

    // Carries the old table at the path into the list of the kind as the data-file pass does;
    // answers what opening the old table answered.
    int carryTable(IdList& list, int kind, const fs::path& path)
    {
        list.setParameterType(kind);
        list.setConversionTrace(&trace);
        list.setPath(path.string());
        const int opened = list.openOldFile();
        if (opened == 1) {
            list.describeOldFields();
            list.describeOldTags();
            list.buildListIdOld();
            list.matchOldFields();
        }
        if (traceTransferCall) trace.writeLine(std::string("\n\nCall transferRecordsZbData ") + list.getPath());
        list.transferRecordsZbData(trace);
        trace.flush();
        return opened;
    }
    // Carries the kind's old table of the old study's folder into the converter's list.
    void carry(int kind)
    {
        carryTable(*converter.getIdList(kind), kind, oldFolder / IdList::parameterType(kind)->oldTable);
    }
    std::string traceText() { return studytest::readAll(traceFolder / "Zeb_TraceConversion.txt"); }

    const std::string studyName;
    const fs::path oldRelative, traceRelative;
    bool traceTransferCall = false;  // a line before each transfer, as the data-file pass writes

    studytest::TempFolder folder;
    fs::path root, oldFolder, traceFolder, previousFolder;
    RecordingHost host;
    ScopedHost scoped{host};
    Study study;
    UpdateStudyTo_1_7_00 converter{study};
    FileOutStream trace;
};

}  // namespace convtest
