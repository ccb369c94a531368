/*
 * Holds the study's computation options in memory and moves them to and from a one-record table.
 * One list of 58 entries drives the work: entry n - 1 describes field n, whose number sits in slot
 * n of m_values, while the one text field lives in m_separators. Construction lays out the fields,
 * binds them by description and sets defaults. Numeric setters then change only the held values,
 * and a store copies these into the field objects before writing the record. Loads and stores also
 * keep a snapshot, against which a later change is detected.
 */
#include "EconGlobalParameters.h"

#include "StatusCodes.h"

#include <cstring>

namespace {

// Pairs a field's layout in the table with its treatment here. An unbound field is still created
// as a column, but it gets no field index, so loads and stores pass over it and setDefaults leaves
// its slot alone.
struct OptionField {
    DbfFieldDefinition definition;
    bool bound;
    // A double serves integer and decimal fields alike, such as 500 and 0.99. The 0 given for the
    // text field has no effect on its text, since setDefaults supplies the tab separately.
    double defaultValue;
};

// Field n of the table is entry n - 1.
const OptionField kOptions[EconGlobalParameters::kFieldCount] = {
    {{"NU_SIM", 'N', 10, 0, 0, "ECON SD NUM SIM     ", 0}, true, 500},
    {{"MIN_NU_INT", 'N', 4, 0, 0, "MIN SD ORDS         ", 0}, true, 35},
    {{"MAX_NU_INT", 'N', 4, 0, 0, "MAX SD ORDS         ", 0}, true, 60},
    {{"TRACE_LEV", 'N', 4, 0, 0, "ECON TRACE LEVEL    ", 0}, true, 1},
    {{"FL_APTRACE", 'N', 2, 0, 0, "APPEND TRACE        ", 0}, false, 0},
    {{"FL_DETAILS", 'N', 2, 0, 0, "ECON STRUC DETAILS  ", 0}, true, 1},
    {{"FL_APDETAI", 'N', 2, 0, 0, "APPEND STRUC DETAIL ", 0}, true, 0},
    {{"FL_STDDEV", 'N', 2, 0, 0, "ECON TRACE STD-DEV  ", 0}, true, 0},
    {{"FL_APSD", 'N', 2, 0, 0, "APPEND STD-DEV      ", 0}, false, 0},
    {{"TRACE", 'N', 2, 0, 0, "ECON TRACE S-$      ", 0}, true, 0},
    {{"STD_TRACE", 'N', 2, 0, 0, "ECON TRACE STD-DEV  ", 0}, false, 0},
    {{"SEPARATORS", 'C', 20, 0, 0, "ECON SEPARATORS     ", 0}, true, 0},
    {{"UPD_IMPORT", 'N', 2, 0, 0, "ECON UPDATE IMPORT  ", 0}, true, 0},
    {{"FL_ADDUSTR", 'N', 2, 0, 0, "ADD STRUC IMPORT UPD", 0}, false, 0},
    {{"EXP_ALL", 'N', 2, 0, 0, "EXPORT ALL          ", 0}, true, 0},
    {{"EXP_PLAN", 'N', 2, 0, 0, "EXPORT PLANS        ", 0}, true, 0},
    {{"EXP_YEAR", 'N', 2, 0, 0, "EXPROT YEARS        ", 0}, true, 0},
    {{"EXP_STRM", 'N', 2, 0, 0, "EXPORT STREAMS      ", 0}, true, 0},
    {{"EXP_RCH", 'N', 2, 0, 0, "EXPORT REACHES      ", 0}, true, 0},
    {{"EXP_CAT", 'N', 2, 0, 0, "EXPORT CATEGORIES   ", 0}, true, 0},
    {{"EXP_OCCTYP", 'N', 2, 0, 0, "EXPORT OCCTYPES     ", 0}, true, 0},
    {{"EXP_MODULE", 'N', 2, 0, 0, "EXPORT MODULES      ", 0}, true, 0},
    {{"EXP_STRUCT", 'N', 2, 0, 0, "EXPORT STRUCTURES   ", 0}, true, 0},
    {{"EXP_WSP", 'N', 2, 0, 0, "EXPORT WSP          ", 0}, true, 0},
    {{"EXP_FREQFN", 'N', 2, 0, 0, "EXPORT PROB FUNCS   ", 0}, true, 0},
    {{"EXP_RATING", 'N', 2, 0, 0, "EXPORT RATING FUNCS ", 0}, true, 0},
    {{"EXP_LEVEE", 'N', 2, 0, 0, "EXPORT LEVEES       ", 0}, true, 0},
    {{"EXP_STGDMG", 'N', 2, 0, 0, "EXPORT STAGE-DAMAGE ", 0}, true, 0},
    {{"TRACEL_EAD", 'N', 4, 0, 0, "EAD TRACE LEVEL     ", 0}, true, 0},
    {{"MAXEADSIM", 'N', 8, 0, 0, "EAD MAX SIM         ", 0}, true, 500000},
    {{"MINEADSIM", 'N', 8, 0, 0, "EAD MIN SIM         ", 0}, true, 100},
    {{"USENEWORDR", 'N', 2, 0, 0, "EAD USE NEW ORDER   ", 0}, true, 2},
    {{"USEMATCH", 'N', 2, 0, 0, "EAD USE MATCH       ", 0}, true, 1},
    {{"PROBMATLOW", 'F', 8, 5, 0, "EAD PROB MATCH LO   ", 0}, true, 0.99},
    {{"PROBMATHI", 'F', 8, 5, 0, "EAD PROB MATCH HI   ", 0}, true, 0.01},
    {{"FL_POPCMP", 'N', 2, 0, 0, "COMPUTE POPULATION  ", 0}, false, 0},
    {{"FL_UP_IAID", 'N', 2, 0, 0, "UPDATE STRUCTURE RCH", 0}, false, 0},
    {{"FL_STRCSD", 'N', 2, 0, 0, "STORE STRUC STG-DMG ", 0}, false, 0},
    {{"FL_STRCPD", 'N', 2, 0, 0, "STORE STRUC PROB-DMG", 0}, false, 0},
    {{"FL_TRUNCLV", 'N', 2, 0, 0, "TRUNCATE DMG DETAIL ", 0}, false, 0},
    {{"FL_AUTOSN", 'N', 2, 0, 0, "AUTO GEN FUNC NAMES ", 0}, false, 0},
    {{"STO_EADRES", 'N', 2, 0, 0, "EAD STO EAD         ", 0}, true, 0},
    {{"STO_QFRES", 'N', 2, 0, 0, "EAD STO Q-PROB      ", 0}, true, 1},
    {{"STO_QSRES", 'N', 2, 0, 0, "EAD STO S-Q         ", 0}, true, 1},
    {{"STO_SDRES", 'N', 2, 0, 0, "EAD STO S-$         ", 0}, true, 1},
    {{"STO_FDRES", 'N', 2, 0, 0, "EAD STO PROB-$      ", 0}, true, 1},
    {{"STO_SFRES", 'N', 2, 0, 0, "EAD STO S-PROB      ", 0}, true, 1},
    {{"STO_NOVLT", 'N', 2, 0, 0, "EAD VLT STO NONE    ", 0}, true, 0},
    {{"STO_LIMCL", 'N', 2, 0, 0, "GUI STO LIMCL       ", 0}, true, 0},
    {{"STO_ORDER", 'N', 2, 0, 0, "EAD STO ORDER STATS ", 0}, true, 0},
    {{"STO_INPFUN", 'N', 2, 0, 0, "EAD STO INPUT FUNCS ", 0}, true, 1},
    {{"STO_EADIST", 'N', 2, 0, 0, "EAD STO EAD DISTRIB ", 0}, true, 2},
    {{"STO_EADCAT", 'N', 2, 0, 0, "EAD STO EAD BY CAT  ", 0}, true, 1},
    {{"STO_AEPDIS", 'N', 2, 0, 0, "EAD STO AEP         ", 0}, true, 2},
    {{"STO_EADINP", 'N', 2, 0, 0, "EAD STO INP         ", 0}, true, 0},
    {{"STO_EVTDIS", 'N', 2, 0, 0, "EAD STO EVENT DIST  ", 0}, true, 1},
    {{"EADCALCLEV", 'N', 2, 0, 0, "EAD CALCLEVEE METHOD", 0}, true, 1},
    {{"NUMREPSTOR", 'N', 8, 0, 0, "EAD NUM REP STO     ", 0}, true, 20},
};

// The only 'C' field. Its text is kept in m_separators, so slot 12 of m_values never reaches the
// table.
constexpr int kSeparatorsField = 12;

// Copies the layouts out of kOptions into the contiguous array that defineFields takes, with one
// extra entry at the end.
std::array<DbfFieldDefinition, EconGlobalParameters::kFieldCount + 1> fieldDefinitions()
{
    std::array<DbfFieldDefinition, EconGlobalParameters::kFieldCount + 1> out{};
    for (int i = 0; i < EconGlobalParameters::kFieldCount; ++i) out[static_cast<std::size_t>(i)] = kOptions[i].definition;
    // The blank entry closes the list, which makes 59 entries for 58 fields.
    out[EconGlobalParameters::kFieldCount] = DbfFieldDefinition{"", 0, 0, 0, 0, "", 0};
    return out;
}

// Must stay below kOptions, because it is built from that list and objects in one source file are
// initialised in the order they are defined.
const std::array<DbfFieldDefinition, EconGlobalParameters::kFieldCount + 1> kDefinitions = fieldDefinitions();

}  // namespace

