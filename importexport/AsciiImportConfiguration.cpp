// Import of the configuration records (plans, analysis years, streams, damage reaches, damage
// categories, structure modules and their assignments) and the creating lookups through which
// every handler turns a name into an id, creating what the study lacks.

#include "AsciiImport.h"

#include "DamageCategoryList.h"
#include "DamageFunctionList.h"
#include "DamageReachList.h"
#include "PlanList.h"
#include "StatusCodes.h"
#include "StreamList.h"
#include "StructureModuleAssignManager.h"
#include "StructureModuleData.h"
#include "YearList.h"
#include "NumberConversion.h"
#include "TextUtil.h"

#include <cctype>
#include <cstdlib>

namespace {

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

}  // namespace

// ---- Plans, streams, categories, modules --------------------------------------------------------

void AsciiImport::importPlan()
{
    const std::string name = readName(field(kPlan, 0));
    m_workPlan.clear();
    noteRefused(m_workPlan.setName(name));
    if (name.empty() || !mp_plans) return;
    const bool exists = mp_plans->readObjectByName(name, m_workPlan) == 0;
    const std::string storedDescription = m_workPlan.getDescription();
    // An empty text is always taken.
    if (!exists || !m_updateSwitch) static_cast<void>(m_workPlan.setDescription(""));
    if (hasColumn(kPlan, 0)) noteRefused(m_workPlan.setName(name));
    if (hasColumn(kPlan, 1)) noteRefused(m_workPlan.setDescription(readDescription(field(kPlan, 1))));
    if (m_lineRefused) {
        logFailure("Failure to store the following Plan in Configuration: ", name, kStatusInvalidArgument,
                   m_lineNumber);
        return;
    }

    const int rc = mp_plans->seekName(name) == 0 ? mp_plans->replaceCurrent(m_workPlan) : mp_plans->append(m_workPlan);
    if (rc != 0) {
        logFailure("Failure to store the following Plan in Configuration: ", name, rc, m_lineNumber);
    } else {
        if (exists) noteLeftOut(kPlan, 1, name, storedDescription, m_workPlan.getDescription(), true);
        logLine("Plan " + name + " was successfully stored.");
        countStored(kCountPlans);
    }
    checkCancel();
}

void AsciiImport::importStream()
{
    const std::string name = readName(field(kStream, 0));
    m_workStream.clear();
    noteRefused(m_workStream.setName(name));
    if (name.empty() || !mp_streams) return;
    const bool exists = mp_streams->readObjectByName(name, m_workStream) == 0;
    const std::string storedDescription = m_workStream.getDescription();
    // An empty text is always taken.
    if (!exists || !m_updateSwitch) static_cast<void>(m_workStream.setDescription(""));
    if (hasColumn(kStream, 0)) noteRefused(m_workStream.setName(name));
    if (hasColumn(kStream, 1)) noteRefused(m_workStream.setDescription(readDescription(field(kStream, 1))));
    if (m_lineRefused) {
        logFailure("Failure to store the following Stream in Configuration: ", name, kStatusInvalidArgument,
                   m_lineNumber);
        return;
    }

    const int rc =
        mp_streams->seekName(name) == 0 ? mp_streams->replaceCurrent(m_workStream) : mp_streams->append(m_workStream);
    if (rc != 0) {
        logFailure("Failure to store the following Stream in Configuration: ", name, rc, m_lineNumber);
    } else {
        if (exists) noteLeftOut(kStream, 1, name, storedDescription, m_workStream.getDescription(), true);
        logLine("Stream " + name + " was successfully stored.");
        countStored(kCountStreams);
    }
    checkCancel();
}

