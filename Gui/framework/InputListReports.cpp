/*
 * Fills the tables of the input list windows. Open prepares the header and the table, then calls
 * the window's own Fill, whose answer decides whether the window opens or is discarded. A Fill
 * either walks a list of the study with goFirst and goNext, writing one row per record shown, or
 * has a manager build a report that is copied into the table. The Fill methods use getStudy()
 * without a test of their own and rely on the one in Open, so they must be called through it.
 */
#include "InputListReports.h"

#include "HostWindows.h"
#include "Messages.h"
#include "ReportFilling.h"

#include "Table.h"

#include "ClassRegistry.h"
#include "Notices.h"
#include "NumberFormat.h"

#include "AggDamgFuncAssignManager.h"
#include "DamageCategory.h"
#include "DamageCategoryList.h"
#include "DamageFunction.h"
#include "DamageFunctionList.h"
#include "DamageReachList.h"
#include "ErrorDistribution.h"
#include "FreqFuncAssignManager.h"
#include "KeptListPosition.h"
#include "LeveeAssignManager.h"
#include "PlanList.h"
#include "RatingCurveAssignManager.h"
#include "ReportBuilders.h"
#include "StreamList.h"
#include "Structure.h"
#include "StructureList.h"
#include "StructureModule.h"
#include "StructureModuleAssignManager.h"
#include "StructureModuleData.h"
#include "Study.h"
#include "TextUtil.h"
#include "UnsetValue.h"
#include "WspAssignManager.h"

#include <functional>

namespace {

QString text(const std::string& value) { return QString::fromStdString(trimmedTrailingBlanks(value)); }

// Formats whatever value it gets, the unset one too; cells that should stay blank in that case go
// through formatOrEmpty.
QString format(const char* name, double value) { return kit::NumberFormat::fromResource(name).format(value); }

// A value of the format, empty when it is unset.
QString formatOrEmpty(const char* name, double value) { return isMissing(value) ? QString() : format(name, value); }

// The uncertainty of a depth-damage table: "NE" without rows, else its error type with "$" for
// a direct-dollar type and "%" for one in percent of the value.
QString tableUncertainty(const DamageFunction& type, int component)
{
    const UncertainPairedData* table = type.getComponentTable(component);
    // A component with no table at all is treated like one without rows.
    if (!table || table->getNumRows() < 1) return "NE";
    // The sign comes from the occupancy type as a whole, so all its components with rows carry the
    // same one.
    return errorTypeName(table->getErrorType()) + (type.getDirectDollar() ? "$" : "%");
}

// Walks the list in the order, the saved position given back afterwards; records that are not
// stored (id below 1: the blank new record) take no row. Each row shows the name and the
// description in columns 0 and 1, then what the caller adds.
template <class Object, class Read>
void listStored(Table& table, DbfFileZbDataManager& list, int order, Read read,
                const std::function<void(int row, Object&)>& more = {})
{
    // Must come before setOrder and goFirst, which move the list, and must be a named object: a
    // temporary would give the position back at once instead of at the end of the walk.
    const KeptListPosition kept(&list);
    // The orders the windows choose are tags of the table's own: the order cannot be refused.
    static_cast<void>(list.setOrder(order));
    // One object takes every record in turn, so after a failed read it may still hold values of an
    // earlier record; that is why such a record is skipped.
    Object object;
    int row = 0;
    // A result of 0 means that a record is current; any other ends the walk. The step to the next
    // record is in the loop header, so it also runs after a continue.
    for (int rc = list.goFirst(); rc == 0; rc = list.goNext()) {
        // The read comes first because the id means something only once the record has been read.
        if (read(object) != 0 || object.getId() < 1) continue;
        table.SetCellText(row, 0, text(object.getName()));
        table.SetCellText(row, 1, text(object.getDescription()));
        // The caller's part runs before the row number moves on, so it writes to the same row as
        // the name.
        if (more) more(row, object);
        // Counts shown rows, not records: ids 5, 0 and 8 fill rows 0 and 1, with no gap for the
        // record left out.
        ++row;
    }
}

} // namespace

// ---- The shared steps ------------------------------------------------------------------------------

void InputListReport::Open()
{
    ReplaceHeaderText("%StudyTitle%", studyTitleText());
    Table* table = GetTable();
    // Without a study the Fill methods would follow a null pointer, and without a table there is
    // nothing to write to. The window is discarded here without a notice.
    if (!getStudy() || !table) {
        DeferDelete();
        return;
    }
    // The walks write from row 0 and set no row count of their own, so rows already in the table
    // would otherwise remain below a shorter list.
    table->SetRowCount(0);
    // A Fill that answers false has already given its notice through Refuse, so nothing more is
    // said here.
    if (!Fill(*table)) {
        DeferDelete();
        return;
    }
    // The base class opens the window last, when the table is complete.
    ReportDialog::Open();
}