// The order matters: binding searches the fields that defineStructure has laid out, and
// setDefaults writes the separator through the index that binding found. The calls are qualified
// because an override in a derived class cannot run during this constructor.
EconGlobalParameters::EconGlobalParameters()
{
    m_fieldIndex.fill(-1);
    setFileName(kTableName);
    EconGlobalParameters::defineStructure();
    EconGlobalParameters::bindFields();
    setDefaults();
}

void EconGlobalParameters::defineStructure()
{
    defineFields(static_cast<int>(kDefinitions.size()), kDefinitions.data());
}

void EconGlobalParameters::bindFields()
{
    m_fieldIndex.fill(-1);
    // Field numbers start at 1, so slot 0 of the index and value arrays stays unused. Skipped
    // fields keep the -1 set above.
    for (int n = 1; n <= kFieldCount; ++n) {
        if (!kOptions[n - 1].bound) continue;
        const int index = findFieldByDescription(kOptions[n - 1].definition.description);
        // Two fields share "ECON TRACE STD-DEV": the first one found is the bound one.
        m_fieldIndex[static_cast<std::size_t>(n)] = index;
    }
}

// Unlike setDefaults, this resets the slots of unbound fields too. The field objects of the
// numeric fields keep their contents until the next putValues.
void EconGlobalParameters::clearValues()
{
    m_values.fill(0.0);
    m_values[34] = -901.0;
    m_values[35] = -901.0;
    setSeparators("");
}

