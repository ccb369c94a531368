#include "StructureTypeRule.h"

#include "TextUtil.h"

namespace {

// The first three characters of a code, blank-padded to three.
std::string threeOf(const std::string& code)
{
    std::string part = code.substr(0, 3);
    part.resize(3, ' ');
    return part;
}

// A combination of the record's codes and category under the name.
ImportNameRecord newCombination(const StructureTypeData& data, const std::string& name)
{
    // A combination's texts are cut to their width, never refused.
    ImportNameRecord record;
    static_cast<void>(record.setCategoryName(data.category));
    for (int i = 0; i < ImportNameRecord::kCodeCount; ++i) static_cast<void>(record.setText(i, data.codes[i]));
    static_cast<void>(record.setOccupancyName(name));
    record.setDirectDollar(data.direct ? 1 : 0);
    return record;
}

}  // namespace

StructureTypeStep structureTypeStep(ImportNameTable& names, const StructureTypeData& data)
{
    StructureTypeStep step;
    ImportNameRecord found;
    int at = 0;
    if (data.direct) {
        // The combination the second reading will give the structure.
        at = names.findByCodesAndName(found, data.dataName, data.codes);
        if (at == 0) {
            // The name borne by a combination of other codes: the structure is refused for it.
            if (names.findByOccupancyName(data.dataName) != 0) return step;
            step.kind = StructureTypeStep::Kind::Added;
            step.record = newCombination(data, data.dataName);
            return step;
        }
        // A combination of another name, not direct-dollar: the structure is refused for it.
        if (found.getOccupancyName() != data.dataName) return step;
    } else {
        at = names.findByCodes(found, data.codes);
        if (at == 0) {
            step.kind = StructureTypeStep::Kind::Added;
            step.record = newCombination(data, threeOf(data.codes[0]) + "_" + threeOf(data.codes[1]) + "_" +
                                                   threeOf(data.codes[2]));
            return step;
        }
    }
    step.index = at - 1;
    const int direct = data.direct ? 1 : 0;
    step.kind = StructureTypeStep::Kind::AsItIs;
    if (!sameIgnoringCase(found.getCategoryName(), data.category) || found.getDirectDollar() != direct) {
        // A combination's texts are cut to their width, never refused.
        static_cast<void>(found.setCategoryName(data.category));
        found.setDirectDollar(direct);
        step.kind = StructureTypeStep::Kind::Changed;
    }
    step.record = found;
    return step;
}

StructureTypeFound structureTypeOf(ImportNameTable& names, const StructureTypeData& data, ImportNameRecord& found)
{
    if (names.findByCodesAndName(found, data.direct ? data.dataName : data.structureName, data.codes) != 0)
        return data.direct && found.getDirectDollar() == 0 ? StructureTypeFound::NotDirect : StructureTypeFound::Found;
    if (data.direct) return StructureTypeFound::NoDirectType;
    if (names.findByCodes(found, data.codes) == 0) found.clear();
    return StructureTypeFound::OnlyDirect;
}
