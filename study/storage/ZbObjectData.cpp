/*
 * Holds the values of one study record in memory and applies the rules by which they are set. A
 * text setter given too long a text keeps the first part, shows a notice and returns a status.
 * Setters also move the flags: the name decides the new-record flag, a date marks the object valid
 * and up to date, and validate() sets the validity again from id, name and description. Assignment
 * goes through the same setters, so it trims texts instead of copying them as they stand.
 */
#include "ZbObjectData.h"

#include "CurrentDate.h"
#include "HostServices.h"
#include "StatusCodes.h"
#include "TextUtil.h"

#include <algorithm>

namespace {

constexpr const char* kTooLongForField = "A character string is too long for its field";
constexpr const char* kTooLongForFieldLength = "A character string is too long for the field length.";

} // namespace

ZbObjectData::ZbObjectData() = default;

ZbObjectData::ZbObjectData(const ZbObjectData& other)
    : m_id(other.m_id),
      m_shortName(other.m_shortName),
      m_description(other.m_description.substr(0, kDescriptionWidth)),
      m_sortOrder(other.m_sortOrder),
      m_sortClass(other.m_sortClass),
      m_newRecord(other.m_newRecord),
      m_date(other.m_date),
      m_dateKeptAtStore(other.m_dateKeptAtStore),
      m_validity(other.m_validity),
      m_outOfDate(other.m_outOfDate)
{
    // Name lookups ignore trailing blanks, so the padding does not change which record the
    // copy names.
    copyPadded(m_name, other.m_name, kNameWidth + 1);
    setMetaData(other.m_metaData);
}

ZbObjectData& ZbObjectData::operator=(const ZbObjectData& other)
{
    // Without this test an object assigned to itself would send its own name and description
    // through the setters, which trim them in place.
    if (this == &other)
        return *this;
    m_newRecord = other.m_newRecord;
    m_id = other.m_id;
    // The texts come from an object that took them already.
    static_cast<void>(setName(other.m_name));
    static_cast<void>(setDescription(other.m_description));
    m_sortOrder = other.m_sortOrder;
    m_sortClass = other.m_sortClass;
    setMetaData(other.m_metaData);
    return *this;
}

ZbObjectData::~ZbObjectData() = default;

void ZbObjectData::clear()
{
    m_id = -1;
    m_name.assign(kNameWidth, ' ');
    m_shortName.clear();
    m_description.clear();
    m_date.clear();
    m_dateKeptAtStore = false;
    m_sortOrder = -1;
    m_sortClass = 1;
    m_newRecord = 1;
    m_validity = 0;
    m_outOfDate = 1;
    m_metaData.clear();
    m_metaDataCapacity = kMetaDataMinimum;
}

int ZbObjectData::setNames(std::string_view name, std::string_view shortName, int length)
{
    const int result = setName(name);
    return result == 0 ? setShortName(shortName, length) : result;
}

int ZbObjectData::setShortName(std::string_view text, int length)
{
    return storeShortName(text, length < 0 ? 1 : length);
}

int ZbObjectData::storeShortName(std::string_view text, int length)
{
    // A negative length is raised to 0 before the cast, which would turn it into a huge unsigned
    // number. With 40 characters and length 8, 8 are kept without a notice; with length 40, kept
    // is 40, above 32, so the text is cut to 32 and the call fails.
    const std::size_t kept = std::min<std::size_t>(text.size(), static_cast<std::size_t>(std::max(length, 0)));
    if (kept > static_cast<std::size_t>(kShortNameWidth)) {
        m_shortName.assign(text.substr(0, kShortNameWidth));
        showNotice(kTooLongForFieldLength);
        return failWith(kStatusInvalidArgument);
    }
    m_shortName.assign(text.substr(0, kept));
    return 0;
}

int ZbObjectData::validateFields() { return ZbObjectData::validate(); }

int ZbObjectData::validate()
{
    m_validity = 1;
    int result = 0;
    // A missing id or name is reported ahead of a text that is too long. The limits lie one above
    // the field widths, so a name of 33 characters still passes.
    if (m_id < 1 || m_name.empty() || m_name == " ")
        result = kStatusRecordIncomplete;
    else if (m_name.size() > kNameWidth + 1 || m_description.size() > kDescriptionWidth + 1)
        result = kStatusTextTooLong;
    if (result != 0)
        m_validity = 0;
    return failWith(result);
}

int ZbObjectData::checkValid() { return validate(); }

int ZbObjectData::getValidity() const { return m_validity; }

void ZbObjectData::setValidity(int flag) { m_validity = flag; }

const std::string& ZbObjectData::getTrimmedName()
{
    // A name of blanks ends up empty here, not as the single blank that setName stores; validate()
    // refuses both.
    trimBlanks(m_name);
    return m_name;
}

int ZbObjectData::setName(std::string_view text)
{
    // The length is tested before trimming: 30 letters and 5 blanks count as 35 and are refused.
    // The cut name is then stored untrimmed and the new-record flag stays as it was.
    if (text.size() > static_cast<std::size_t>(kNameWidth)) {
        m_name.assign(text.substr(0, kNameWidth));
        showNotice(kTooLongForField);
        return failWith(kStatusInvalidArgument);
    }
    m_name.assign(text);
    trimBlanks(m_name);
    if (m_name.empty()) {
        m_name = " ";
        m_newRecord = 1;
    } else {
        m_newRecord = 0;
    }
    return 0;
}

int ZbObjectData::setDescription(std::string_view text)
{
    if (text.size() > static_cast<std::size_t>(kDescriptionWidth)) {
        m_description.assign(text.substr(0, kDescriptionWidth));
        showNotice(kTooLongForField);
        return failWith(kStatusInvalidArgument);
    }
    m_description.assign(text);
    trimBlanks(m_description);
    return 0;
}

int ZbObjectData::setDate(std::string_view text)
{
    std::size_t n = 0;
    // As signed char, bytes of 128 and above are negative, so they end the text just as control
    // characters do.
    while (n < text.size() && n < static_cast<std::size_t>(kDateWidth) &&
           static_cast<signed char>(text[n]) >= 32)
        ++n;
    m_date.assign(text.substr(0, n));
    trimTrailingBlanks(m_date);
    m_validity = 1;
    m_outOfDate = 0;
    return 0;
}

const std::string& ZbObjectData::stampDate()
{
    // The current date (19 characters) fits the date field.
    static_cast<void>(setDate(getCurrentDate()));
    return m_date;
}

const std::string& ZbObjectData::stampStoreDate()
{
    // A kept date is set again, so that the store's flags are those a stamp gives.
    if (m_dateKeptAtStore && !m_date.empty()) {
        // The copy keeps setDate from reading a view into the very string it is assigning.
        static_cast<void>(setDate(std::string(m_date)));
        return m_date;
    }
    return stampDate();
}

const std::string& ZbObjectData::setMetaData(std::string_view text)
{
    const std::size_t n = text.size();
    // The capacity counts the text and one more character, and it does not shrink before clear().
    // From 100, a text of 99 characters leaves it alone and one of 150 makes it 152.
    if (m_metaDataCapacity < n + 1)
        m_metaDataCapacity = std::max<std::size_t>(n + 2, kMetaDataMinimum);
    if (n == 0 && m_metaDataCapacity < 2)
        m_metaDataCapacity = kMetaDataMinimum;
    m_metaData.assign(text);
    return m_metaData;
}

void ZbObjectDataIndexed::clear()
{
    ZbObjectData::clear();
    m_recordNo = -1;
    m_listPosition = -1;
}