void EconGlobalParameters::setDefaults()
{
    for (int n = 1; n <= kFieldCount; ++n) {
        if (kOptions[n - 1].bound) m_values[static_cast<std::size_t>(n)] = kOptions[n - 1].defaultValue;
    }
    // Runs after the loop because the separator is text and also has to reach its field object,
    // which the numeric defaults do only at a store.
    setSeparators("\t");
}

// Counts the characters before the first asterisk, stopping at 20, and keeps that many. For
// example, ",;*x" keeps ",;" and an empty text keeps nothing.
void EconGlobalParameters::setSeparators(std::string_view text)
{
    m_separators.clear();
    std::size_t copied = 0;
    while (copied < text.size() && text[copied] != '*' && copied < static_cast<std::size_t>(kSeparatorWidth)) ++copied;
    m_separators.assign(text.substr(0, copied));
    // A count of 20 means no asterisk came within the first 20 characters, so the text is replaced
    // as a whole rather than cut short.
    if (copied == static_cast<std::size_t>(kSeparatorWidth)) m_separators = "\t*";
    if (DbfFieldValue* field = getField(m_fieldIndex[kSeparatorsField])) field->setText(m_separators);
}

void EconGlobalParameters::setAllExportFlags(int value)
{
    // Relies on the export flags lying side by side in kOptions, from EXP_PLAN at 16 to EXP_STGDMG
    // at 28. A field inserted before or among them shifts these numbers, as it does those used by
    // the getters and setters.
    for (int n = 16; n <= 28; ++n) setInt(n, value);
}