void AsciiImport::importCategory()
{
    const std::string name = readName(field(kCategory, 0));
    m_workCategory.clear();
    noteRefused(m_workCategory.setName(name));
    if (name.empty() || !mp_categories) return;
    mp_categories->savePosition();
    // The table's own order, which it has.
    static_cast<void>(mp_categories->setOrder(DbfFileZbDataManager::kOrderName));
    const bool exists = mp_categories->readByName(name, m_workCategory) == 0;
    const DamageCategory stored = m_workCategory;
    if (!exists || !m_updateSwitch) {
        // An empty text is always taken.
        static_cast<void>(m_workCategory.setDescription(""));
        noteRefused(m_workCategory.setPriceFactor(1.0));
    }
    if (hasColumn(kCategory, 0)) noteRefused(m_workCategory.setName(name));
    if (hasColumn(kCategory, 1)) noteRefused(m_workCategory.setDescription(readDescription(field(kCategory, 1))));
    if (hasColumn(kCategory, 2)) {
        const std::string factor = field(kCategory, 2);
        noteRefused(m_workCategory.setPriceFactor(factor.empty() ? -901.0 : readNumber(factor, getKeyword(kCategory, 2))));
    }
    if (m_lineRefused) {
        // The position saved above is taken back.
        static_cast<void>(mp_categories->restorePosition());
        logFailure("Failure to store the following Damage Category in Configuration: ", name, kStatusInvalidArgument,
                   m_lineNumber);
        return;
    }
    const int rc = mp_categories->seekName(name) == 0 ? mp_categories->replace(m_workCategory)
                                                       : mp_categories->append(m_workCategory);
    // The position saved above is taken back.
    static_cast<void>(mp_categories->restorePosition());
    if (rc != 0) {
        logFailure("Failure to store the following Damage Category in Configuration: ", name, rc, m_lineNumber);
    } else {
        if (exists) {
            noteLeftOut(kCategory, 1, name, stored.getDescription(), m_workCategory.getDescription(), true);
            noteLeftOut(kCategory, 2, name, numconv::shortest(stored.getPriceFactor()),
                        numconv::shortest(m_workCategory.getPriceFactor()), true);
        }
        logLine("Damage Category " + name + " was successfully stored.");
        countStored(kCountCategories);
    }
    checkCancel();
}

void AsciiImport::importModule()
{
    const std::string name = readName(field(kModule, 0));
    m_workModule.clear();
    noteRefused(m_workModule.setName(name));
    if (name.empty() || !mp_modules) return;
    mp_modules->savePosition();
    // The table's own order, which it has.
    static_cast<void>(mp_modules->setOrder(DbfFileZbDataManager::kOrderName));
    const bool exists = mp_modules->readByName(name, m_workModule) == 0;
    const std::string storedDescription = m_workModule.getDescription();
    // An empty text is always taken.
    if (!exists || !m_updateSwitch) static_cast<void>(m_workModule.setDescription(""));
    if (hasColumn(kModule, 0)) noteRefused(m_workModule.setName(name));
    if (hasColumn(kModule, 1)) noteRefused(m_workModule.setDescription(readDescription(field(kModule, 1))));
    if (m_lineRefused) {
        // The position saved above is taken back.
        static_cast<void>(mp_modules->restorePosition());
        logFailure("Failure to store the following Structure Module in Configuration: ", name, kStatusInvalidArgument,
                   m_lineNumber);
        return;
    }
    int rc = 0;
    if (mp_modules->seekName(name) == 0)
        rc = mp_modules->replaceModuleAt(mp_modules->currentRecordNo(), m_workModule);
    else
        rc = mp_modules->addModule(m_workModule);
    // The position saved above is taken back.
    static_cast<void>(mp_modules->restorePosition());
    if (rc != 0) {
        logFailure("Failure to store the following Structure Module in Configuration: ", name, rc, m_lineNumber);
    } else {
        if (exists) noteLeftOut(kModule, 1, name, storedDescription, m_workModule.getDescription(), true);
        logLine("Structure Module " + name + " was successfully stored.");
        ++m_storedTotal;
    }
    checkCancel();
}

