#pragma once
// Import of a structure inventory file (fixed columns, one record a line, the record code in its
// first two characters) into the open study: damage categories, occupancy types with their
// depth-damage functions, damage reaches of one stream and structures of that stream in one
// structure module.
//
// The file is read twice. The first pass ("DC", "OC", "DF", "DD", "SD") collects the occupancy
// code combinations (which occupancy type stands for which structure, content and other
// depth-damage function codes), stores the damage categories and creates or updates the
// occupancy types, which carry their codes in their descriptions ("ImportSID ..."). The second
// pass stores the depth-damage functions ("DF" with "DP", "PC", "DD") into the occupancy types
// that use their codes, the reaches ("DR" with "DT", "SE") and the structures ("SL" with "SD",
// "SO"). Every step is written to the output file.
//
// Each structure, and each occupancy type its structures count through, marks the stage-damage
// functions it counts in (and the results computed from them) out of date before it is written,
// each function once in a run; a type the run leaves as it is stored is not written again. A
// structure whose occupancy type could not be stored is not stored either. A mark the study
// refused is not tried again in the run: every later structure that counts there is told not
// stored with its reason, and the structures that count elsewhere go on.
//
// The occupancy type a structure takes from its "SD" record follows one rule in both passes
// (StructureTypeRule.h): the second pass gives it the combination of the record's codes, for a
// direct-dollar structure (one of its codes is that of a direct-dollar function) the one of the
// record's name too, and the first pass readies the combinations for that lookup. A structure the
// second pass refuses for its type (a direct-dollar one whose name stands for other codes, or whose
// codes stand for a type that is not direct-dollar; another whose codes stand for direct-dollar
// types of other names alone) changes no type the study or the file had, and is not stored, never
// with another structure's type.
//
// A damage category whose store was refused is told and counted once, and not tried again in the
// run by the records after it that name it: the structures of it are stored without it.
//
// A structure's station outside the reach it names widens that reach (an unset index station
// takes the station). A file in station order would widen a reach at nearly every structure, each
// widening a reach store that marks what the reach's structures count in: so the first pass keeps,
// for each reach name, the stations of the structures that name it (and the index stations of its
// "DR" records) in file order, and before the first structure that names a reach is stored the
// reach is widened by every one of them still to come and stored once, at the span the file gives
// it. The structures after it find it holding them. A reach whose widened record could not be
// stored is told once, and not widened again in the run.

#include "CheckedOutFile.h"
#include "DamageCategory.h"
#include "DamagedFiles.h"
#include "DamageFunction.h"
#include "DamageReach.h"
#include "DamageReachList.h"
#include "ImportExportOptions.h"
#include "ImportTables.h"
#include "Structure.h"
#include "StructureList.h"
#include "StructureTypeRule.h"
#include "UncertainPairedData.h"

#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class SidImport {
public:
    static constexpr const char* kDefaultInputName = "ZEB_ImpSIDEcon.txt";
    static constexpr const char* kDefaultOutputName = "ZEB_ImpSIDEconOut.txt";
    static constexpr const char* kModuleDescription = "Module added during import of SID";

    SidImport();
    ~SidImport();
    SidImport(const SidImport&) = delete;
    SidImport& operator=(const SidImport&) = delete;

    // Imports the file (the default input when the name is empty) into the stream and module.
    // 0; 44 without an open study; 15 when the input or the output file cannot be opened (said
    // through a notice, and in the output file when that is open); 36 when the file and the
    // study hold more occupancy code combinations than the import can keep (said in the output
    // file; the second pass does not run); 25 when records of the file were not stored (each told in
    // the output file, their count in its closing line and in getNotStoredCount). Whether the
    // output file was written whole is told apart (outputWritten).
    [[nodiscard]] int import(std::string_view fileName, std::string_view streamName, std::string_view moduleName);

    // An absolute name is taken as it stands, a relative one in the study folder.
    void setInputFile(std::string_view name);
    void setOutputFile(std::string_view name);
    const std::string& getInputFile() const { return m_inputPath; }
    const std::string& getOutputFile() const { return m_outputPath; }

    // The combinations after the first pass.
    const ImportNameTable& getNameTable() const { return m_names; }
    // The records of the last run that were not stored, and "N records were not stored in the
    // data base" of them.
    int getNotStoredCount() const { return m_notStored; }
    std::string notStoredText() const;
    // Whether the last run's output file took every line the run wrote to it (a full disk or a
    // file-size limit cuts it short: the lines after its first failed write are not written), and
    // "REASON (PATH)" of its first failure.
    bool outputWritten() const { return m_outputError == 0; }
    std::string outputFailureText() const;