// The field type picks the setter. Only 'F' fields keep their decimals: 0.99 sent through the
// integer branch would be stored as 0.
void EconGlobalParameters::putValues()
{
    for (int n = 1; n <= kFieldCount; ++n) {
        DbfFieldValue* field = getField(m_fieldIndex[static_cast<std::size_t>(n)]);
        if (!field) continue;
        const char type = static_cast<char>(kOptions[n - 1].definition.type);
        if (type == 'C')
            field->setText(m_separators);
        else if (type == 'F')
            field->setDouble(m_values[static_cast<std::size_t>(n)]);
        else
            field->setInt(static_cast<int>(m_values[static_cast<std::size_t>(n)]));
    }
}

// Stores whatever values are held at the time, which are the defaults only if no setter or load
// has run since construction. A failed create skips the store and returns its own code.
int EconGlobalParameters::createWithDefaults(int mode)
{
    const int rc = create();
    return rc == 0 ? storeRecord(mode) : rc;
}

// The read's code is kept and returned at the end; the values are taken from the field objects
// whatever that code is. Unbound fields keep the value they held.
int EconGlobalParameters::loadRecord()
{
    const int rc = readRecord();
    for (int n = 1; n <= kFieldCount; ++n) {
        DbfFieldValue* field = getField(m_fieldIndex[static_cast<std::size_t>(n)]);
        if (!field || n == kSeparatorsField) continue;
        if (kOptions[n - 1].definition.type == 'F')
            m_values[static_cast<std::size_t>(n)] = field->getDouble();
        else
            m_values[static_cast<std::size_t>(n)] = field->getInt();
    }
    // Only the first character of a stored separator text is kept.
    if (DbfFieldValue* field = getField(m_fieldIndex[kSeparatorsField]))
        setSeparators(field->getText().substr(0, 1));
    // Taken after the separator has been shortened, so a record holding ",;" loads as "," and
    // still counts as unchanged.
    m_storedValues = m_values;
    m_storedSeparators = m_separators;
    return rc;
}

int EconGlobalParameters::storeRecord(int)
{
    if (!isOpen()) return failWith(kStatusFileError);
    // The record is written from the field objects, so the held values must be copied there first.
    putValues();
    if (const int rc = writeSingleRecord()) return failWith(rc);
    // The snapshot moves only once the record has been written, so after a failed write the
    // changed values still count as not stored.
    m_storedValues = m_values;
    m_storedSeparators = m_separators;
    return flush() == 0 ? 0 : failWith(kStatusFileError);
}

int EconGlobalParameters::writeAndFlush(int mode)
{
    if (storeRecord(mode) != 0) return lastStatusCode;
    return flush() == 0 ? 0 : failWith(kStatusFileError);
}

int EconGlobalParameters::saveAndClose(int mode)
{
    // The close runs even when the write failed, so the table is not left open. The write's code
    // takes precedence over that of the close.
    const int written = writeAndFlush(mode);
    const int closed = close();
    return written != 0 ? written : closed;
}