// The module's assignment to the plan and year goes through the module manager, which keeps the
// module's count of assignments; an assignment already there is left as it is.
void AsciiImport::importModuleAssignment()
{
    if (!mp_moduleManager || !mp_modules || !mp_plans || !mp_years) return;
    const std::string planName = trimmedBlanks(field(kModuleAssignment, 0));
    const std::string yearName = trimmedBlanks(field(kModuleAssignment, 1));
    const std::string moduleName = trimmedBlanks(field(kModuleAssignment, 2));
    if (planName.empty() || yearName.empty() || moduleName.empty()) return;
    if (m_lineRefused) {
        logFailure("Failure to assign the following Structure Module: ", moduleName + ", " + planName + ", " + yearName,
                   kStatusInvalidArgument, m_lineNumber);
        return;
    }
    const int moduleId = mp_modules->findIdByName(moduleName);
    const int planId = mp_plans->findIdByName(planName);
    const int yearId = mp_years->findIdByName(yearName);
    if (moduleId > 0 && planId > 0 && yearId > 0 && mp_moduleManager->assignByIds(moduleId, planId, yearId) == 0)
        ++m_storedTotal;
}

// ---- Analysis years -----------------------------------------------------------------------------

std::vector<int> AsciiImport::firstYearNumbers(int limit)
{
    std::vector<int> numbers;
    if (!mp_years) return numbers;
    Year year;
    for (int rc = mp_years->goFirst(); rc == 0 && static_cast<int>(numbers.size()) < limit; rc = mp_years->goNext()) {
        if (mp_years->readCurrent(year) == 0) numbers.push_back(year.getYear());
    }
    return numbers;
}

void AsciiImport::importYear()
{
    if (!mp_years) return;
    const std::string text = trimmedBlanks(field(kYear, 0));
    // An empty field or a number below 1 drops the record without a word; a field that holds no
    // number, or one no year can hold, is refused with its warning.
    if (text.empty()) return;
    const int number = readInteger(text, getKeyword(kYear, 0));
    if (m_lineRefused) {
        logFailure("Failure to store the following Year in Configuration: ", text, kStatusInvalidArgument,
                   m_lineNumber);
        return;
    }
    if (number < 1) return;
    if (const std::string name = std::to_string(number); name.size() > kYearNameWidth) {
        // A function record names its year by the first 4 characters of its field: its records
        // would go to another year, or to none.
        logWarning(m_lineNumber, "the analysis year " + name + " has more than " + std::to_string(kYearNameWidth) +
                                     " digits, and the function records name a year by its first " +
                                     std::to_string(kYearNameWidth) + "; it is refused.");
        logFailure("Failure to store the following Year in Configuration: ", name, kStatusTextTooLong, m_lineNumber);
        return;
    }
    mp_years->savePosition();
    const int count = mp_years->getRecordCount();
    m_workYear.clear();
    noteRefused(m_workYear.setYear(number));
    // The table's own order, which it has.
    static_cast<void>(mp_years->setOrder(DbfFileZbDataManager::kOrderName));
    int rc = 0;
    if (mp_years->seekName(m_workYear.getName()) == 0) {
        rc = mp_years->replaceCurrent(m_workYear);
    } else if (count < 2) {
        rc = mp_years->append(m_workYear);
    } else {
        logLine("Maximum number of years is limited to 2 years.");
        rc = kStatusYearsAtMaximum;
    }
    // The position saved above is taken back.
    static_cast<void>(mp_years->restorePosition());
    if (rc != 0) {
        logFailure("Failure to store the following Year in Configuration: ", std::to_string(number), rc, m_lineNumber);
    } else {
        logLine("Year " + std::to_string(number) + " was successfully stored.");
        countStored(kCountYears);
    }
    checkCancel();
}

// ---- Damage reaches -----------------------------------------------------------------------------

