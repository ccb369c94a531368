#include "StudyParameters.h"

#include "DamageCategoryList.h"
#include "DamagedFiles.h"
#include "EquivalentResultsStorage.h"
#include "FileOps.h"
#include "HostServices.h"
#include "ListTables.h"
#include "NumberConversion.h"
#include "PlanList.h"
#include "StatusCodes.h"
#include "Study.h"
#include "StudyLinks.h"
#include "TextUtil.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace fs = std::filesystem;

namespace {

const DbfFieldDefinition kStudyFields[] = {
    {"STY_DBVER", 'C', 32, 0, 0, "DATABASE VERSION CHR", 0},
    {"STY_NAME", 'C', 32, 0, 0, "STUDY NAME          ", 0},
    {"STY_DESC", 'C', 64, 0, 0, "STUDY DESCRIPTION   ", 0},
    {"STY_NOTES", 'M', 10, 0, 0, "STUDY NOTES         ", 0},
    {"STY_SUNITS", 'N', 1, 0, 0, "SYSTEM UNITS        ", 0},
    {"STY_MUNITS", 'C', 16, 0, 0, "MONETARY UNITS      ", 0},
    {"STY_PLIFE", 'N', 3, 0, 0, "PROJECT LIFE        ", 0},
    {"STY_DRATE", 'F', 10, 4, 0, "DISCOUNT RATE       ", 0},
    {"STY_PYEAR", 'N', 4, 0, 0, "PRICE YEAR          ", 0},
    {"STY_PNDX", 'F', 10, 3, 0, "PRICE INDEX         ", 0},
    {"STY_BPYEAR", 'N', 4, 0, 0, "PRICE YEAR BASE     ", 0},
    {"STY_BPNDX", 'F', 10, 3, 0, "PRICE INDEX BASE    ", 0},
    {"STY_WOPLAN", 'N', 10, 0, 0, "ID WITHOUT PLAN     ", 0},
    {"", 0, 0, 0, 0, nullptr, 0},
};
constexpr int kStudyFieldCount = static_cast<int>(sizeof kStudyFields / sizeof kStudyFields[0]);

enum Field { kVersion, kName, kDescription, kNotes, kSystemUnits, kMonetaryUnits, kProjectLife, kDiscountRate,
             kPriceYear, kPriceIndex, kBasePriceYear, kBasePriceIndex, kWithoutPlan };

constexpr const char* kTooLong = "A character string is too long for its field";
constexpr int kStyFirstLineWidth = 38;
constexpr int kStyMaxLines = 100;

std::string trailingBlanksCut(std::string_view text)
{
    std::string copy(text);
    trimTrailingBlanks(copy);
    return copy;
}

// Whether a numeric field's stored text reads as a number: blanks (no value) and the asterisks
// of a number too wide for its field read as the engine reads them; anything else must be a
// number from its first character to its last.
bool readsAsNumber(std::string_view stored)
{
    // Zero bytes pad a number as blanks do.
    std::string text(stored);
    std::replace(text.begin(), text.end(), '\0', ' ');
    text = trimmedBlanks(text);
    if (text.empty() || text.find_first_not_of('*') == std::string::npos) return true;
    const numconv::Reading number = numconv::readDouble(text);
    return number.complete() && std::isfinite(number.value);
}

PlanList* openPlanList()
{
    PlanList* plans = studyLinks().planList();
    return plans && plans->isOpen() ? plans : nullptr;
}

// The file of that name in the folder, matched without regard to case; the name as given when
// no entry matches.
int writeVersionFile(const fs::path& file)
{
    errno = 0;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (out) {
        out << VersionInfo::kCurrentVersionId;
        out.close();
    }
    if (out) return 0;
    noteFileNotWritten(file.string(), errno);
    return failWith(kStatusFileError);
}

} // namespace

StudyParameters::StudyParameters(const std::string& tableName)
{
    setFileName(tableName);
    StudyParameters::defineStructure();
    StudyParameters::bindFields();
}

StudyParameters::~StudyParameters() = default;

void StudyParameters::defineStructure() { defineFields(kStudyFieldCount, kStudyFields); }

void StudyParameters::bindFields()
{
    for (int i = 0; i < 13; ++i) m_fieldIndex[i] = findFieldByDescription(kStudyFields[i].description);
}

