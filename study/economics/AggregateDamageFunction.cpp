/*
 * Guards an aggregated stage-damage function by its computed flag and keeps date, flag and engine
 * note in step. Construction leaves validity at 0, so validate refuses the function until
 * setComputedDate has dated it.
 */
#include "AggregateDamageFunction.h"

#include "StatusCodes.h"
#include "TextUtil.h"

int AggregateDamageFunction::validate()
{
    if (getValidity() == 0) return failWith(kStatusRecalculationRequired);
    if (const int rc = ZbObjectData::validate()) return failWith(rc);
    // Of the five tables just the total is checked, which is why the object check above is called
    // on ZbObjectData and not on the direct base.
    if (const int rc = getComponentTable(kTotal)->checkTable()) return failWith(rc);
    return 0;
}

int AggregateDamageFunction::setComputedDate(std::string_view text)
{
    std::string date;
    for (char c : text) {
        if (static_cast<unsigned char>(c) < 32 || date.size() >= static_cast<std::size_t>(kDateWidth)) break;
        date.push_back(c);
    }
    trimTrailingBlanks(date);
    // Saved before setDate and put back after it, so dating cannot change the flag.
    const int outOfDate = getOutOfDate();
    // The date was cut to its width above.
    static_cast<void>(setDate(date));
    setOutOfDate(outOfDate);
    setValidity(1);
    return 0;
}

int AggregateDamageFunction::getComputedDate(std::string& text, int& validity) const
{
    text = getDate().substr(0, kDateWidth);
    trimTrailingBlanks(text);
    validity = getValidity();
    return 0;
}

bool AggregateDamageFunction::isComputedNote(std::string_view metaData)
{
    return trimmedBlanks(metaData) == kComputedNote;
}

void AggregateDamageFunction::clearComputedNote()
{
    if (isComputedByEngine()) setMetaData("");
}