void AsciiImport::importReach()
{
    if (!mp_reaches) return;
    const std::string name = readName(field(kReach, 0));
    const std::string streamName = readName(field(kReach, 2));
    m_workReach.clear();
    noteRefused(m_workReach.setName(name));
    if (streamName.empty() || name.empty()) return;

    // A stream the study lacks is added only when the reach is written: a line refused adds
    // none. On a new stream the reach is new.
    const int streamId = mp_streams ? mp_streams->findIdByName(streamName) : -1;
    const int existingId = streamId > 0 ? mp_reaches->findIdByNameInStream(streamId, name) : -1;
    // The reach as stored, whose values a block that leaves out their columns resets.
    DamageReach stored;
    bool storedRead = false;
    if (existingId > 0) {
        mp_reaches->savePosition();
        storedRead = mp_reaches->readById(existingId, stored) == 0;
        // The position saved above is taken back.
        static_cast<void>(mp_reaches->restorePosition());
    }
    // New or not: the reach starts from the defaults of a new reach; an existing one keeps its id
    // so that the rewrite finds it on its own stream.
    // An empty text is always taken.
    static_cast<void>(m_workReach.setDescription(""));
    // An unset station of a reach is always taken.
    static_cast<void>(m_workReach.setStation(DamageReach::kBeginning, -901.0));
    static_cast<void>(m_workReach.setStation(DamageReach::kIndex, -901.0));
    static_cast<void>(m_workReach.setStation(DamageReach::kEnding, -901.0));
    m_workReach.setBank(DamageReach::kBothBanks);
    if (existingId > 0) m_workReach.setId(existingId);

    auto station = [&](int keyword, int code) {
        if (!hasColumn(kReach, keyword)) return;
        const std::string text = field(kReach, keyword);
        noteRefused(m_workReach.setStation(code, text.empty() ? -901.0 : readNumber(text, getKeyword(kReach, keyword))));
    };
    if (hasColumn(kReach, 0)) noteRefused(m_workReach.setName(name));
    if (hasColumn(kReach, 1)) noteRefused(m_workReach.setDescription(readDescription(field(kReach, 1))));
    station(3, DamageReach::kBeginning);
    station(4, DamageReach::kEnding);
    if (hasColumn(kReach, 5)) {
        const std::string bank = upperCased(trimmedBlanks(field(kReach, 5)).substr(0, 16));
        int code = DamageReach::kBothBanks;
        if (!bank.empty() && (startsWith(bank, "LEFT") || startsWith(bank, "L")))
            code = DamageReach::kLeftBank;
        else if (!bank.empty() && (startsWith(bank, "RIGHT") || startsWith(bank, "R")))
            code = DamageReach::kRightBank;
        m_workReach.setBank(code);
    }
    station(6, DamageReach::kIndex);

    if (m_lineRefused) {
        logFailure("Failure to store the following Stream / Reach in Configuration: ", streamName + ", " + name,
                   kStatusInvalidArgument, m_lineNumber);
        return;
    }
    bool streamAdded = false;
    static_cast<void>(takeNameWriteCode());
    if (streamId < 1 && ensureStream(streamName, &streamAdded) < 1) {
        // The reach is stored on its stream or not at all.
        const int code = takeNameWriteCode();
        logNotAdded("stream", streamName);
        logFailure("Failure to store the following Stream / Reach in Configuration: ", streamName + ", " + name,
                   code != 0 ? code : kStatusUnknownStream, m_lineNumber);
        checkCancel();
        return;
    }
    if (streamAdded) logAddedFor(kReach, "stream", streamName, m_lineNumber);
    noteRefused(m_workReach.setStreamByName(streamName));
    if (m_lineRefused) {
        logFailure("Failure to store the following Stream / Reach in Configuration: ", streamName + ", " + name,
                   kStatusInvalidArgument, m_lineNumber);
        return;
    }
    int rc = 0;
    if (existingId > 0) {
        rc = mp_reaches->replace(m_workReach);
    } else {
        rc = mp_reaches->append(m_workReach);
        if (rc == 0) {
            int reachId = m_workReach.getId();
            m_reachLocator.add(streamName, name, m_workReach.getStreamId(), reachId, m_workReach.getBank(),
                               m_workReach.getStation(DamageReach::kBeginning),
                               m_workReach.getStation(DamageReach::kEnding));
        }
    }
    if (rc != 0) {
        logFailure("Failure to store the following Stream / Reach in Configuration: ", streamName + ", " + name, rc,
                   m_lineNumber);
    } else {
        if (storedRead) {
            // The option does not keep a reach's values: a stored reach is rewritten from a new one's.
            const DamageReach& written = m_workReach;
            noteLeftOut(kReach, 1, name, stored.getDescription(), written.getDescription(), false);
            for (const auto& [keyword, code] : {std::pair{3, DamageReach::kBeginning},
                                                std::pair{4, DamageReach::kEnding}, std::pair{6, DamageReach::kIndex}})
                noteLeftOut(kReach, keyword, name, numconv::shortest(stored.getStation(code)),
                            numconv::shortest(written.getStation(code)), false);
            noteLeftOut(kReach, 5, name, getBankWord(stored.getBank()), getBankWord(written.getBank()), false);
        }
        logLine("The stream/reach " + streamName + ", " + name + " was sucessfully stored.");
        countStored(kCountReaches);
    }
    checkCancel();
}

