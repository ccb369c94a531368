#pragma once
// A relation of the database engine over a table with its query text, as the console programs
// set it up to select structures. The holder never frees the relation on its own.

#include "xbase.h"

#include <string>

class QueryRelation {
public:
    static constexpr std::size_t kQueryWidth = 2000;

    QueryRelation() = default;
    ~QueryRelation() = default;
    QueryRelation(const QueryRelation&) = delete;
    QueryRelation& operator=(const QueryRelation&) = delete;

    // Frees the relation (its tables stay open) when there is one.
    void free();
    // The holder itself, so that callers can test its handle.
    QueryRelation& relation() { return *this; }

    RELATE4* getRelation() const { return mp_relation; }
    void setRelation(RELATE4* relation) { mp_relation = relation; }
    RELATE4* getSecondRelation() const { return mp_second; }
    void setSecondRelation(RELATE4* relation) { mp_second = relation; }
    DATA4* getTable() const { return mp_table; }
    void setTable(DATA4* table) { mp_table = table; }
    int getValue(int i) const { return m_values[i & 1]; }
    void setValue(int i, int value) { m_values[i & 1] = value; }
    const std::string& getQuery() const { return m_query; }
    // The text cut to 2000 characters.
    void setQuery(const std::string& text) { m_query = text.substr(0, kQueryWidth); }

private:
    RELATE4* mp_relation = nullptr;
    RELATE4* mp_second = nullptr;
    DATA4* mp_table = nullptr;
    int m_values[2] = {0, 0};
    std::string m_query;
};