// ---- Record ----------------------------------------------------------------------------------

int StudyParameters::readRecord()
{
    if (!isOpen()) return failWith(kStatusFileNotOpened);
    if (positionAt(1) != 0) return 0;  // no record yet: the values stay
    const int kept = m_writeThrough;
    m_writeThrough = 0;
    int rc = DbfFileManager::readRecord();
    // The period and rate discount every equivalent annual damage: bytes that do not read as a
    // number are damage, not a value to replace with another.
    for (Field which : {kProjectLife, kDiscountRate}) {
        const DbfFieldValue* field = getField(m_fieldIndex[which]);
        FIELD4* handle = field ? field->getHandle() : nullptr;
        if (rc != 0 || !handle) continue;
        const char* stored = f4str(handle);
        if (readsAsNumber(std::string_view(stored, f4len(handle)))) continue;
        noteDamagedFile("The table " + tableFilePath(getPath()) + " is damaged: its field " +
                        trailingBlanksCut(field->getName()) + " does not hold a number.");
        rc = kStatusFileNotOpened;
    }
    if (rc == 0) getValues();
    m_writeThrough = kept;
    return rc == 0 ? 0 : failWith(rc);
}

void StudyParameters::getValues()
{
    auto field = [this](Field which) { return getField(m_fieldIndex[which]); };
    // Nothing is written while the record is read, and the fields hold what the parameters took
    // before: the setters' codes have nothing to tell here.
    const int kept = m_writeThrough;
    m_writeThrough = 0;
    if (DbfFieldValue* f = field(kVersion)) m_versionId = f->getText();
    if (DbfFieldValue* f = field(kName)) static_cast<void>(setStudyName(trailingBlanksCut(f->getText()).substr(0, kNameWidth)));
    if (DbfFieldValue* f = field(kDescription)) static_cast<void>(setStudyDescription(f->getText()));
    if (DbfFieldValue* f = field(kNotes)) static_cast<void>(setStudyNotes(trailingBlanksCut(f->getText()).substr(0, kNotesWidth)));
    if (DbfFieldValue* f = field(kSystemUnits)) static_cast<void>(setSystemUnits(f->getInt()));
    if (DbfFieldValue* f = field(kMonetaryUnits)) static_cast<void>(setMonetaryUnits(trailingBlanksCut(f->getText()).substr(0, kMonetaryUnitsWidth)));
    if (DbfFieldValue* f = field(kPriceYear)) static_cast<void>(setPriceYear(f->getInt()));
    if (DbfFieldValue* f = field(kPriceIndex)) static_cast<void>(setPriceIndex(f->getDouble()));
    if (DbfFieldValue* f = field(kBasePriceYear)) static_cast<void>(setBasePriceYear(f->getInt()));
    if (DbfFieldValue* f = field(kBasePriceIndex)) static_cast<void>(setBasePriceIndex(f->getDouble()));
    // Assigned directly: reading never deletes results.
    if (DbfFieldValue* f = field(kProjectLife)) m_projectLife = f->getInt();
    if (DbfFieldValue* f = field(kDiscountRate)) m_discountRate = f->getDouble();
    if (DbfFieldValue* f = field(kWithoutPlan)) static_cast<void>(setWithoutPlanId(f->getInt()));
    if (m_projectLife < 1) m_projectLife = 51;
    if (m_discountRate < 0.01) m_discountRate = 7.5;
    m_writeThrough = kept;
}

void StudyParameters::putValues()
{
    auto field = [this](Field which) { return getField(m_fieldIndex[which]); };
    if (DbfFieldValue* f = field(kVersion)) f->setText(m_versionId);
    if (DbfFieldValue* f = field(kName)) f->setText(m_studyName);
    if (DbfFieldValue* f = field(kDescription)) f->setText(m_description);
    if (DbfFieldValue* f = field(kNotes)) f->setText(m_notes);
    if (DbfFieldValue* f = field(kSystemUnits)) f->setInt(m_systemUnits);
    if (DbfFieldValue* f = field(kMonetaryUnits)) f->setText(m_monetaryUnits);
    if (DbfFieldValue* f = field(kProjectLife)) f->setInt(m_projectLife);
    if (DbfFieldValue* f = field(kDiscountRate)) f->setDouble(m_discountRate);
    if (DbfFieldValue* f = field(kPriceYear)) f->setInt(m_priceYear);
    if (DbfFieldValue* f = field(kPriceIndex)) f->setDouble(m_priceIndex);
    if (DbfFieldValue* f = field(kBasePriceYear)) f->setInt(m_basePriceYear);
    if (DbfFieldValue* f = field(kBasePriceIndex)) f->setDouble(m_basePriceIndex);
    if (DbfFieldValue* f = field(kWithoutPlan)) f->setInt(m_withoutPlanId);
}