// ---- Creating lookups ---------------------------------------------------------------------------

int AsciiImport::ensurePlan(std::string_view name, bool* created)
{
    if (created) *created = false;
    const std::string wanted = trimmedBlanks(name);
    if (wanted.empty() || !mp_plans) return -1;
    mp_plans->savePosition();
    // The table's own order, which it has.
    static_cast<void>(mp_plans->setOrder(DbfFileZbDataManager::kOrderName));
    int id = mp_plans->findIdByName(wanted);
    if (id < 0) {
        Plan plan;
        plan.clear();
        noteRefused(plan.setName(wanted));
        // A text of ours that fits its field.
        static_cast<void>(plan.setDescription("Plan added during import"));
        if (const int rc = mp_plans->append(plan))
            m_nameWriteCode = rc;
        else
            id = mp_plans->findIdByName(wanted);
        if (created) *created = id >= 0;
    }
    // The position saved above is taken back.
    static_cast<void>(mp_plans->restorePosition());
    return id;
}

int AsciiImport::ensureYear(std::string_view text, bool* created)
{
    if (created) *created = false;
    const std::string wanted = trimmedBlanks(text);
    if (wanted.size() <= 3 || !mp_years) return -1;
    const int number = numconv::toInt(wanted);
    if (number < 1) return -1;
    mp_years->savePosition();
    // The table's own order, which it has.
    static_cast<void>(mp_years->setOrder(DbfFileZbDataManager::kOrderName));
    const std::vector<int> numbers = firstYearNumbers(10);
    const std::string name = std::to_string(number);
    int id = -1;
    bool held = false;
    for (int n : numbers) held = held || n == number;
    if (held) {
        id = mp_years->findIdByName(name);
    } else if (mp_years->getRecordCount() < 2) {
        Year year;
        year.clear();
        noteRefused(year.setYear(number));
        if (const int rc = mp_years->append(year))
            m_nameWriteCode = rc;
        else
            id = mp_years->findIdByName(name);
        if (created) *created = id >= 0;
    }
    // The position saved above is taken back.
    static_cast<void>(mp_years->restorePosition());
    return id;
}

int AsciiImport::ensureStream(std::string_view name, bool* created)
{
    if (created) *created = false;
    const std::string wanted = trimmedBlanks(name);
    if (wanted.empty() || !mp_streams) return -1;
    int id = mp_streams->findIdByName(wanted);
    if (id < 0) {
        Stream stream;
        stream.clear();
        noteRefused(stream.setName(wanted));
        // A text of ours that fits its field.
        static_cast<void>(stream.setDescription("Stream added during import"));
        if (const int rc = mp_streams->append(stream))
            m_nameWriteCode = rc;
        else
            id = mp_streams->findIdByName(wanted);
        if (created) *created = id >= 0;
    }
    return id;
}

