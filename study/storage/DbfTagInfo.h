#pragma once
// One tag of a table's production index: its definition and its engine handle.

#include "xbase.h"

#include <string>
#include <string_view>

class DbfTagInfo {
public:
    static constexpr int kNameWidth = 10;
    static constexpr int kExpressionWidth = 199;
    static constexpr int kFilterWidth = 499;
    static constexpr int kDescriptionWidth = 20;

    TAG4* getTag() const { return m_tag; }
    void setTag(TAG4* tag) { m_tag = tag; }
    // Looks the tag up by name in the open table; the handle, nullptr when the table has none.
    TAG4* bindTag(DATA4* table);

    // The setters cut longer texts to their widths; the description is blank-padded to 20.
    void setName(std::string_view name);
    void setExpression(std::string_view expression);
    void setFilter(std::string_view filter);
    void setUnique(int unique) { m_unique = unique; }
    void setDescending(int descending) { m_descending = descending; }
    void setDescription(std::string_view description);

    const std::string& getName() const { return m_name; }
    const std::string& getExpression() const { return m_expression; }
    const std::string& getFilter() const { return m_filter; }
    int getUnique() const { return m_unique; }
    int getDescending() const { return m_descending; }
    const std::string& getDescription() const { return m_description; }

private:
    TAG4* m_tag = nullptr;
    std::string m_name;
    std::string m_expression;
    std::string m_filter;
    int m_unique = 0;
    int m_descending = 0;
    std::string m_description = std::string(kDescriptionWidth, ' ');
};