private:
    struct FunctionCode {
        std::string code;
        int direct = 0;
    };

    [[nodiscard]] int run();
    [[nodiscard]] int begin();
    void selectOrders();
    [[nodiscard]] int scanOccupancyCodes();
    int loadOccupancyTypes();
    void storeOccupancyTypes();
    // Appends a combination unless the table is full: false (and the report) when it is.
    bool appendCombination(const ImportNameRecord& record);

    void firstPassLine(const std::string& line, int number);
    void secondPassLine(const std::string& line);
    void handleCategory(const std::string& line);
    void handleFunction(const std::string& line);
    void handleValues(const std::string& line, std::vector<double>& values);
    void handleReach(const std::string& line);
    void handleLocation(const std::string& line);
    void handleStructureData(const std::string& line);
    void handleStation(const std::string& line);

    // What an "SD" record gives for a structure's occupancy type, as the type rule takes it (its
    // name, columns 9-16, its damage category and its structure, content and other function codes;
    // neither the structure's name nor the direct-dollar switch), and its line.
    struct StructureData : StructureTypeData {
        int line = 0;
    };
    static StructureData structureData(const std::string& line, int number);
    // The record's data for the structure of that name, direct-dollar or not.
    static StructureTypeData typeData(std::string_view structureName, const StructureData& data, bool direct);
    // Whether the first pass found the "SD" record of that line direct-dollar.
    bool directDollarData(int line) const;
    // The occupancy type the structure of that name takes from its "SD" record, as the type rule
    // gives it (structureTypeOf) on the combinations the first pass left: found and stored (its id
    // and name in the record); found and not stored as the file gives it; for a direct-dollar
    // structure, no combination of its record's name and its codes, or a combination of its codes
    // that is not direct-dollar (the record holds it); for any other, only direct-dollar
    // combinations of other names for its codes (the record holds the first, or none). Each but the
    // first leaves the structure not stored.
    enum class TypeFound { Stored, NotStored, NoDirectType, NotDirect, OnlyDirect };
    TypeFound findOccupancyType(std::string_view structureName, const StructureData& data, ImportNameRecord& record);
    // Why a structure whose type was found so is not stored ("its occupancy type ... could not be
    // stored."); empty for Stored.
    static std::string typeRefusal(TypeFound found, const ImportNameRecord& record, const StructureData& data);

    // The first pass keeps the lines that decide the reaches' spans (with the line's number);
    // after the occupancy types are stored, gatherReachSpans makes of them each reach name's steps.
    void keepSpanLine(const std::string& code, const std::string& line, int number);
    void gatherReachSpans();
    // Before the structure in hand is stored into its named reach: the reach widened to hold it and,
    // the first time in the run, every step of the reach still to come in the file, and stored when
    // that changed it.
    void widenNamedReach(int reachId);
    // A step of a reach's span: a structure's station widens the reach to hold it, a "DR" record's
    // index station is taken by a reach without one. Whether the reach changed.
    bool widenToHold(DamageReach& reach, double station);
    bool takeIndexStation(DamageReach& reach, double station);

    void flushPending();
    void flushCategory();
    // The work category stored (logged: with the "Flush" line); one refused before in the run is
    // not tried again.
    void storeCategory(bool logged);
    // Whether the store of the category of that name was refused in this run (letter case and
    // trailing blanks aside); after a store: its failure, when it failed, told with the name and
    // counted, and the category kept as refused.
    bool categoryRefused(const std::string& name) const;
    void categoryStored(const std::string& name, int code);
    void flushFunction();
    void assignDamageFunction(const ImportNameRecord& record);
    void flushReach();
    // "Failure to append (or replace) the reach record NAME of stream STREAM ..." of the import's
    // stream.
    std::string reachRecordFailure(bool append, const std::string& reach) const;
    void flushStructure();
    // After the structure in hand is stored: the warning that its "SL" record's reach is not one of
    // the import's stream, when it is not.
    void writeReachNotOnStream(const std::string& name);
    // What a structure group starts from after a store: the fields every group sets are reset.
    void resetWorkStructure();
    void resetWorkReach();
    // The id of the reach of that name on the import's stream, -1 when none.
    [[nodiscard]] int reachIdOnStream(std::string_view name);

    void write(std::string_view text);
    // A value a setter did not take (a name the study does not hold, a text longer than its
    // field): told in the output with the line it came from; the import goes on with what the
    // setter kept.
    void noteRefused(int code, std::string_view what = "a value was not taken");
    // A record that was not stored: told in the output file and counted.
    void notStored(std::string_view text);
    void noteNotStored(int code, std::string_view what);
    // The study files found damaged or not written since the last of them the output told.
    void writeFilesNotWritten();
    // The number in the columns first to last (1-based) of the line, as the C locale reads it;
    // characters after it are told in the output with the value read.
    double number(const std::string& line, int first, int last);
    int integer(const std::string& line, int first, int last);
    void writeHeader();
    std::string resolvePath(std::string_view name) const;

    TextUtilRef m_textUtil;
    ImportExportOptions m_options;
    std::string m_studyFolder;
    std::string m_inputPath;
    std::string m_outputPath;
    std::ifstream m_input;
    // Never written through a link at its name, nor into another user's file.
    zebos::CheckedOutFile m_output;
    std::string m_streamName;
    std::string m_moduleName;
    int m_traceLevel = 0;
    int m_lineNumber = 0;  // the line of the second pass being read
    bool m_stopped = false;
    int m_notStored = 0;
    // The study files found damaged or not written not yet told in the output.
    DamagedFileNotesSince m_damagedNotes;

    DamageCategory m_category;
    DamageFunction m_occupancyType;
    UncertainPairedData m_table;
    DamageReach m_reach;
    Structure m_structure;
    ImportNameTable m_names;

    std::string m_functionCode;
    // The point count the "DF" record declares; the table is sized when the group is stored,
    // to no more points than the group gave.
    int m_declaredPoints = 0;
    std::vector<double> m_depths;
    std::vector<double> m_damages;
    double m_reachIndexStation = -901.0;
    double m_structureStation = -901.0;
    // The "SL" record of the structure in hand: its line, and the reach it names as the study looks
    // the name up (reachKey).
    int m_structureLine = 0;
    std::string m_structureReachKey;

    // A line the first pass keeps for the reaches' spans: a "DR" record (the reach's key and index
    // station), an "SL" record (the key of the reach it names and the structure's name), an "SO"
    // record (the station), an "SD" record (its data), or a "DC" or "DF" record, which ends the
    // structure group in hand as an "SL" or "DR" does.
    struct SpanLine {
        enum class Kind { Reach, Structure, Station, Data, GroupEnd };
        Kind kind = Kind::GroupEnd;
        int line = 0;
        std::string reachKey;
        std::string structureName;
        double station = -901.0;
        StructureData data;
    };
    std::vector<SpanLine> m_spanLines;
    struct SpanStep {
        int line = 0;
        double station = -901.0;
        bool indexStation = false;  // a "DR" record's, else a structure's
    };
    // By reach key, the steps of the reach in file order: the stations of the structures that name
    // it and will be stored, and the index stations of its "DR" records.
    std::unordered_map<std::string, std::vector<SpanStep>> m_spanSteps;
    // The reaches widened for the whole file already, and those whose widened record was refused.
    std::set<int> m_reachesWidened;
    std::set<int> m_reachesNotWidened;
    std::vector<FunctionCode> m_functionCodes;
    // The lines of the "SD" records the first pass found direct-dollar, in file order.
    std::vector<int> m_directDataLines;
    // The stage-damage functions the run's structures marked out of date, and those whose mark was
    // refused (with its code).
    MarkedFunctionKeys m_markedFunctions{MarkedFunctionKeys::AfterRefusal::RefuseTheKey};
    // The structures of the import's stream, read at the run's first reach store and kept as the
    // run stores structures, so that its reach stores (each reach of a "DR" record, and each reach
    // widened to hold the structures that name it) do not each read the inventory; none before the
    // first, or after a structure store that failed.
    std::optional<DamageReachList::KnownStructurePlaces> m_places;
    std::unordered_map<int, std::size_t> m_placeOfStructure;  // index in m_places by structure id
    // Before a reach store: the structures' places known to the reach list.
    void knowStructurePlaces();
    // After a structure store: its place kept (stored), or every place forgotten (the store failed
    // and the inventory may hold either version).
    void structureStored(bool stored);
    void forgetStructurePlaces();

    int m_pendingCategory = 0;
    int m_pendingFunction = 0;
    int m_pendingReach = 0;
    int m_pendingStructure = 0;
    // Whether the structure group in hand had its "SD" record.
    bool m_structureData = false;
    // The occupancy types whose replace failed (by id; an add that failed leaves its combination
    // without one).
    std::set<int> m_typeIdsNotStored;
    // The damage categories whose store was refused in the run (by the study's name key).
    std::set<std::string> m_categoriesRefused;
    // Why the structure in hand is not stored, when its "SD" record gave it no type it can be
    // stored with (typeRefusal), and the structure that record came with. A group without "SD"
    // keeps it, as it keeps the rest of that structure's data.
    std::string m_typeRefusal;
    std::string m_typeRefusedStructure;
    bool m_typeRefusalOwn = false;  // given by the group in hand's own "SD" record
    // The reach the structure in hand's "SL" record names when the import's stream has none of that
    // name (the structure has no inventory reach), told once it is stored.
    std::string m_reachNotOnStream;
    // The system's error number of the output file's first failed write (0: written whole).
    int m_outputError = 0;
};