int AsciiImport::ensureCategory(std::string_view name, bool* created)
{
    if (created) *created = false;
    const std::string wanted = trimmedBlanks(name);
    if (wanted.empty() || !mp_categories) return -1;
    int id = mp_categories->findIdByName(wanted);
    if (id < 0) {
        DamageCategory category;
        category.clear();
        noteRefused(category.setName(wanted));
        // A text of ours that fits its field.
        static_cast<void>(category.setDescription("Category added during import of Economics"));
        if (const int rc = mp_categories->append(category))
            m_nameWriteCode = rc;
        else
            id = mp_categories->findIdByName(wanted);
        if (created) *created = id >= 0;
    }
    return id;
}

int AsciiImport::ensureReach(std::string_view streamName, std::string_view reachName, bool* created)
{
    if (created) *created = false;
    const std::string stream = trimmedBlanks(streamName);
    const std::string name = trimmedBlanks(reachName);
    const int streamId = ensureStream(stream);
    if (name.empty() || stream.empty() || !mp_reaches) return -1;
    int id = -1;
    if (m_reachLocator.find(stream, name, id) > 0) return id;
    // A reach is added on its stream or not at all.
    if (streamId < 1) return -1;
    id = mp_reaches->findIdByNameInStream(streamId, name);
    if (id > 0) return id;
    DamageReach reach;
    reach.clear();
    noteRefused(reach.setName(name));
    // A text of ours that fits its field.
    static_cast<void>(reach.setDescription("Reach added during ASCII text import"));
    noteRefused(reach.setStreamByName(stream));
    reach.setBank(DamageReach::kLeftBank);
    // An unset station of a reach is always taken.
    static_cast<void>(reach.setStation(DamageReach::kBeginning, -901.0));
    static_cast<void>(reach.setStation(DamageReach::kIndex, -901.0));
    static_cast<void>(reach.setStation(DamageReach::kEnding, -901.0));
    if (const int rc = mp_reaches->append(reach)) {
        m_nameWriteCode = rc;
        return -1;
    }
    id = reach.getId();
    int added = id;
    m_reachLocator.add(stream, name, streamId, added, DamageReach::kLeftBank, -901.0, -901.0);
    if (created) *created = true;
    return id;
}

int AsciiImport::ensureOccupancyType(std::string_view name, std::string_view categoryName, bool* created)
{
    if (created) *created = false;
    const std::string wanted = trimmedBlanks(name);
    if (wanted.empty() || !mp_occupancyTypes) return -1;
    int id = -1;
    if (m_occupancyTable.find(wanted, id) > 0) return id;
    mp_occupancyTypes->savePosition();
    // The table's own order, which it has.
    static_cast<void>(mp_occupancyTypes->setOrder(DbfFileZbDataManager::kOrderName));
    // No category filter: nothing to refuse.
    static_cast<void>(mp_occupancyTypes->setWantedCategory(-1));
    id = mp_occupancyTypes->findIdByName(wanted);
    if (id < 0) {
        DamageFunction type;
        type.clear();
        noteRefused(type.setNameAndDirect(wanted, 0));
        // A text of ours that fits its field.
        static_cast<void>(type.setDescription("Occupancy Type added during import of Structures"));
        noteRefused(type.setCategoryByName(trimmedBlanks(categoryName)));
        UncertainPairedData empty;
        empty.clear();
        ErrorDistribution none;
        none.setType(0);
        for (int component = 0; component < 4; ++component) {
            noteRefused(type.setComponentTable(component, empty));
            noteRefused(type.setErrorDistribution(component, none));
        }
        type.setContentRatio(0.5);
        if (const int rc = mp_occupancyTypes->addDamageFunction(type))
            m_nameWriteCode = rc;
        else
            id = type.getId();
        if (created) *created = id >= 0;
    }
    // The position saved above is taken back.
    static_cast<void>(mp_occupancyTypes->restorePosition());
    if (id >= 0) m_occupancyTable.add(wanted, trimmedBlanks(categoryName), id);
    return id;
}
