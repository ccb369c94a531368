/*
 * Keeps the study's standard probabilities in memory and moves them to and from their one-column
 * table with the static table routines of WspProbabilities. The list starts with the eight
 * defaults, so it is usable before readTable. One global pointer names the installed manager,
 * which WspProbabilities::setStandardProbabilities asks for its list.
 */
#include "WspStandardProbabilities.h"

namespace {

const DbfFieldDefinition kStandardFields[] = {
    {"PROB_PROF", 'F', 10, 5, 0, "PROB STD            ", 0},
    {"", 0, 0, 0, 0, "", 0},
};
const DbfTagDefinition kStandardTags[] = {
    {"T_STD_EXC", "PROB_PROF", ".NOT. DELETED()", 20, 0, ""},
    {"", "", "", 0, 0, ""},
};

WspStandardProbabilities* g_standard = nullptr;

}  // namespace

WspStandardProbabilities::WspStandardProbabilities()
{
    setDefaults();
    WspStandardProbabilities::defineStructure();
    WspStandardProbabilities::bindFields();
}

WspStandardProbabilities::~WspStandardProbabilities()
{
    // A manager that is destroyed while installed takes itself out, so the global never points to
    // a dead object; another installed manager stays.
    if (g_standard == this) g_standard = nullptr;
}

void WspStandardProbabilities::defineStructure()
{
    defineFields(2, kStandardFields);
    defineTags(2, kStandardTags);
}

// The one field is read by its number.
void WspStandardProbabilities::bindFields() {}

int WspStandardProbabilities::setDefaults()
{
    m_list.setProbabilities(WspProbabilities::kDefaultCount, WspProbabilities::kDefaults);
    return WspProbabilities::kDefaultCount;
}

int WspStandardProbabilities::readTable() { return WspProbabilities::readTableInto(*this, m_list); }
int WspStandardProbabilities::writeTable() { return WspProbabilities::writeTableFrom(*this, m_list); }

WspStandardProbabilities* studyStandardProbabilities() { return g_standard; }

// Ownership does not change hands: the caller gets the previous pointer back and can reinstall it.
WspStandardProbabilities* setStudyStandardProbabilities(WspStandardProbabilities* manager)
{
    WspStandardProbabilities* previous = g_standard;
    g_standard = manager;
    return previous;
}