bool InputListReport::Refuse(const QString& messageTag)
{
    kit::beep();
    // This window has not been opened yet, so the notice goes over its leader when it has one.
    showMessageBox(GetLeader() ? static_cast<QWidget*>(GetLeader()) : this, "ZEB Notice", messageText(messageTag));
    // The constant false lets a Fill end with a single return of Refuse.
    return false;
}

bool InputListReport::FillFromReport(Table& table, std::unique_ptr<QueryObject> report, const QString& messageTag)
{
    // Only a missing report is refused; one that exists but has no rows still opens the window,
    // with an empty table.
    if (!report) return Refuse(messageTag);
    // The report is owned by this call and destroyed with it, so the table must have taken over
    // its contents by then.
    fillTableFromReport(table, *report);
    return true;
}

// ---- Walked lists ----------------------------------------------------------------------------------

bool StreamsReport::Fill(Table& table)
{
    StreamList* streams = getStudy()->mp_streamList.get();
    // A missing list and one without records get the same notice. The test comes before the walk
    // because listStored does not report whether it wrote a row.
    if (!streams || streams->getRecordCount() < 1) return Refuse("ListStreamsError");
    // The reader is handed in as a lambda because the lists do not share one reading method: this
    // one has readCurrent, the structure modules use readCurrentModule.
    listStored<Stream>(table, *streams, DbfFileZbDataManager::kOrderName, [&](Stream& s) { return streams->readCurrent(s); });
    return true;
}

bool ListPlans::Fill(Table& table)
{
    PlanList* plans = getStudy()->mp_planList.get();
    if (!plans || plans->getRecordCount() < 1) return Refuse("ListPlansError");
    listStored<Plan>(table, *plans, DbfFileZbDataManager::kOrderNameSort, [&](Plan& p) { return plans->readCurrent(p); });
    return true;
}

bool ListDamageCategories::Fill(Table& table)
{
    DamageCategoryList* categories = getStudy()->mp_damageCategoryList.get();
    // Unlike streams and plans, a missing list is not refused: the window opens with an empty
    // table.
    if (!categories) return true;
    listStored<DamageCategory>(table, *categories, DbfFileZbDataManager::kOrderName,
                               [&](DamageCategory& c) { return categories->readCurrent(c); },
                               [&](int row, DamageCategory& category) {
                                   // Columns 0 and 1 are already filled by listStored; this adds
                                   // the price factor, blank when unset.
                                   table.SetCellText(row, 2, formatOrEmpty("10.2", category.getEffectivePriceFactor()));
                               });
    return true;
}

bool ListStructureModules::Fill(Table& table)
{
    StructureModuleAssignManager* modules = getStudy()->mp_structureModuleAssignedManager.get();
    // The module data belongs to the assignment manager, so either may be missing; one null
    // pointer stands for both cases and opens an empty table.
    StructureModuleData* moduleData = modules ? modules->getModuleData() : nullptr;
    if (!moduleData) return true;
    listStored<StructureModule>(table, *moduleData, DbfFileZbDataManager::kOrderNameSort,
                                [&](StructureModule& m) { return moduleData->readCurrentModule(m); });
    return true;
}

// ---- Lists built by the managers -------------------------------------------------------------------

bool ListDamageReaches::Fill(Table& table)
{
    // managerReport picks the manager by its member in Study. The six lists of this group differ
    // only in that member and in the notice given when no report comes back.
    return FillFromReport(table, managerReport(&Study::mp_damageReachList, kListReport), "ListDamageReachesError");
}

bool ListWSP::Fill(Table& table)
{
    return FillFromReport(table, managerReport(&Study::mp_theWspAssignedManager, kListReport),
                          "ListWaterSurfaceProfilesError");
}

bool ListFrequencyFunctions::Fill(Table& table)
{
    return FillFromReport(table, managerReport(&Study::mp_theFreqFuncAssignedManager, kListReport),
                          "ListExceedanceProbabilityFunctionsError");
}

bool ListStageDischargeFunctions::Fill(Table& table)
{
    return FillFromReport(table, managerReport(&Study::mp_theRatingCurveAssignedManager, kListReport),
                          "ListStageDischargeFunctionsError");
}

bool ListLevees::Fill(Table& table)
{
    return FillFromReport(table, managerReport(&Study::mp_theLeveeAssignedManager, kListReport), "ListLeveesError");
}

bool ListStageDamageFunctions::Fill(Table& table)
{
    return FillFromReport(table, managerReport(&Study::mp_theAggDamageAssignedManager, kListReport),
                          "ListStageDamageFunctionsError");
}

// ---- Occupancy types -------------------------------------------------------------------------------

