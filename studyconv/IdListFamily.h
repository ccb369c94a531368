#pragma once
// The id lists of the conversion of version 1.602 databases, one class per kind of old table.
// Each names the old fields and tags of its table; the classes whose records need more than
// the plain carrying start the new record from a blank object of its kind and complete it
// (reaches take their stream's new id, categories start from an unset price factor, occupancy
// types, profiles and levees rebuild their tables from the old raw arrays, which are never read
// beyond the end of their memo).
// The year list reads the old analysis years from the year text file.

#include "IdList.h"

#include <memory>
#include <string>
#include <vector>

class AggregateDamageFunction;
class DamageFunction;
class FrequencyFunction;
class RatingCurve;
class Structure;
class UpdateStudyTo_1_7_00;

// Analysis years: read from "year.txt" of the old study folder (the list's path names it);
// old ids are the year numbers.
class IdListYear : public IdList {
public:
    static constexpr int kMaxYears = 6;
    static constexpr int kFirstYear = 1700;
    static constexpr int kLastYear = 2200;

    int openOldFile() override { return 0; }
    void transferRecordsZbData(FileOutStream& log) override;
    // The years of a year text as the old version read them: at most six values of up to five
    // characters, those from 1700 to 2200 kept; a first year given twice is kept once.
    static std::vector<int> readYears(const std::string& text);
};

class IdListReach : public IdList {
public:
    explicit IdListReach(const UpdateStudyTo_1_7_00* converter = nullptr) : mp_converter(converter) {}
    void bindOldFields(FileOutStream& log) override;
    // A blank reach: no stream, both banks, stations and elevations unset.
    void clearNewRecord(FileOutStream& log) override;
    void completeNewRecord(FileOutStream& log) override;

protected:
    std::vector<OldName> ownOldFields() const override;
    std::vector<OldName> ownOldTags() const override;

private:
    const UpdateStudyTo_1_7_00* mp_converter;
    int m_oldStreamField = -1;
};

class IdListCat : public IdList {
public:
    void clearNewRecord(FileOutStream& log) override;

protected:
    std::vector<OldName> ownOldFields() const override;
};

// Occupancy types: the category translated, the structure, content, other and total
// depth-damage tables rebuilt from the old raw arrays by their row counts and error types (the
// car table stays empty). A table whose array holds fewer values than its row count is left
// empty with a trace line.
class IdListOcctype : public IdList {
public:
    explicit IdListOcctype(const UpdateStudyTo_1_7_00* converter = nullptr);
    ~IdListOcctype() override;
    void bindOldFields(FileOutStream& log) override;
    void sizeOldMemoFields() override;
    // A blank occupancy type.
    void clearNewRecord(FileOutStream& log) override;
    void completeNewRecord(FileOutStream& log) override;
    // The occupancy type completed last.
    const DamageFunction* getFunction() const { return mp_function.get(); }

protected:
    std::vector<OldName> ownOldFields() const override;

private:
    const UpdateStudyTo_1_7_00* mp_converter;
    std::unique_ptr<DamageFunction> mp_function;
    int m_oldCategoryField = -1;
    // Row count, error type, depth, damage, low and high error of the structure, content,
    // other and total tables.
    int m_tableFields[4][6] = {{-1, -1, -1, -1, -1, -1}, {-1, -1, -1, -1, -1, -1},
                               {-1, -1, -1, -1, -1, -1}, {-1, -1, -1, -1, -1, -1}};
};

class IdListStrucGroup : public IdList {
public:
    // A blank module with lookup ids -1, written with its lookup keys.
    void clearNewRecord(FileOutStream& log) override;

protected:
    std::vector<OldName> ownOldFields() const override;
};

// Water surface profiles: a blank set completed with the profile count (8 when the old table
// has none), the study's profile probabilities, and the stations, inverts, stages and (for
// discharge-frequency sets) discharges of the old arrays. A set whose arrays hold fewer values
// than its counts keeps no cross-sections, with a trace line.
class IdListWsp : public IdList {
public:
    void bindOldFields(FileOutStream& log) override;
    void sizeOldMemoFields() override;
    void clearNewRecord(FileOutStream& log) override;
    void completeNewRecord(FileOutStream& log) override;

protected:
    std::vector<OldName> ownOldFields() const override;

private:
    int m_sections = -1, m_profiles = -1, m_stations = -1, m_inverts = -1, m_stages = -1, m_discharges = -1;
};

// Levees: a blank levee completed with the geotechnical and interior-exterior tables of the old
// arrays (a table whose arrays hold fewer values than its row count is left empty, with a trace
// line). The wave tables are not carried into the new layout.
class IdListLevee : public IdList {
public:
    void bindOldFields(FileOutStream& log) override;
    void sizeOldMemoFields() override;
    void clearNewRecord(FileOutStream& log) override;
    void completeNewRecord(FileOutStream& log) override;

protected:
    std::vector<OldName> ownOldFields() const override;

private:
    void sizeTable(int rowsField, std::initializer_list<int> arrays);
    int m_fields[20] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};