int StudyParameters::writeRecord()
{
    if (m_writeThrough == 0) return 0;
    if (!isOpen()) return failWith(kStatusFileNotOpened);
    putValues();
    return writeSingleRecord();
}

// Before the table is open (a study being created or opened) there is no record to rewrite.
int StudyParameters::writeThrough() { return m_writeThrough && isOpen() ? writeRecord() : 0; }

// A refused write leaves the record as it was (the engine drops the record's changes), and the
// value in memory with it: nothing computes with a value the study does not hold.
template <class T>
int StudyParameters::storeValue(T& member, T value)
{
    T before = std::move(member);
    member = std::move(value);
    const int rc = writeThrough();
    if (rc != 0) member = std::move(before);
    return rc;
}

void StudyParameters::resetToDefaults()
{
    m_writeThrough = 0;
    m_studyName.clear();
    m_description.clear();
    m_notes.clear();
    m_systemUnits = 1;
    m_monetaryUnits = "$1,000";
    m_projectLife = 50;
    m_discountRate = 4.0;
    m_priceYear = m_basePriceYear = 2013;
    m_priceIndex = m_basePriceIndex = 1.0;
    m_withoutPlanName = kWithoutPlanName;
    if (!getStudy()) {
        m_withoutPlanId = 0;
    } else if (!openPlanList()) {
        m_withoutPlanId = -1;
    } else {
        // A study without its "Without" plan (a conversion target) keeps the id the lookup left.
        static_cast<void>(setWithoutPlanByName(kWithoutPlanName));
    }
    m_versionNumber = m_versionInfo.getCurrentVersionNumber();
    m_versionId = VersionInfo::kCurrentVersionId;
    m_writeThrough = 1;
}

// ---- Values ----------------------------------------------------------------------------------

int StudyParameters::tooLong(std::string& member, std::string_view text, int width)
{
    std::string value = trailingBlanksCut(text);
    if (value.size() > static_cast<std::size_t>(width)) {
        member = value.substr(0, static_cast<std::size_t>(width));
        showNotice(kTooLong);
        return failWith(kStatusInvalidArgument);
    }
    return storeValue(member, std::move(value));
}

int StudyParameters::setStudyName(std::string_view text) { return tooLong(m_studyName, text, kNameWidth); }

int StudyParameters::setStudyDescription(std::string_view text)
{
    std::string value = trailingBlanksCut(text);
    if (value.size() > static_cast<std::size_t>(kDescriptionWidth)) value.resize(kDescriptionWidth);
    return storeValue(m_description, std::move(value));
}

int StudyParameters::setStudyNotes(std::string_view text) { return tooLong(m_notes, text, kNotesWidth); }

int StudyParameters::setMonetaryUnits(std::string_view text)
{
    return tooLong(m_monetaryUnits, text, kMonetaryUnitsWidth);
}

int StudyParameters::setSystemUnits(int units)
{
    return storeValue(m_systemUnits, units);
}

int StudyParameters::setPriceYear(int year)
{
    return storeValue(m_priceYear, year);
}

int StudyParameters::setPriceIndex(double index)
{
    return storeValue(m_priceIndex, index);
}

int StudyParameters::storePriceIndex(double index)
{
    DamageCategoryList* categories = studyLinks().categoryList();
    const double before = DamageCategory::effectiveFactor(DamageCategory::kUnset, m_priceIndex);
    const double after = DamageCategory::effectiveFactor(DamageCategory::kUnset, index);
    if (categories && categories->isOpen() && !DamageCategory::sameAsStored(before, after)) {
        // The categories without a factor of their own were computed with the index; one that
        // cannot be read is taken as one of them.
        for (int id : listedIds(categories)) {
            DamageCategory category;
            if (categories->readById(id, category) == 0 && category.getPriceFactor() != DamageCategory::kUnset)
                continue;
            if (const int rc = studyLinks().markComputedStageDamageOfCategory(id)) return failWith(rc);
        }
    }
    return setPriceIndex(index);
}