bool ListStructureOccupancyTypesAll::Fill(Table& table)
{
    // These are the number columns of the first two error blocks written below: 8 to 10 for k = 0
    // and 12 to 14 for k = 1. The titles are set before the list is tested, so an empty table has
    // them too.
    for (int column : {8, 9, 10, 12, 13, 14}) replaceColumnTitle(table, column, "%Distance%", distanceUnitsText());
    DamageFunctionList* types = getStudy()->mp_damageFunctionList.get();
    if (!types) return true;
    DamageFunction type;
    int row = 0;
    for (int rc = types->goFirst(); rc == 0; rc = types->goNext(), ++row) {
        // A record that cannot be read is left out, not shown with the values of the one before.
        if (types->readCurrentDamageFunction(type) != 0) {
            // The loop header raises the row after a continue as well, so it is lowered first: an
            // unreadable record at row 0 gives -1, then 0 again, and the next record takes that
            // row.
            --row;
            continue;
        }
        table.SetCellText(row, 0, text(type.getName()));
        table.SetCellText(row, 1, text(type.getCategoryName()));
        // Components 0 to 2 go to columns 2 to 4.
        for (int component = 0; component < 3; ++component)
            table.SetCellText(row, 2 + component, tableUncertainty(type, component));
        table.SetCellText(row, 5, formatOrEmpty("10.2", type.getContentRatio()));
        table.SetCellText(row, 6, formatOrEmpty("10.2", type.getOtherRatio()));
        for (int k = 0; k < 4; ++k) {
            const ErrorDistribution* error = type.errorDistribution(k);
            // A distribution that is absent leaves its four cells blank.
            if (!error) continue;
            // Each block takes four columns: the type, the standard deviation, the low and the
            // high. k = 0 starts at column 7 and k = 3 at 19, ending at 22, which puts the
            // description in column 23. A change to the block size must also move that column and
            // the titles set above.
            const int column = 7 + 4 * k;
            table.SetCellText(row, column, errorTypeName(error->getType()));
            // Types 1 and 2 fill only the deviation cell, type 3 only the low and high cells; any
            // other type shows its name alone.
            if (error->getType() == 1 || error->getType() == 2) {
                table.SetCellText(row, column + 1, format("10.2", error->getStdDev()));
            } else if (error->getType() == 3) {
                table.SetCellText(row, column + 2, format("10.2", error->getTriangularLow()));
                table.SetCellText(row, column + 3, format("10.2", error->getTriangularHigh()));
            }
        }
        table.SetCellText(row, 23, text(type.getDescription()));
    }
    return true;
}

bool ListStructureOccupancyTypesDC::Fill(Table& table)
{
    // Only the first of the three error columns takes the distance unit in its title.
    replaceColumnTitle(table, 4, "%Distance%", distanceUnitsText());
    DamageFunctionList* types = getStudy()->mp_damageFunctionList.get();
    if (!types) return true;
    DamageFunction type;
    int row = 0;
    for (int rc = types->goFirst(); rc == 0; rc = types->goNext(), ++row) {
        // A record that cannot be read is left out, not shown with the values of the one before.
        if (types->readCurrentDamageFunction(type) != 0) {
            // Cancels the step the loop header makes after continue, so the skipped record leaves
            // no empty row.
            --row;
            continue;
        }
        table.SetCellText(row, 0, text(type.getName()));
        // Only components 0 and 1 are listed here, in columns 1 and 2; the full list shows a
        // third.
        for (int component = 0; component < 2; ++component)
            table.SetCellText(row, 1 + component, tableUncertainty(type, component));
        // The ratio as stored, the unset value included.
        table.SetCellText(row, 3, format("10.2", type.getContentRatio()));
        // The first three distributions get one column each, 4 to 6, without the name of their
        // type.
        for (int k = 0; k < 3; ++k) {
            const ErrorDistribution* error = type.errorDistribution(k);
            if (!error) continue;
            // Type 0 shows a zero and types 1 and 2 their deviation. Other types, such as 3 with
            // its low and high values, leave the cell blank, so a blank does not mean zero.
            if (error->getType() == 0) table.SetCellText(row, 4 + k, format("10.2", 0.0));
            else if (error->getType() == 1 || error->getType() == 2)
                table.SetCellText(row, 4 + k, format("10.2", error->getStdDev()));
        }
        table.SetCellText(row, 7, text(type.getDescription()));
    }
    return true;
}

// ---- Structures ------------------------------------------------------------------------------------