// The tables whose records are read as whole objects: every live old record is read into an
// object under a new id and appended; a record that cannot be read completely is left out with
// a trace line. Kinds whose readers are not part of this conversion carry nothing and say so.
class IdListObjectTable : public IdList {
public:
    void transferRecordsZbData(FileOutStream& log) override;

protected:
    // Whether this kind reads its records as objects.
    virtual bool readsObjects() const { return false; }
    // Writes the object just read into a new record of the target: 0, a code, or -1 when the
    // object is left out on purpose (traced by the class).
    virtual int storeObject() { return 0; }
    // "Kind \"name\" (old id N)" of the object just read, for the trace.
    virtual std::string objectLabel() const { return std::string(); }
    virtual void releaseObject() {}
    // The new id drawn for a record read completely, kept at its position.
    int drawNewId(int position);
    // The old id of the record read last.
    int m_readOldId = -1;
};

// Structures, with their stream, reach, category, occupancy type and module translated to the
// new ids; a structure whose name (letter case ignored) an earlier one already took is left out
// with a trace line.
class IdListStructures : public IdListObjectTable {
public:
    explicit IdListStructures(const UpdateStudyTo_1_7_00* converter = nullptr);
    ~IdListStructures() override;
    int readOldRecord(int position) override;

protected:
    std::vector<OldName> ownOldFields() const override;
    std::vector<OldName> ownOldTags() const override;
    bool readsObjects() const override { return true; }
    int storeObject() override;
    std::string objectLabel() const override;
    void releaseObject() override;

private:
    const UpdateStudyTo_1_7_00* mp_converter;
    std::unique_ptr<Structure> mp_structure;
};

// Frequency functions: statistics of analytical functions; the graph of graphical ones from
// the old raw arrays (graph error type below -1, an array shorter than the row count leaves
// the record out) or from the graph text; the transform and calculation tables from their texts.
class IdListProbFunc : public IdListObjectTable {
public:
    IdListProbFunc();
    ~IdListProbFunc() override;
    int readOldRecord(int position) override;

protected:
    std::vector<OldName> ownOldFields() const override;
    bool readsObjects() const override { return true; }
    int storeObject() override;
    std::string objectLabel() const override;
    void releaseObject() override;

private:
    std::unique_ptr<FrequencyFunction> mp_function;
};

// Stage-discharge functions, read as whole curves. A record whose arrays are shorter than its
// row count is left out (with a trace line) rather than written under its old id.
class IdListRateCurve : public IdListObjectTable {
public:
    IdListRateCurve();
    ~IdListRateCurve() override;
    // Builds the curve of the current old record and gives it its new id: 0, or 71 when an
    // array memo holds fewer values than the row count.
    int readOldRecord(int position) override;
    const RatingCurve* getCurve() const { return mp_curve.get(); }

protected:
    std::vector<OldName> ownOldFields() const override;
    bool readsObjects() const override { return true; }
    int storeObject() override;
    std::string objectLabel() const override;
    void releaseObject() override;

private:
    std::unique_ptr<RatingCurve> mp_curve;
};

// Aggregated stage-damage functions: the structure, content, other and total tables from the
// old raw arrays (an array shorter than its row count leaves the record out), the car table
// empty, the old date and validity kept.
class IdListAgDamg : public IdListObjectTable {
public:
    IdListAgDamg();
    ~IdListAgDamg() override;
    int readOldRecord(int position) override;
    const AggregateDamageFunction* getFunction() const { return mp_function.get(); }

protected:
    std::vector<OldName> ownOldFields() const override;
    bool readsObjects() const override { return true; }
    int storeObject() override;
    std::string objectLabel() const override;
    void releaseObject() override;

private:
    std::unique_ptr<AggregateDamageFunction> mp_function;
};

// Expected-annual-damage results: every live old record is read into a result (tables from the
// old raw single-precision arrays) and appended under a new id; a result with as many categories
// as the new study takes the study's category ids in the order of the category names, any other
// ids of -1. A record whose counts exceed the fixed tables or whose arrays are short is left out
// with a trace line.
class IdListEad : public IdListObjectTable {
public:
    void transferRecordsZbData(FileOutStream& log) override;
    // The ids of the new study's damage categories in the order of their names.
    static std::vector<int> collectCategoryIds();

protected:
    std::vector<OldName> ownOldFields() const override;
    std::vector<OldName> ownOldTags() const override;
};

// Tables whose records no other table refers to: no ids are listed.
class IdListUnlisted : public IdList {
public:
    int buildListIdOld() override;
};

// The profile probabilities: the first field of every live old record, in record order,
// replace the study's probabilities.
class IdListWspProb : public IdListUnlisted {
public:
    void transferRecordsZbData(FileOutStream& log) override;

protected:
    std::vector<OldName> ownOldFields() const override;
};

// One-record tables: the old record's values over the defaults of the new record, written
// into record 1 of the new table.
class IdListSingleRecord : public IdListUnlisted {
public:
    void transferRecordsZbData(FileOutStream& log) override;

protected:
    // Reads the written record back into the manager's values.
    virtual void reloadNewTable() {}
};

class IdListStudy : public IdListSingleRecord {
public:
    void clearNewRecord(FileOutStream& log) override;

protected:
    std::vector<OldName> ownOldFields() const override;
    void reloadNewTable() override;
};

class IdListEconParm : public IdListSingleRecord {
public:
    void clearNewRecord(FileOutStream& log) override;

protected:
    std::vector<OldName> ownOldFields() const override;
    void reloadNewTable() override;
};