int StudyParameters::setBasePriceYear(int year)
{
    return storeValue(m_basePriceYear, year);
}

int StudyParameters::setBasePriceIndex(double index)
{
    return storeValue(m_basePriceIndex, index);
}

void StudyParameters::setDatabaseVersion(std::string_view text)
{
    m_versionId.assign(text.substr(0, std::min<std::size_t>(text.size(), VersionInfo::kIdWidth)));
    // A value whose write-through fails stays in memory and reaches the table with the next
    // parameter that is written.
    static_cast<void>(writeThrough());
}

namespace {

// The equivalent-annual-damage results of the open study were discounted with the old period
// of analysis or rate: they go before a new one is stored. 0 (also with no results table open),
// or the code of the delete refused: the caller then stores nothing, and the results the delete
// did not reach stay, computed with the values the study keeps.
int deleteEquivalentResults(StudyParameters::EquivalentResultsDelete* outcome)
{
    Study* study = getStudy();
    if (!study || !study->mp_equivalentResults || !study->mp_equivalentResults->isOpen()) return 0;
    const int rc = study->mp_equivalentResults->deleteAll();
    if (outcome)
        *outcome = rc == 0 ? StudyParameters::EquivalentResultsDelete::Made
                           : StudyParameters::EquivalentResultsDelete::Refused;
    return rc == 0 ? 0 : failWith(rc);
}

} // namespace

int StudyParameters::setProjectLife(int years)
{
    if (years != m_projectLife)
        if (const int rc = deleteEquivalentResults(nullptr)) return rc;
    return storeValue(m_projectLife, years);
}

int StudyParameters::setDiscountRate(double percent)
{
    if (percent != m_discountRate)
        if (const int rc = deleteEquivalentResults(nullptr)) return rc;
    return storeValue(m_discountRate, percent);
}

int StudyParameters::setPeriodAndRate(int years, double percent, EquivalentResultsDelete* results)
{
    if (results) *results = EquivalentResultsDelete::None;
    if (years != m_projectLife || percent != m_discountRate)
        if (const int rc = deleteEquivalentResults(results)) return rc;
    const int lifeBefore = m_projectLife;
    const double rateBefore = m_discountRate;
    m_projectLife = years;
    m_discountRate = percent;
    const int rc = writeThrough();
    if (rc != 0) {
        m_projectLife = lifeBefore;
        m_discountRate = rateBefore;
    }
    return rc;
}

// ---- The without-project plan ----------------------------------------------------------------

std::string StudyParameters::getWithoutPlanName()
{
    PlanList* plans = openPlanList();
    if (!plans) return {};
    std::string name;
    if (plans->findNameById(m_withoutPlanId, name) != 0) return {};
    return trailingBlanksCut(name);
}

int StudyParameters::setWithoutPlanId(int id)
{
    PlanList* plans = openPlanList();
    if (!plans) {
        m_withoutPlanId = -1;
        return 0;
    }
    const int rc = plans->seekId(id);
    if (rc == 0) m_withoutPlanId = id;
    const int marked = plans->markWithoutPlan(id);
    if (rc != 0) return failWith(kStatusNotFound);
    if (marked != 0) return failWith(marked);
    return writeThrough();
}

int StudyParameters::setWithoutPlanIdRaw(int id)
{
    m_withoutPlanId = id;
    return 0;
}

int StudyParameters::setWithoutPlanByName(std::string_view name)
{
    PlanList* plans = openPlanList();
    if (!plans) return failWith(kStatusUnknownPlan);
    const int id = plans->findIdByName(trimmedBlanks(name));
    if (id <= 0) return failWith(kStatusUnknownPlan);
    m_withoutPlanId = id;
    m_withoutPlanName = trimmedBlanks(name).substr(0, kNameWidth);
    if (const int rc = plans->markWithoutPlan(id)) return failWith(rc);
    return writeThrough();
}

int StudyParameters::isWithoutPlan(std::string_view name)
{
    PlanList* plans = openPlanList();
    if (!plans || m_withoutPlanId <= 0) return 0;
    const int id = plans->findIdByName(trimmedBlanks(name));
    return id > 0 && id == m_withoutPlanId ? m_withoutPlanId : 0;
}