bool ListStructuresAll::Fill(Table& table)
{
    // Columns 4 to 6 hold the three values in money, 7 to 9 the elevations; their titles get the
    // units even when there is no list to walk.
    for (int column : {4, 5, 6}) replaceColumnTitle(table, column, "%Units%", monetaryUnitsText());
    for (int column : {7, 8, 9}) replaceColumnTitle(table, column, "%Distance%", distanceUnitsText());
    StructureList* structures = getStudy()->mp_structureList.get();
    if (!structures) return true;
    const kit::NumberFormat whole(0);
    // Made before the sort order is chosen and the walk begins, so that the position from before
    // both is the one given back.
    const KeptListPosition kept(structures);
    // The orders the windows choose are tags of the table's own: the order cannot be refused.
    static_cast<void>(structures->selectSortOrder(m_sortOrder));
    Structure structure;
    int row = 0;
    for (int rc = structures->goFirst(); rc == 0; rc = structures->goNext(), ++row) {
        // A record that cannot be read is left out, not shown with the values of the one before.
        if (structures->readStructureAt(structures->currentRecordNo(), structure) != 0) {
            // Takes back the step that the loop header makes after continue, so the next structure
            // uses this row.
            --row;
            continue;
        }
        table.SetCellText(row, 0, text(structure.getName()));
        // An unset number (-901) is an empty cell, as in the structure editor.
        table.SetCellText(row, 1, formatOrEmpty("10.3", structure.getStation()));
        const int bank = structure.getBank();
        // Every code other than 0 and 1 shows as "Both".
        table.SetCellText(row, 2, bank == 0 ? "Left" : bank == 1 ? "Right" : "Both");
        table.SetCellText(row, 3, whole.format(structure.getYearInPlace()));
        for (int kind = 0; kind < 3; ++kind)
            table.SetCellText(row, 4 + kind, formatOrEmpty("10.2", structure.getValue(kind)));
        double first = 0, ground = 0, foundation = 0, zeroDamage = 0;
        // Indexes 0 to 3 are the structure's four elevations: none is refused.
        static_cast<void>(structure.getElevation(0, first));
        static_cast<void>(structure.getElevation(1, ground));
        static_cast<void>(structure.getElevation(2, foundation));
        static_cast<void>(structure.getElevation(3, zeroDamage));
        // Column 7 has two uses. With flag 0 it holds the ground elevation and column 8 the
        // foundation: ground 612 and foundation 2 show as 612 and 2. With any other flag column 7
        // holds the first floor elevation and column 8 stays blank.
        if (structure.getFirstFloorFlag() == 0) {
            table.SetCellText(row, 7, formatOrEmpty("10.2", ground));
            table.SetCellText(row, 8, formatOrEmpty("10.2", foundation));
        } else {
            table.SetCellText(row, 7, formatOrEmpty("10.2", first));
        }
        table.SetCellText(row, 9, formatOrEmpty("10.2", zeroDamage));
        table.SetCellText(row, 10, whole.format(structure.numberOfStructures));
        table.SetCellText(row, 11, text(structure.getOccupancyTypeName()));
        const std::string category = trimmedTrailingBlanks(structure.getCategoryName());
        // An empty category goes in as a single blank, so this cell is not an empty string as the
        // other text cells can be.
        table.SetCellText(row, 12, category.empty() ? QString(" ") : QString::fromStdString(category));
        table.SetCellText(row, 13, text(structure.getCalculatedReachName()));
        table.SetCellText(row, 14, text(structure.getStreamName()));
    }
    return true;
}

// ---- Registration ----------------------------------------------------------------------------------

void registerInputListReports()
{
    // Each window is entered under its own class name, with ReportDialog as second tag. A new list
    // window needs its line here to be made by name.
    kit::registerClass<StreamsReport>("StreamsReport", "ReportDialog");
    kit::registerClass<ListPlans>("ListPlans", "ReportDialog");
    kit::registerClass<ListDamageReaches>("ListDamageReaches", "ReportDialog");
    kit::registerClass<ListWSP>("ListWSP", "ReportDialog");
    kit::registerClass<ListFrequencyFunctions>("ListFrequencyFunctions", "ReportDialog");
    kit::registerClass<ListStageDischargeFunctions>("ListStageDischargeFunctions", "ReportDialog");
    kit::registerClass<ListLevees>("ListLevees", "ReportDialog");
    kit::registerClass<ListStageDamageFunctions>("ListStageDamageFunctions", "ReportDialog");
    kit::registerClass<ListDamageCategories>("ListDamageCategories", "ReportDialog");
    kit::registerClass<ListStructureModules>("ListStructureModules", "ReportDialog");
    kit::registerClass<ListStructureOccupancyTypesAll>("ListStructureOccupancyTypesAll", "ReportDialog");
    kit::registerClass<ListStructureOccupancyTypesDC>("ListStructureOccupancyTypesDC", "ReportDialog");
    kit::registerClass<ListStructuresAll>("ListStructuresAll", "ReportDialog");
}
