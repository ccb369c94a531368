/*
 * Cuts a tag's definition texts to fixed widths and looks up its engine handle by the stored,
 * already cut name, so the name has to be set before binding.
 */
#include "DbfTagInfo.h"

#include "TextUtil.h"

namespace {

std::string cut(std::string_view text, int width)
{
    return std::string(text.substr(0, std::min<std::size_t>(text.size(), static_cast<std::size_t>(width))));
}

} // namespace

TAG4* DbfTagInfo::bindTag(DATA4* table)
{
    // A null table or an empty name also drops an earlier handle.
    m_tag = (table != nullptr && !m_name.empty()) ? d4tag(table, m_name.c_str()) : nullptr;
    return m_tag;
}

void DbfTagInfo::setName(std::string_view name) { m_name = cut(name, kNameWidth); }

void DbfTagInfo::setExpression(std::string_view expression)
{
    m_expression = cut(expression, kExpressionWidth);
}

void DbfTagInfo::setFilter(std::string_view filter) { m_filter = cut(filter, kFilterWidth); }

void DbfTagInfo::setDescription(std::string_view description)
{
    copyPadded(m_description, description, kDescriptionWidth + 1);
}