int StudyParameters::checkWithoutPlan()
{
    if (m_withoutPlanId > 0) {
        studyLinks().trace("\nThe Without plan exists; It is ID: " + std::to_string(m_withoutPlanId));
        return m_withoutPlanId;
    }
    PlanList* plans = openPlanList();
    const int id = plans ? plans->findIdByName(kWithoutPlanName) : -1;
    if (id > 0) {
        // The plan was found above; a record that cannot be written keeps the id in memory for
        // this run, and the check finds the plan again in the next.
        static_cast<void>(setWithoutPlanId(id));
        m_writeThrough = 1;
        static_cast<void>(writeRecord());
        studyLinks().trace("\nZEB has set the Without plan to: " + getWithoutPlanName());
    } else {
        studyLinks().trace("\nThe Without plan has not been set and ZEB cannot find the Without plan.");
    }
    return m_withoutPlanId;
}

// ---- Study files -----------------------------------------------------------------------------

const std::string& StudyParameters::setStudyFile(const std::string& studyFolder, const std::string& styPath)
{
    setDirectory(studyFolder);
    m_styFile.clear();
    m_styFile.splitPath(styPath);
    m_styFile.getStudyName();
    m_copyPath.clear();
    m_copyFolder.clear();
    return getDirectory();
}

int StudyParameters::checkStudyFiles()
{
    m_studyExists = m_styReadable = m_folderExists = m_studyTableExists = 0;

    // The ".sty" file is only read: a read-only one still names a study.
    const fs::path sty = zebos::existingNoCase(fs::path(m_styFile.getPath()));
    std::ifstream in(sty, std::ios::binary);
    if (in) {
        m_styReadable = 1;
        std::string first;
        int lines = 0;
        for (std::string line; lines < kStyMaxLines && std::getline(in, line);) {
            if (lines == 0) first = line.substr(0, kStyFirstLineWidth);
            ++lines;
        }
        const int matched = m_versionInfo.matchVersionId(first);
        std::cout << "\nNumber of lines in sty file: " << lines << std::endl;
        if (lines > 1 || matched == 0) m_versionInfo.matchVersionId(VersionInfo::kCorruptMark);
        m_versionNumber = m_versionInfo.getVersionNumber();
    }

    const std::string& folder = getDirectory();
    std::error_code error;
    m_folderExists = !folder.empty() && fs::is_directory(folder, error) ? 1 : 0;
    std::cout << (m_folderExists ? "The subdirectory exists: " : "The subdirectory does not exist: ") << folder
              << std::endl;

    if (m_folderExists) {
        const fs::path table = zebos::findNoCase(folder, std::string(kTableName) + ".dbf");
        m_studyTableExists = !table.empty() && fs::is_regular_file(table, error) ? 1 : 0;
    }
    m_studyExists = m_styReadable && m_folderExists && m_studyTableExists ? 1 : 0;
    return m_studyExists;
}

int StudyParameters::writeStyVersion()
{
    return writeVersionFile(zebos::existingNoCase(fs::path(m_styFile.getPath())));
}

int StudyParameters::writeStyBackup()
{
    const fs::path backup = fs::path(getDirectory()) / (m_styFile.getStudyName() + ".styBackup");
    return writeVersionFile(zebos::existingNoCase(backup));
}

const std::string& StudyParameters::makeOldDbCopyFolder()
{
    m_copyFolder.clear();
    const std::string base = getDirectory() + "_oldDb_Copy_";
    for (unsigned n = 0; n <= 999; ++n) {
        char number[8];
        std::snprintf(number, sizeof number, "%03u", n);
        std::error_code error;
        if (fs::create_directory(base + number, error)) {
            m_copyFolder.setPath(base + number);
            break;
        }
    }
    const std::string name = m_styFile.getStudyName();
    m_copyPath.setPath(m_copyFolder.getPath().empty() ? "/" + name
                                                       : (fs::path(m_copyFolder.getPath()) / name).string());
    return m_copyPath.getPath();
}

const std::string& StudyParameters::createCopyFolder()
{
    std::error_code error;
    if (!m_copyPath.getPath().empty()) fs::create_directories(m_copyPath.getPath(), error);
    return m_copyPath.getPath();
}
