#pragma once
// The base of every study object kept in a study table: the columns every list table shares,
// the rules for setting names and texts, and a small validation. Study objects are values; the
// managers turn a record into an object and back.

#include <string>
#include <string_view>

class ZbObjectData {
public:
    static constexpr int kNameWidth = 32;
    static constexpr int kShortNameWidth = 32;
    static constexpr int kDescriptionWidth = 64;
    static constexpr int kDateWidth = 80;
    static constexpr int kMetaDataMinimum = 100;

    ZbObjectData();
    // Copies every member; the copy's name is blank-padded to 32 characters.
    ZbObjectData(const ZbObjectData& other);
    // Copies the new-record flag, id, name, description, sort order, sort class and meta-data
    // only; the short name, date (kept at a store or not) and flags of this object stay.
    ZbObjectData& operator=(const ZbObjectData& other);
    virtual ~ZbObjectData();

    // Id -1, name 32 blanks, short name, description and date empty, sort order -1, sort class
    // 1, new record 1, validity 0, out of date 1, an empty meta-data text.
    virtual void clear();
    // setName, then (when that succeeds) setShortName; the result of the name alone.
    [[nodiscard]] virtual int setNames(std::string_view name, std::string_view shortName, int length);
    // Keeps at most length characters (at most 32; more gives the notice and 27). A negative
    // length keeps one character; kinds with a short-name column replace it by their width.
    [[nodiscard]] virtual int setShortName(std::string_view text, int length);
    // The base validation (never an override).
    virtual int validateFields();
    // 25 without an id or with a blank name, 30 for a text longer than its field, else 0; the
    // validity flag follows the result.
    [[nodiscard]] virtual int validate();
    // The object's own validation.
    [[nodiscard]] virtual int checkValid();
    virtual int getValidity() const;
    virtual void setValidity(int flag);

    const std::string& getName() const { return m_name; }
    const std::string& getShortName() const { return m_shortName; }
    const std::string& getDescription() const { return m_description; }
    const std::string& getDate() const { return m_date; }
    const std::string& getMetaData() const { return m_metaData; }
    std::size_t getMetaDataCapacity() const { return m_metaDataCapacity; }
    // Strips leading and trailing blanks of the stored name in place and returns it.
    const std::string& getTrimmedName();

    // 0, or 27 with a notice when the text is longer than 32 characters (the first 32 kept).
    // Blanks around the name are stripped; an empty name becomes a single blank and marks the
    // object a new record, any other name clears that mark.
    [[nodiscard]] int setName(std::string_view text);
    // 0, or 27 with a notice when the text is longer than 64 characters.
    [[nodiscard]] int setDescription(std::string_view text);
    // Stores a date text (up to the first control character, at most 80 characters): the
    // object is valid and up to date. Always 0.
    [[nodiscard]] int setDate(std::string_view text);
    // Stores the current date and time and returns it.
    const std::string& stampDate();
    // Whether the stores of the object write the date it holds (a record read from a file that
    // gives its date) instead of the current date and time; clear() ends it.
    void keepDateAtStore(bool keep) { m_dateKeptAtStore = keep; }
    bool keepsDateAtStore() const { return m_dateKeptAtStore; }
    // The date a store writes: the current date and time, or the date the object keeps for its
    // stores (when it holds one). Returns it.
    const std::string& stampStoreDate();
    const std::string& setMetaData(std::string_view text);

    int getId() const { return m_id; }
    void setId(int id) { m_id = id; }
    int getSortOrder() const { return m_sortOrder; }
    void setSortOrder(int order) { m_sortOrder = order; }
    int getSortClass() const { return m_sortClass; }
    void setSortClass(int sortClass) { m_sortClass = sortClass; }
    int getNewRecord() const { return m_newRecord; }
    void setNewRecord(int flag) { m_newRecord = flag; }
    int getOutOfDate() const { return m_outOfDate; }
    void setOutOfDate(int flag) { m_outOfDate = flag; }

protected:
    // The short-name step shared by the kinds' overrides.
    [[nodiscard]] int storeShortName(std::string_view text, int length);

private:
    int m_id = -1;
    std::string m_name;
    std::string m_shortName;
    std::string m_description;
    int m_sortOrder = -1;
    int m_sortClass = 1;
    int m_newRecord = 1;
    std::string m_date;
    bool m_dateKeptAtStore = false;
    int m_validity = 1;
    int m_outOfDate = 1;
    std::string m_metaData;
    std::size_t m_metaDataCapacity = kMetaDataMinimum;
};

// A study object with its record number and list position, as the record navigators keep them.
class ZbObjectDataIndexed : public ZbObjectData {
public:
    ZbObjectDataIndexed() = default;
    ~ZbObjectDataIndexed() override = default;

    void clear() override;

    int getRecordNo() const { return m_recordNo; }
    void setRecordNo(int recordNo) { m_recordNo = recordNo; }
    int getListPosition() const { return m_listPosition; }
    void setListPosition(int position) { m_listPosition = position; }

private:
    int m_recordNo = -1;
    int m_listPosition = -1;
};
