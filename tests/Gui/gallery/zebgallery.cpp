// The gallery: opens every window of zebmain on a study and saves each as a PNG file, with its
// title drawn above it, so that a person can look at what a user sees. Not run by CTest.
//
//   zebgallery OUTPUT_FOLDER STUDY.sty

#include "ClassRegistry.h"
#include "CompAggregateStageDialog.h"
#include "EquivalAnnualDamgDialog.h"
#include "EvalPlansByYearDialog.h"
#include "ExpectDamageReportsDialog.h"
#include "ExpectReports.h"
#include "EquivReports.h"
#include "ExpectPlots.h"
#include "ImportExportDialogs.h"
#include "EconGlobalParameters.h"
#include "EconCalcParameters.h"
#include "FileChooser.h"
#include "FilePageSetup.h"
#include "FileOps.h"
#include "FreqFuncDialog.h"
#include "FreqFuncGraphicalDialog.h"
#include "FreqFuncPlotDialog.h"
#include "FrequencyAnalyticalDialog.h"
#include "FrequencyStatisticsConfirms.h"
#include "FrequencyTables.h"
#include "TransformFlowDialog.h"
#include "DistributionTypeConfirm.h"
#include "EditProbabilitiesDialog.h"
#include "ExteriorInteriorDialog.h"
#include "GeoTechnicalDialog.h"
#include "LeveeFeaturesDialog.h"
#include "LeveePlots.h"
#include "LeveeReports.h"
#include "ProfilePlots.h"
#include "ProfileReports.h"
#include "RatingCurveDefineDialog.h"
#include "WaterSurfaceProfilesDialog.h"
#include "WaveOvertoppingDialog.h"
#include "Comboboxes.h"
#include "Table.h"
#include "TableViews.h"
#include "HostWindows.h"
#include "MainDialog.h"
#include "ProgramState.h"
#include "Messages.h"
#include "Notices.h"
#include "Printing.h"
#include "Resources.h"
#include "StartUp.h"
#include "StatusCodes.h"
#include "StatusWindows.h"
#include "WindowTexts.h"
#include "StudyInfoConfirm.h"
#include "StructDirectConfirm.h"
#include "StructImageConfirm.h"
#include "StructOptionalConfirm.h"
#include "StructStagesConfirm.h"
#include "StructureFilterDlg.h"
#include "StructureInventoryDialog.h"
#include "StructureNameList.h"
#include "CopyGlobalDialog.h"
#include "DamageReachDialog.h"
#include "DeleteStepsText.h"
#include "DepthDamagePlots.h"
#include "DepthDamageTableDialogs.h"
#include "DepthPercentDamageDialog.h"
#include "FirstFloorConfirm.h"
#include "StageDamageDefineDialog.h"
#include "StageDamagePlots.h"
#include "ZebResources.h"
#include "ZebWindows.h"

#include "DamagedFiles.h"
#include "DeleteSteps.h"
#include "Structure.h"
#include "NextSteps.h"
#include "OpenStudy.h"
#include "Study.h"
#include "DamageFunction.h"
#include "FreqFuncAssignManager.h"

#include "qt_test_support.h"
#include "status_check.h"
#include "test_folders.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QAbstractButton>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

// Set once in main from the first argument, before the first picture; save adds the slash and the
// file name.
QString g_folder;

void settle()
{
    // Handling one event may post others, such as a layout followed by a repaint, so one round is
    // not enough. Each round takes events for up to about 20 ms and then delivers what is still
    // posted to the program's own objects.
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::sendPostedEvents();
    }
}

// The widget's picture with a title strip above it.
void save(QWidget* widget, const QString& name)
{
    // Showing the widget and letting the events run before the grab gives its layout time to reach
    // its final size. The widget is left open afterwards, so closing it is up to the caller. The
    // image is 24 pixels taller than the widget: 400 by 300 becomes 400 by 324, while the printed
    // line gives the size without the strip.
    widget->show();
    widget->raise();
    settle();
    const QPixmap picture = widget->grab();
    const int strip = 24;
    QImage framed(picture.width(), picture.height() + strip, QImage::Format_ARGB32);
    framed.fill(QColor(60, 70, 90));
    QPainter painter(&framed);
    painter.setPen(Qt::white);
    painter.drawText(QRect(6, 0, picture.width() - 12, strip), Qt::AlignVCenter | Qt::AlignLeft,
                     widget->windowTitle().isEmpty() ? QString("(no title)") : widget->windowTitle());
    painter.drawPixmap(0, strip, picture);
    // The painter is ended first, so that nothing is still painting on the image while it is
    // written out.
    painter.end();
    const QString path = g_folder + "/" + name + ".png";
    framed.save(path);
    std::printf("%s  %dx%d  \"%s\"\n", qPrintable(path), picture.width(), picture.height(), qPrintable(widget->windowTitle()));
}

void saveMenu(MainDialog* main, const char* menuName)
{
    auto* menu = main->FindItem<QMenu>(menuName);
    if (!menu) return;
    // The states are brought up to date before the menu shows, so that its greyed entries match
    // the study that is open or missing. popup then returns at once, which leaves the menu up for
    // the picture; it has to be hidden by hand afterwards.
    main->UpdateCommandStates();
    menu->popup(main->mapToGlobal(QPoint(20, 20)));
    settle();
    save(menu, QString("menu-") + menuName);
    menu->hide();
}

// The window comes back open and nothing here closes or deletes it. Many callers leave it open, so
// later searches through the open windows can still meet it. A window whose Open waits for an
// answer would hold up the run here; such windows go through whenModalSave.
kit::Window* load(const QString& tag)
{
    kit::Window* window = kit::loadWindow(tag);
    window->Open();
    return window;
}

// The windows opened since the last call that are of the class, each saved under its name.
template <class W>
void saveOpen(const QString& name)
{
    // The cast also accepts classes derived from W, and two matching windows would write to the
    // same file, the later over the earlier. Closing each one after its picture keeps the next
    // call from finding it again.
    for (kit::Window* window : kit::openWindows())
        if (qobject_cast<W*>(window)) {
            save(window, name);
            window->Close();
        }
    settle();
}

// Two-column rows into a table from row 0.
void fillRows(Table& table, const std::vector<std::pair<double, double>>& rows)
{
    // Only the rows given are written: three pairs fill rows 0 to 2, and whatever the table holds
    // below them stays.
    for (std::size_t r = 0; r < rows.size(); ++r) {
        table.SetCellText(static_cast<int>(r), 0, QString::number(rows[r].first));
        table.SetCellText(static_cast<int>(r), 1, QString::number(rows[r].second));
    }
}

// Runs the step once the modal window of class T is up (saving it, then closing it), while the
// command that opens it runs.
template <class T>
void whenModalSave(const QString& name, std::function<void(T*)> close)
{
    // Call this before the command that opens the window, because that command does not return
    // while the window is up. The close step has to end the window, or the command would wait for
    // good. If no such window comes, nothing is saved and the run goes on. The name and the step
    // are copied into the callback, since it runs after this function has returned.
    testsupport::whenModalOf<T>([name, close](T* window) {
        if (!window) return;
        save(window, name);
        close(window);
    });
}

void galleryOfProfilesAndLevees(MainDialog* main)
{
    // The choice goes from the plan down to the reach, with the first year and the first stream
    // each time. An editor without a reach list gives null for that level, and the reach argument
    // is then ignored.
    auto chooseAll = [](FunctionEditorDialog* editor, int plan, int reach) {
        editor->GetList(FunctionEditorDialog::kPlanLevel)->SelectIndex(plan);
        editor->GetList(FunctionEditorDialog::kYearLevel)->SelectIndex(0);
        editor->GetList(FunctionEditorDialog::kStreamLevel)->SelectIndex(0);
        if (editor->GetList(FunctionEditorDialog::kReachLevel)) editor->GetList(FunctionEditorDialog::kReachLevel)->SelectIndex(reach);
    };

    // Water surface profiles: the editor on both pages, its plot and frequency reports, the notes,
    // the probabilities and the copy chooser.
    main->IssueCommand("hydrologicWSP");
    // The command opens the editor and the main window keeps it under its tag. If it is not there
    // or is of another class, the cast gives null and this whole group of pictures is left out,
    // without stopping the run.
    if (auto* profiles = dynamic_cast<WaterSurfaceProfilesDialog*>(main->KeptWindow("WaterSurfaceProfiles"))) {
        chooseAll(profiles, 0, 0);
        save(profiles, "WaterSurfaceProfiles-discharge");
        profiles->IssueCommand("viewPlot");
        saveOpen<WaterSurfaceProfilesPlot>("WaterSurfaceProfilesPlot");
        profiles->IssueCommand("viewReport");
        saveOpen<DischargeFrequencyReport>("DischargeFrequencyReport");
        Wsp shown;
        // The stage-frequency report needs a set made of stages, so one is built in memory from
        // the set on the form. Stations, inverts, probabilities and stages are taken over, and -1
        // is passed where each discharge would stand. The study's own set is not changed.
        if (profiles->FormToProfiles(shown) == 1) {
            Wsp stages;
            REQUIRE_SUCCESS(stages.setName("Bear Creek stages"));
            // Room for the sections and profiles is taken before the loops write to them by index,
            // with both sizes read from the set that is copied.
            REQUIRE_SUCCESS(stages.allocate(0, shown.getNumSections(), shown.getNumProfiles()));
            stages.setNumSections(shown.getNumSections());
            stages.setNumProfiles(shown.getNumProfiles());
            stages.setProbabilities(shown.probabilities());
            for (int section = 0; section < shown.getNumSections(); ++section) {
                REQUIRE_SUCCESS(stages.setStation(section, shown.stationAt(section)));
                REQUIRE_SUCCESS(stages.setInvert(section, shown.invertAt(section)));
                for (int profile = 0; profile < shown.getNumProfiles(); ++profile) {
                    double stage = 0, flow = 0;
                    REQUIRE_SUCCESS(shown.getStageAndDischarge(section, profile, stage, flow));
                    REQUIRE_SUCCESS(stages.setStageAndDischarge(section, profile, stage, -1));
                }
            }
            // The report is saved and closed inside this block, while the local set it was opened
            // on still exists.
            openProfileReport(stages, {"Without", "Bear Creek", "", "2025"}, profiles);
            saveOpen<StageFrequencyReport>("StageFrequencyReport");
        }
        profiles->GetNotebook()->setCurrentIndex(1);
        save(profiles, "WaterSurfaceProfiles-stage");
        profiles->GetNotebook()->setCurrentIndex(0);
        auto* notes = dynamic_cast<WSPNotesConfirm*>(kit::loadWindow("Notes"));
        notes->GetNotesItem()->setPlainText(profiles->GetNotes());
        notes->Open();
        save(notes, "Notes");
        notes->Close();
        // EditProbabilities opens a modal window and the command returns only when it closes, so
        // the step is queued beforehand and runs inside that window's own event loop. If another
        // kind of window is on top, the cast fails and nothing is pressed.
        QTimer::singleShot(0, [] {
            if (auto* window = dynamic_cast<EditProbabilitiesDialog*>(QApplication::activeModalWidget())) {
                save(window, "EditProbabilities");
                window->IssueCommand("CancelCmd");
            }
        });
        profiles->IssueCommand("EditProbabilities");
        auto* chooser = dynamic_cast<WSPCopyConfirm*>(kit::loadWindow("CopyWSP"));
        // The chooser has to know the kind of function and the key it copies for before it opens.
        // The other copy choosers further down are set up in the same order.
        chooser->SetSource(&ProfileKind::instance(), profiles->GetKey());
        chooser->Open();
        save(chooser, "CopyWSP");
        chooser->Close();
        profiles->CanClose(0);
        profiles->IssueCommand("fileClose");
    }

    // Stage-discharge functions: the editor, its plot and report, the global error window with the
    // triangular page, the copy chooser.
    main->IssueCommand("StageDischargeDefineCmd");
    if (auto* ratings = dynamic_cast<RatingCurveDefineDialog*>(main->KeptWindow("StageDischargeDefine"))) {
        chooseAll(ratings, 0, 0);
        save(ratings, "StageDischargeDefine");
        // The rows' error columns read-only under a global error (its value window cancelled).
        whenModalSave<DistributionTypeConfirm>("DistributionType-global",
                                               [](DistributionTypeConfirm* global) { global->Answer(kit::kAnswerCancel); });
        if (auto* global = ratings->FindItem<QAbstractButton>("Global")) global->click();
        save(ratings, "StageDischargeDefine-global");
        ratings->IssueCommand("viewPlot");
        saveOpen<RatingCurvePlot>("RatingCurvePlot");
        ratings->IssueCommand("viewReport");
        saveOpen<RatingCurveReport>("RatingCurveReport");
        auto* distribution = dynamic_cast<DistributionTypeConfirm*>(kit::loadWindow("DistributionType"));
        distribution->SelectPage("Triangular");
        distribution->SetTitle("Set Stage Error for Triangular Distribution");
        if (auto* label = distribution->FindItem<QLabel>("MaxLabel")) label->setText("Maximum Stage (feet):");
        if (auto* label = distribution->FindItem<QLabel>("MinLabel")) label->setText("Minimum Stage (feet):");
        // The second and third values are the limits on either side of the first: 99.9 below and
        // 101.4 above 100.5. Page, title, labels and values are all set before Open, so the window
        // comes up complete.
        distribution->SetValues(100.5, 99.9, 101.4);
        distribution->Open();
        save(distribution, "DistributionType");
        distribution->Close();
        auto* chooser = dynamic_cast<RCCopyConfirm*>(kit::loadWindow("CopyRC"));
        chooser->SetSource(&RatingCurveKind::instance(), ratings->GetKey());
        chooser->Open();
        save(chooser, "CopyRC");
        chooser->Close();
        ratings->CanClose(0);
        ratings->IssueCommand("CloseCmd");
    }

    // Levees: the editor on the Levee plan's lower reach, its companions with a few rows each, and
    // the plots and reports of the five functions.
    main->IssueCommand("hydrologicLevee");
    if (auto* levees = dynamic_cast<LeveeFeaturesDialog*>(main->KeptWindow("LeveeFeatures"))) {
        chooseAll(levees, 1, 0);
        save(levees, "LeveeFeatures");
        levees->IssueCommand("GeotechCmd");
        if (auto* geotech = qobject_cast<GeoTechnicalDialog*>(levees->GetGeotechnical())) {
            fillRows(*geotech->GetTable(), {{99.0, 0.0}, {100.5, 0.15}, {101.5, 0.6}});
            save(geotech, "GeotechnicalFailure");
            geotech->IssueCommand("PlotCmd");
            saveOpen<GeoTechnicalPlot>("GeoTechnicalPlot");
            geotech->IssueCommand("TabCmd");
            saveOpen<GeoTechnicalReport>("GeoTechnicalReport");
            // The rows were set by code and not typed, so the modified flag is raised by hand
            // before the save.
            geotech->SetModified(1);
            geotech->IssueCommand("SaveCmd");
        }
        levees->IssueCommand("ExtInt");
        if (auto* stages = qobject_cast<ExteriorInteriorDialog*>(levees->GetExteriorInterior())) {
            fillRows(*stages->GetTable(), {{96.0, 94.0}, {99.0, 96.5}, {101.9, 100.0}});
            save(stages, "ExteriorInterior");
            stages->IssueCommand("viewPlot");
            saveOpen<ExteriorInteriorPlot>("ExteriorInteriorPlot");
            stages->IssueCommand("viewReport");
            saveOpen<ExteriorInteriorReport>("ExteriorInteriorReport");
            stages->CanClose(0);
            stages->Close();
        }
        save(levees, "LeveeFeatures-with-functions");
        // This block comes after the picture with the functions because it empties the
        // geotechnical rows that were just saved there. Each row count is set before its rows,
        // which are then written by index.
        if (Levee* levee = levees->GetLevee()) {
            REQUIRE_SUCCESS(levee->setGeotechRowCount(0));
            REQUIRE_SUCCESS(levee->setWaveHeightRowCount(4, Levee::kNormal));
            const double stillwater[4] = {97, 98.5, 100, 101.5}, heights[4] = {0.4, 0.7, 1.0, 1.3};
            // The error passed with each row grows by 0.05, from 0.1 in row 0 to 0.25 in row 3.
            for (int row = 0; row < 4; ++row)
                REQUIRE_SUCCESS(
                    levee->setWaveHeightRowWithErrors(row, stillwater[row], heights[row], 0.1 + 0.05 * row, -901));
            REQUIRE_SUCCESS(levee->setWaveShapeRowCount(3));
            const double shapes[3][2] = {{0.5, 0.2}, {1.0, 0.45}, {2.0, 0.8}};
            for (int row = 0; row < 3; ++row)
                REQUIRE_SUCCESS(levee->setWaveShapeRow(row, shapes[row][0], shapes[row][1]));
            REQUIRE_SUCCESS(levee->setWaveInteriorExteriorRowCount(3));
            const double depths[3][2] = {{0.0, 94.0}, {0.5, 95.5}, {1.0, 97.0}};
            for (int row = 0; row < 3; ++row)
                REQUIRE_SUCCESS(levee->setWaveInteriorExteriorRow(row, depths[row][0], depths[row][1]));
        }
        auto* wave = dynamic_cast<WaveOvertoppingDialog*>(kit::loadWindow("WaveOvertopping"));
        // The window is given the editor's link to the levee before it opens, so it has the wave
        // rows written above to show.
        wave->Prepare(levees->GetLeveeLink(), levees);
        wave->Open();
        save(wave, "WaveOvertopping-heights");
        wave->GetNotebook()->setCurrentIndex(1);
        save(wave, "WaveOvertopping-parameters");
        // Each command is paired with the tag of the window it opens, and the tag is also the name
        // of the picture. The windows are found by tag here and not by class, so one loop serves
        // plots and reports alike. Each is closed before the next command runs.
        const std::pair<const char*, const char*> shows[] = {{"PlotHeightCmd", "WaveHeightPlot"}, {"ReportHeightCmd", "WaveHeightReport"},
                                                             {"PlotFactorCmd", "WaveFactorPlot"}, {"ReportFactorCmd", "WaveFactorReport"},
                                                             {"PlotInteriorCmd", "InteriorStagePlot"}, {"ReportInteriorCmd", "InteriorStageReport"}};
        for (const auto& [command, name] : shows) {
            wave->IssueCommand(command);
            for (kit::Window* window : kit::openWindows())
                if (window->GetTag() == name) {
                    save(window, name);
                    window->Close();
                }
            settle();
        }
        wave->CanClose(0);
        wave->Close();
        auto* chooser = dynamic_cast<LFCopyConfirm*>(kit::loadWindow("CopyLF"));
        chooser->SetSource(&LeveeKind::instance(), levees->GetKey());
        chooser->Open();
        save(chooser, "CopyLF");
        chooser->Close();
        levees->CanClose(0);
        levees->IssueCommand("CloseCmd");
    }
}

// The economic data windows on the study: categories, modules and their assignment, the
// non-structural options, the occupancy type editor on "Residential" with its table editors,
// error confirm, plots and reports, and the stage-damage function editor on the first selection
// with its plot, report and copy chooser.
void saveEconomicDataWindows(MainDialog* main)
{
    // The second text of each pair serves twice, as the tag under which the main window keeps the
    // window and as the name of the picture.
    for (const auto& [command, tag] : {std::pair{"economicCategories", "DamageCategory"},
                                       std::pair{"economicModules", "StructureModuleDefine"},
                                       std::pair{"economicNonstructural", "NonstructuralOptions"}}) {
        main->IssueCommand(command);
        if (kit::Window* window = main->KeptWindow(tag)) {
            save(window, tag);
            window->Close();
        }
    }
    // The module assignment runs as a modal window, unlike the three before it, so its step is set
    // up ahead of the command.
    whenModalSave<kit::Window>("StructureModuleAssign", [](kit::Window* window) { window->IssueCommand("CloseCmd"); });
    main->IssueCommand("economicModuleAssign");

    main->IssueCommand("economicDepthPercent");
    if (auto* types = dynamic_cast<DepthPercentDamageDialog*>(main->KeptWindow("DepthPercentFunctionsAssign"))) {
        types->GetCategories()->SelectValueByText("Residential");
        // Qt sends activated only for a choice the user makes, so after a choice made by code it
        // is sent by hand to let the editor react to the new category.
        emit types->GetCategories()->activated(types->GetCategories()->currentIndex());
        save(types, "DepthPercentFunctionsAssign");
        types->IssueCommand("StructureFunction");
        if (DepthPercentFunctionDialog* table = types->GetTableEditor()) {
            save(table, "DepthPercentFunctionsDefine");
            table->ChooseType(3);
            table->IssueCommand("Type");
            // Each row holds a depth, a value and the two limits around it, the lower one first:
            // at depth 2 the value 28 lies between 20 and 36.
            const char* const rows[4][4] = {{"-1", "0", "0", "0"}, {"0", "8", "5", "12"}, {"2", "28", "20", "36"},
                                            {"8", "52", "45", "60"}};
            for (int row = 0; row < 4; ++row)
                for (int column = 0; column < 4; ++column) table->GetTable()->SetCellText(row, column, rows[row][column]);
            // The table ends at the first row without a depth.
            table->GetTable()->SetCellText(4, 0, QString());
            save(table, "DepthPercentFunctionsDefine-triangular");
            table->IssueCommand("viewPlot");
            table->IssueCommand("viewReport");
            // The plot and the report are open at the same time and are told apart by their class.
            // They are only saved here; the sweep after the first floor window closes them.
            for (kit::Window* window : kit::openWindows()) {
                if (qobject_cast<DepthPercentPlot*>(window)) save(window, "DepthPercentPlot");
                if (qobject_cast<DepthPercentReport*>(window)) save(window, "DepthPercentReport");
            }
            whenModalSave<kit::Window>("DepthDamageConfirm", [](kit::Window* window) {
                if (auto* confirm = qobject_cast<kit::ConfirmWindow*>(window)) confirm->Answer(kit::kAnswerCancel);
            });
            table->IssueCommand("DepthPercent");
            table->CanClose(0);
            table->Close();
        }
        whenModalSave<FirstFloorConfirm>("FirstFloorConfirm", [](FirstFloorConfirm* confirm) { confirm->Answer(kit::kAnswerCancel); });
        types->IssueCommand("FirstFloor");
        // Plots and reports left open above are closed here, so that later searches by class do
        // not find them again. The main window and the editor itself are spared.
        for (kit::Window* window : kit::openWindows())
            if (window != main && window != types) window->Close();
        types->CanClose(0);
        types->Close();
    }

    // A structure's own depth-dollar table, as the structure inventory hands it over.
    auto direct = std::make_shared<DamageFunction>();
    UncertainPairedData& dollars = *direct->getComponentTable(0);
    // The table gets its four rows before they are written by index. Row 2, for example, stores
    // depth 3 with damage 45000 and deviation 0.12.
    REQUIRE_SUCCESS(dollars.allocate(4, 2));
    const double depth[4] = {-1, 0, 3, 8}, damage[4] = {0, 12000, 45000, 80000}, logSd[4] = {0, 0.1, 0.12, 0.15};
    for (int row = 0; row < 4; ++row)
        REQUIRE_SUCCESS(dollars.setRowWithStdDev(row, depth[row], damage[row], logSd[row]));
    if (auto* editor = dynamic_cast<DepthDirectPercentFunctionDialog*>(kit::loadWindow("DepthDirectDollarDamageFunction"))) {
        editor->SetTable(componentTableOf(direct, 0), nullptr);
        editor->SetFunctionName("B001 - STRUCTURE");
        // Open below does not return while this editor is up, so its plot and report are called
        // for from inside the step, after the editor's own picture has been taken. CloseCmd comes
        // last, because it lets Open return.
        whenModalSave<DepthDirectPercentFunctionDialog>("DepthDirectDollarDamageFunction",
                                                        [](DepthDirectPercentFunctionDialog* shown) {
                                                            shown->IssueCommand("viewPlot");
                                                            shown->IssueCommand("viewReport");
                                                            for (kit::Window* window : kit::openWindows()) {
                                                                if (qobject_cast<DepthDirectDollarPlot*>(window))
                                                                    save(window, "DepthDirectDollarPlot");
                                                                if (qobject_cast<DepthDirectDollarReport*>(window))
                                                                    save(window, "DepthDirectDollarReport");
                                                            }
                                                            shown->IssueCommand("CloseCmd");
                                                        });
        editor->Open();
    }
    // Everything but the main window goes before the next editor opens, including windows that
    // other sections left open.
    for (kit::Window* window : kit::openWindows())
        if (window != main) window->Close();
    settle();

    main->IssueCommand("DefineStageDamageCmd");
    if (auto* editor = dynamic_cast<StageDamageDefineDialog*>(main->KeptWindow("StageDamageDefine"))) {
        // Levels are chosen from the first down to the last. There is no test for a missing list
        // as in chooseAll, so this editor must have one for each level.
        for (int level = 0; level < FunctionEditorDialog::kLevelCount; ++level)
            editor->GetList(static_cast<FunctionEditorDialog::Level>(level))->SelectIndex(0);
        save(editor, "StageDamageDefine");
        editor->IssueCommand("viewPlot");
        editor->IssueCommand("viewReport");
        for (kit::Window* window : kit::openWindows()) {
            if (qobject_cast<StageDamagePlot*>(window)) save(window, "StageDamagePlot");
            if (qobject_cast<StageDamageReport*>(window)) save(window, "StageDamageReport");
        }
        for (kit::Window* window : kit::openWindows())
            if (window != editor && window != main) window->Close();
        // The chooser is modal, so its step is set up before CopyFunc. It is answered with Cancel,
        // since only its picture is wanted.
        whenModalSave<SDCopyConfirm>("CopySD", [](SDCopyConfirm* chooser) { chooser->Answer(kit::kAnswerCancel); });
        editor->IssueCommand("CopyFunc");
        editor->CanClose(0);
        editor->IssueCommand("fileClose");
    }
}

} // namespace

int main(int argc, char** argv)
{
    // The exit code is 2 for a wrong call, 1 when the study does not open and 0 after a full run.
    if (argc != 3) {
        std::printf("Enter: zebgallery OUTPUT_FOLDER STUDY.sty\nExample: zebgallery /tmp/gallery build/demo/BearCreek.sty\n");
        return 2;
    }
    // Qt picks its platform when QApplication is made, so the variable has to be set before that
    // line. A value that is already set is kept, which lets a person run the gallery on a real
    // screen.
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    QApplication::setStyle("Fusion");
    QCoreApplication::setOrganizationName("ZebGallery");
    QCoreApplication::setApplicationName("zebgallery");
    g_folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(g_folder);
    // The path is made absolute once at the start, so it no longer depends on the working folder
    // when it is used further down.
    const QString styFile = QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath();
    testsupport::TempFolder config("zebgallery");
    // The settings folder is a temporary one and is set before the first window opens, so the
    // user's own preferences neither shape the pictures nor change with the run.
    kit::setConfigFolder(QString::fromStdString(config.str()));
    useZebResources();
    kit::ScriptedNotices notices;
    // Notices take what Return answers, but an edited function that several keys share is stored
    // for all its uses, as the pictures show it (Return would ask for a new name).
    notices.setHook([&notices](const kit::Notice& notice) {
        // An answer is queued only when the notice offers that button; otherwise the queue would
        // hold it for a later notice that has nothing to do with it.
        if (notice.answerTags().contains("AllUses")) notices.queueAnswers({"AllUses"});
    });
    // While this guard lives, notices go to the scripted runner and no box waits for a person.
    // Blocks further down that want a real box put a MessageBoxRunner in its place for their own
    // scope.
    kit::ScopedNoticeRunner scoped(notices);
    // Window classes and the message facility are registered before the first window is loaded,
    // since windows are made by name and their texts are looked up by tag.
    registerFrameworkClasses();
    registerZebWindows();
    registerMessageFacility(kMessageFacility, "Messages");
    WindowHostServices host;
    ScopedHost hostGuard(host);
    if (kit::hasImage("Application Icon")) QApplication::setWindowIcon(QIcon(kit::image("Application Icon")));

    // Start-up windows.
    save(load("LicenseAbout"), "LicenseAbout");
    save(load("LicenseOnly"), "LicenseOnly");
    save(load("AboutBox"), "AboutBox");
    save(load("HelpPage"), "HelpPage");

    // The main window without a study, its menus, then with the study open.
    auto* main = dynamic_cast<MainDialog*>(kit::loadWindow("MainDialog"));
    main->Open();
    save(main, "MainDialog-no-study");
    saveMenu(main, "File");
    const StudyPaths paths = studyPathsFrom(styFile);
    // Success is read from getStudy afterwards: a study that did not open leaves it null. Nearly
    // all pictures after this point need the study, so the run ends there with code 1.
    openStudyApply(*main, paths.studyFile);
    if (!getStudy()) {
        std::printf("zebgallery: the study %s did not open\n", qPrintable(styFile));
        return 1;
    }
    save(main, "MainDialog-study");
    for (const char* menu : {"File", "Edit", "Configure", "Hydrology", "Economics", "View", "Evaluation", "Help"})
        saveMenu(main, menu);

    // The study information window, on the study and for a new study.
    auto* info = dynamic_cast<StudyInfoConfirm*>(kit::loadWindow("StudyInfo"));
    // One window serves both forms, 0 for the open study and 1 for a new one. The flag is set
    // before each Open, and the window is closed in between so that it opens afresh.
    info->SetNewStudy(0);
    info->Open();
    save(info, "StudyInfo-study");
    info->Close();
    info->SetNewStudy(1);
    info->Open();
    save(info, "StudyInfo-new");
    info->Close();
    // The trial form of the study information, which no command opens.
    save(load("StudyConfigReport"), "StudyConfigReport");

    // The set-up editors on the study: plans, analysis years, streams, and the damage reaches of
    // the first stream; the copy window; the status report, the input lists and the assignment
    // reports.
    for (const char* editor : {"PlanDefinition", "AnalysisYears", "StudyStreams"}) {
        kit::Window* window = load(editor);
        save(window, editor);
        window->Close();
    }
    auto* reaches = dynamic_cast<DamageReachDialog*>(load("DamageReach"));
    reaches->ChooseStream(0);
    save(reaches, "DamageReach");
    reaches->IssueCommand("Table");
    save(reaches, "DamageReach-table");
    reaches->Close();
    // Run below returns only when the copy window closes, so this step is queued first and presses
    // Cancel from inside the window's own loop.
    QTimer::singleShot(0, [] {
        if (auto* copy = dynamic_cast<CopyGlobalDialog*>(QApplication::activeModalWidget())) {
            save(copy, "CopyGlobal");
            copy->IssueCommand("CancelCmd");
        }
    });
    CopyGlobalDialog::Run(*main, CopyGlobalDialog::kLevees);
    // Nothing is saved while these commands and the loads after them run. The reports gather as
    // open windows, and the loop that follows saves and closes each of them.
    main->IssueCommand("fileStatus");
    for (const char* view : {"viewStreams", "viewReaches", "viewPlans", "viewDamageCategories", "viewStructureModules",
                             "viewStructureOccupancyTypes"})
        main->IssueCommand(view);
    for (const QString& report : {QString("ListWSP"), QString("ListFrequencyFunctions"), QString("ListStageDischargeFunctions"),
                                  QString("ListLevees"), QString("ListStageDamageFunctions"),
                                  QString("ListStructureOccupancyTypesDC"), QString("ListStructuresAll"),
                                  QString("WSPAssignments"), QString("FFAssignments"), QString("StageDischargeAssignments"),
                                  QString("LeveeAssignments"), QString("StageDamageAssignments"),
                                  QString("StructureModuleAssignments")})
        load(report);
    settle();
    for (kit::Window* window : kit::openWindows()) {
        // The test goes by registered class name, so it picks the reports out of all open windows,
        // and other windows left open from earlier are passed over. Each picture is named after
        // the window's tag.
        if (kit::isKindOf(window, "ReportDialog")) {
            save(window, window->GetTag());
            if (window->GetTag() == "StructureModuleAssignments") {
                // The page setup of a report whose job prints to a file (no printer installed).
                kit::PrintJob::setOutputFileForAllJobs(g_folder + "/PageSetup.pdf", kit::PrintJob::Dialogs::Shown);
                // The step has to be in place before PrintSetup, which shows the page setup as a
                // modal dialog; reject sends it away without taking over any setting.
                whenModalSave<kit::FilePageSetupDialog>("PageSetup", [](kit::FilePageSetupDialog* dialog) { dialog->reject(); });
                window->IssueCommand("PrintSetup");
                kit::PrintJob::setOutputFileForAllJobs(QString());
            }
            window->Close();
        }
    }
    settle();

    // Status, progress and choice windows.
    ::conversionStatusMessage("ZEB Study Conversion start...");
    ::conversionStatusMessage("Converting the table Plan.dbf");
    ::conversionStatusPercent(42.0f);
    // This window is fetched and not loaded: the messages sent just before are what put it up, and
    // without it no picture is taken.
    if (conversionStatusWindow()) save(conversionStatusWindow(), "ConversionStatus");
    auto* exportStatus = dynamic_cast<ExportStatusDialog*>(load("ExportStatus"));
    exportStatus->AppendText("Exporting File - ZEB_ExportASCII.txt\n");
    save(exportStatus, "ExportStatus");
    auto* progress = new ProgressDialog(main, "Structure Inventory Table");
    progress->Open();
    progress->SetMessage("Loading Table ...");
    // Mind the scales when changing these numbers: this window is given 0.45, while the status
    // windows are given values such as 42 and 37.
    progress->SetPercent(0.45);
    save(progress, "ProgressDialog");
    save(load("RenameFunctionConfirm"), "RenameFunctionConfirm");

    // A question as the notice box shows it.
    QMessageBox question;
    // The box is only shown by save and never run, so it needs no answer and its buttons do
    // nothing but appear in the picture.
    question.setWindowTitle(messageText("DeleteStudyTitle"));
    question.setText(messageText("DeleteStudyText", {"Bear Creek", paths.studyFolder}));
    question.setIcon(QMessageBox::Question);
    question.addButton("Yes", QMessageBox::AcceptRole);
    question.addButton("No", QMessageBox::NoRole);
    save(&question, "Notice-DeleteStudy");
    // The questions and notices the kit shows itself: the "All Uses" question of a shared
    // function and the refused store of a stage-damage function without a triangular limit.
    {
        // Inside this block notices come up as real modal boxes. Each call that shows one is
        // therefore preceded by its own whenModalSave, which saves and closes the box; without it
        // the run would stand still. The scripted runner takes over again at the end of the block.
        kit::MessageBoxRunner shown;
        kit::ScopedNoticeRunner showing(shown);
        whenModalSave<QMessageBox>("Notice-AllUses", [](QMessageBox* box) { box->close(); });
        askAllUses(main, messageText("SavePYSRC"));
        whenModalSave<QMessageBox>("Notice-SDLimitMissing", [](QMessageBox* box) { box->close(); });
        askUser(main, messageText("SDLimitMissing", {2, "lower limit (Minimum)"}), 1, 0);
        // The stores of the structure and occupancy type editors that the disk refused: each tells
        // the table it could not write, and the marks it wrote before, when it did.
        auto refused = [&paths](const char* table) {
            // No write fails here. The text is put together from the table's path and the system's
            // own words for a full disk, so the notice reads as it would after a real refusal.
            return QString::fromStdString("The table " + tableFilePath((paths.studyFolder + "/" + table).toStdString()) +
                                          " could not be written: " + systemReason(ENOSPC) + ".");
        };
        const std::pair<const char*, MessageArgs> refusals[] = {
            {"StructureWriteFailed", {"B013", refused("STRUCT")}},
            {"StructureWriteFailedMarked", {"B013", refused("STRUCT")}},
            {"OccupancyTypeWriteFailed", {"COM1", refused("OccType")}},
            {"OccupancyTypeWriteFailedMarked", {"COM1", refused("OccType")}},
            // The function editors: a Take Over whose changes were then refused, and a removal
            // of an assignment refused.
            {"TakenOverChangesNotStored", {"Upper 2025", refused("ProbData")}},
            {"AssignmentNotRemoved", {"Lower 2025", refused("ProbLook")}},
        };
        // The tag selects the message and also names the picture: "StructureWriteFailed" becomes
        // Notice-StructureWriteFailed. The step serves one box only, so it is set up again in each
        // round.
        for (const auto& [tag, args] : refusals) {
            whenModalSave<QMessageBox>(QString("Notice-") + tag, [](QMessageBox* box) { box->close(); });
            showMessageBox(main, "ZEB Error", messageText(tag, args));
        }
        // The deletes of the plan, stream and damage reach editors that failed after their first
        // write: each tells its cause, what it may have marked out of date, what it removed whole
        // or in part and what the record keeps, as the list kept its steps: the plan refused at its
        // own record, the stream among its structures, the reach among its levees. The deletes the
        // disk refused in the other editors: nothing changed (refused at their first write), or
        // what was computed from the record may have been marked out of date first.
        // The first `whole` parts removed whole, and some of the next one when inPart.
        const auto steps = [](std::vector<DeletePart> parts, std::size_t whole, bool inPart) {
            // All parts are added first, in the order of the delete, and then the first ones are
            // marked as removed. With inPart set, parts[whole] must exist, so whole has to be
            // smaller than the number of parts; the plan's case passes 8 of 8 and therefore false.
            DeleteSteps done;
            for (DeletePart part : parts) done.add(part);
            for (std::size_t i = 0; i < whole; ++i) done.removedWhole(parts[i]);
            if (inPart) done.removedInPart(parts[whole]);
            return done;
        };
        using P = DeletePart;
        const DeleteSteps planDone = steps({P::EadResults, P::EquivalentResults, P::StageDamageFunctions, P::ProfileSets,
                                            P::FrequencyFunctions, P::StageDischargeFunctions, P::Levees,
                                            P::StructureModules},
                                           8, false);
        const DeleteSteps streamDone =
            steps({P::EadResults, P::FrequencyFunctions, P::StageDischargeFunctions, P::Levees, P::StageDamageFunctions,
                   P::ProfileSets, P::DamageReaches, P::Structures},
                  7, true);
        // Three parts count as removed whole, which makes parts[3], the levees, the one removed in
        // part. The stage-damage functions after it stay untouched. This agrees with the levee
        // table named as refused in the reach's message below.
        const DeleteSteps reachDone = steps(
            {P::EadResults, P::FrequencyFunctions, P::StageDischargeFunctions, P::Levees, P::StageDamageFunctions}, 3,
            true);
        const std::pair<const char*, MessageArgs> partialDeletes[] = {
            {"PlanNotDeleted", {"Levee", deleteStepsText(planDone, "plan"), refused("Plan")}},
            {"StreamNotDeleted", {"Bear Creek", deleteStepsText(streamDone, "stream"), refused("STRUCT")}},
            {"ReachNotDeleted", {"Lower", deleteStepsText(reachDone, "damage reach"), refused("LevLook")}},
            {"CannotDelete", {"Phase2", refused("SgrpData")}},
            {"CategoryNotDeleted", {"Residential", refused("Category")}},
            {"ModuleNotDeleted", {"Phase2", refused("SgrpData")}},
            {"OccupancyTypeNotDeleted", {"COM1", refused("OccType")}},
            {"StructureNotDeletedMarked", {"B013", refused("STRUCT")}},
        };
        for (const auto& [tag, args] : partialDeletes) {
            whenModalSave<QMessageBox>(QString("Notice-") + tag, [](QMessageBox* box) { box->close(); });
            showMessageBox(main, "ZEB Notice", messageText(tag, args));
        }
    }

    // The study chooser for a new study.
    kit::FileChooserDialog studyChooser;
    studyChooser.setWindowTitle(messageText("NewStudy"));
    studyChooser.setNameFilter("Study files (*.sty)");
    studyChooser.setDirectory(QFileInfo(styFile).absolutePath());
    // In save mode the chooser accepts a name that does not exist yet, which is what a new study
    // needs.
    studyChooser.setAcceptMode(QFileDialog::AcceptSave);
    save(&studyChooser, "StudyChooser");

    // The computation windows, their status and options windows, and the reports chooser with its
    // summary reports (the study's stored results).
    auto* stage = dynamic_cast<CompAggregateStageDialog*>(load("CompAggregateStage"));
    save(stage, "CompAggregateStage");
    auto* options = dynamic_cast<SdOptionsConfirm*>(kit::loadWindow("SdOptions"));
    // The values are filled in before Open, so the form has them to show. The separator is a
    // single tab, and the lower interval limit, 20, stays below the upper one, 30.
    options->values.numSimulations = 100;
    options->values.minIntervals = 20;
    options->values.maxIntervals = 30;
    options->values.traceLevel = 1;
    options->values.separators.assign(1, '\t');
    options->Open();
    save(options, "SdOptions");
    auto* aggStatus = dynamic_cast<AggDamStatusDialog*>(load("AggDamStatus"));
    aggStatus->AppendText("\nCalculating Plan: Without  - Year: 2025\n\n\nCalculation Successful\n");
    aggStatus->SetCount(1, 4);
    save(aggStatus, "AggDamStatus");
    auto* ead = dynamic_cast<EvalPlansByYearDialog*>(load("EvalPlansByYear"));
    save(ead, "EvalPlansByYear");
    auto* eadStatus = dynamic_cast<EADStatusDialog*>(load("EADStatus"));
    eadStatus->AppendText("\nCalculating Plan: Without  - Year: 2025\n\nNumber of Simulations = 500\n"
                          "\nCalculation Successful\n");
    eadStatus->AppendText(messageText("EadWarningsWritten", {12, paths.studyFolder + "/Zeb_WarningMsg.txt"}));
    eadStatus->SetPercent(37.0f);
    eadStatus->SetCount(1, 4);
    save(eadStatus, "EADStatus");
    // A row that failed for a step not yet taken: after the code's text, the line that names the
    // step in the window program's own menus and rows.
    const std::string studyDirectory = getStudy()->getDirectory();
    const std::string withoutStep = eadStep(StepAudience::Window, studyDirectory, "Without", "2025",
                                            "missing or out of date", EadRunOptions{0});
    // The same status window is used for a second picture. The order of the calls is the order of
    // the text: the row begins, its failure follows, and then the line with the step to take.
    eadStatus->Open();
    eadStatus->BeginRow("Levee", "2025", 1, 1);
    eadStatus->RowFailed(kStatusNotFound, statusCodeText(kStatusNotFound));
    eadStatus->AppendText(QString::fromStdString(withoutStep) + "\n");
    save(eadStatus, "EADStatus-nextStep");
    {
        kit::MessageBoxRunner shown;
        kit::ScopedNoticeRunner showing(shown);
        whenModalSave<QMessageBox>("Notice-EquivalentNextStep", [](QMessageBox* box) { box->close(); });
        showMessageBox(main, "zeb Error",
                       statusCodeMessage(kStatusPlanIncomplete) + "\n\n" +
                           QString::fromStdString(eadStep(StepAudience::Window, studyDirectory, "Levee", "2075",
                                                          "missing or out of date", EadRunOptions{0})));
    }
    // The box of a new damage category that leaves the study more than the computations take.
    {
        kit::MessageBoxRunner shown;
        kit::ScopedNoticeRunner showing(shown);
        whenModalSave<QMessageBox>("Notice-CategoryLimit", [](QMessageBox* box) { box->close(); });
        showMessageBox(main, "ZEB Notice", QString::fromStdString(categoryLimitStep(StepAudience::Window, 21)));
    }
    // A row whose files the disk refused: each file with the system's reason, and the reaches left
    // without a result.
    {
        kit::MessageBoxRunner shown;
        kit::ScopedNoticeRunner showing(shown);
        whenModalSave<QMessageBox>("Notice-EadFilesNotWritten", [](QMessageBox* box) { box->close(); });
        const std::string folder = QFileInfo(styFile).absolutePath().toStdString();
        QString text = statusCodeMessage(kStatusFileError) + "\n";
        const std::string files[] = {folder + "/zeblog.txt", folder + "/Zeb_ead.txt",
                                     paths.studyFolder.toStdString() + "/Zeb_WarningMsg.txt"};
        // Each file gets a line of its own with the system's words for a file that is too large.
        // Only the text is made; none of these files is written here.
        for (const std::string& file : files) text += "\n" + QString::fromStdString(fileNotWrittenText(file, EFBIG));
        text += "\n" + messageText("EadReachesNotStoredForFiles", {"reaches Lower, Middle, Upper"});
        showMessageBox(main, "zeb Error", text);
    }
    // A function wspget built that is out of date: the window program lets go of the study first.
    OutOfDateBuiltFunction built;
    built.name = "W25L";
    // The note records what the function was built for, and the name fields say where it is
    // assigned. Here both mean the reach Lower. The copy made further down changes both sides, so
    // that the two no longer agree, while this one keeps its values.
    built.note = ProfileBuildNote::forProfileSetAt("Without", "2025", "Bear Creek", "Lower");
    built.planName = "Without";
    built.yearName = "2025";
    built.streamName = "Bear Creek";
    built.reachName = "Lower";
    aggStatus->Open();
    aggStatus->BeginRow("Without", "2025", 1, 1);
    aggStatus->RowFailed(48, built.describe() + " No function was computed or stored.\n" +
                                 builtFunctionStep(StepAudience::Window, studyDirectory, built, "Without", "2025"));
    save(aggStatus, "AggDamStatus-wspget");
    // The same built for a reach the study no longer holds and assigned at another reach: the
    // expected-annual-damage window's box names that reach by its stream and index station, and
    // what the reach it is assigned at can have in its place.
    {
        OutOfDateBuiltFunction shared = built;
        shared.note.reachId = 9999;  // no reach of the demo
        shared.reachName = "Upper";
        kit::MessageBoxRunner shown;
        kit::ScopedNoticeRunner showing(shown);
        whenModalSave<QMessageBox>("Notice-BuiltForAReachGone", [](QMessageBox* box) { box->close(); });
        showMessageBox(main, "zeb Error",
                       statusCodeMessage(kStatusProbabilityFunctionErrors) + "\n\n" +
                           QString::fromStdString(shared.describe()) + "\n\n" +
                           QString::fromStdString(
                               builtFunctionStep(StepAudience::Window, studyDirectory, shared, "Without", "2025")));
    }
    save(load("EquivalAnnualDamg"), "EquivalAnnualDamg");
    auto* chooser = dynamic_cast<ExpectDamageReportsDialog*>(load("ExpectedDamageReports"));
    save(chooser, "ExpectedDamageReports");
    const ReportSelection selection{"Levee", "Earthen levee along the lower reach", "2025", "Bear Creek", "Lower"};
    for (const char* report : {"ExpectReport1", "ExpectReport5", "ExpectReport6", "ExpectReport8", "ExpectReport9",
                               "ExpectReport10", "ExpectReport11", "ExpectReport12", "ExpectReport13"}) {
        auto* window = dynamic_cast<ExpectReportWindow*>(kit::loadWindow(report));
        // The selection has to be set before Open, since it tells the report which plan, year,
        // stream and reach it is about.
        window->SetSelection(selection);
        window->Open();
        save(window, report);
    }

    // The import and export windows, project performance, the reach reports with their plots and
    // the equivalent-annual-damage reports.
    save(load("ImportData"), "ImportData");
    auto* exportData = dynamic_cast<ExportDataDialog*>(load("ExportData"));
    save(exportData, "ExportData");
    // A finished export of every table, as Select All then Export choose it (in memory): its last
    // lines name what the keyword file does not carry.
    if (EconGlobalParameters* chosen = getStudy()->getEconCalcParams()->getEconParm())
        for (const ExportDataDialog::TableToggle& toggle : ExportDataDialog::TableToggles()) (chosen->*toggle.set)(1);
    // This is a real export, so besides the pictures a text file stays in the output folder. The
    // toggles above each carry a pointer to the setter of one flag, and the loop has switched them
    // all on by now. The status window is asked for only afterwards, because the export is what
    // brings it up.
    exportData->ExportFile(g_folder + "/ZEB_ExportASCII.txt");
    if (exportData->GetStatusWindow()) save(exportData->GetStatusWindow(), "ExportStatus-done");
    auto* importStatus = dynamic_cast<ImportStatusDialog*>(load("ImportStatus"));
    importStatus->AppendText("Importing File - /home/user/Creek/data.txt\n\n\nSummary of Import\n       2 Plans\n"
                             "\nImporting of Data was Successful\n");
    save(importStatus, "ImportStatus");
    // A successful import whose log holds a note: the line that names the log follows.
    importStatus->AppendText("\nImporting File - /home/user/Creek/percent.txt\n\n\nSummary of Import\n"
                             "       1 Exceedance Probability Functions\n\nImporting of Data was Successful\nThe log "
                             "/home/user/Creek/ZEB_impExpEcon_diagnostics.out holds 0 warning(s), 1 note(s) and names "
                             "0 object(s) added to the study for the records that name them.\n");
    // AppendText adds to what the window already holds, so this picture and the next also carry
    // the text of the imports before them.
    save(importStatus, "ImportStatus-note");
    // An import whose log could not be opened (a folder at its name): the reason.
    importStatus->AppendText(
        "\nImporting File - /home/user/Creek/data.txt\n\n" +
        messageText("ImportLogNotOpened",
                    {"/home/user/Creek/ZEB_AsciiImportExport.txt",
                     "a link, another user's file or something that is not a plain file stands at that name and was "
                     "left as found; remove it (or move it elsewhere) and run again"}) +
        "\n");
    save(importStatus, "ImportStatus-logNotOpened");
    save(load("ImportSID"), "ImportSID");
    save(load("ProjectPerformance"), "ProjectPerformance");
    save(load("EquivDamageReports"), "EquivDamageReports");
    const ReportSelection reach{"Without", "Without-project condition", "2075", "Bear Creek", "Lower",
                                "Town center below the bridge"};
    for (const char* report : {"StagesReport", "ReachReport", "plnDmgRchReport", "ExpectReport2", "ExpectReport3",
                               "ExpectReport4", "ExpectReport7", "ExpectReport14", "ExpectReport15", "ExpectReport16",
                               "ExpectReport17", "EquivReport1", "EquivReport3", "EquivReport4", "EquivReport5",
                               "EquivReport6", "EquivReport7", "EquivReport8"}) {
        auto* window = dynamic_cast<ExpectReportWindow*>(kit::loadWindow(report));
        window->SetSelection(reach);
        window->Open();
        save(window, report);
        // Reports without a plot command end their round here. Issuing a command that the window
        // does not have would be recorded as a missed lookup.
        if (!window->HasCommand("PlotReport")) continue;
        window->IssueCommand("PlotReport");
        for (kit::Window* shown : kit::openWindows())
            if (auto* plot = qobject_cast<ExpectPlotWindow*>(shown)) {
                // The name joins the plot's tag and the report it came from, so the same kind of
                // plot opened from two reports gives two pictures. The plot is closed at once, or
                // the next report's round would save it again under the wrong name.
                save(plot, shown->GetTag() + "-from-" + report);
                plot->Close();
            }
    }

    // The frequency function windows as they open with nothing chosen, on the demo study's first
    // reach and on its graphical reach.
    setLastIndexes(-1);
    main->IssueCommand("FreqFuncCmd");
    if (auto* editor = dynamic_cast<FreqFuncDialog*>(main->KeptWindow("FreqFunc"))) {
        save(editor, "FreqFunc-nothing-chosen");
        auto chooseAt = [editor](FunctionEditorDialog::Level level, int index) { editor->GetList(level)->SelectIndex(index); };
        chooseAt(FunctionEditorDialog::kPlanLevel, 0);
        chooseAt(FunctionEditorDialog::kYearLevel, 0);
        chooseAt(FunctionEditorDialog::kStreamLevel, 0);
        chooseAt(FunctionEditorDialog::kReachLevel, 0);
        save(editor, "FreqFunc-analytical");
        editor->IssueCommand("Plot");
        editor->IssueCommand("viewReport");
        for (kit::Window* window : kit::openWindows()) {
            if (qobject_cast<FreqFuncPlotDialog*>(window)) save(window, "FreqFuncPlot-analytical");
            if (qobject_cast<FrequencyTabulateDialog*>(window)) save(window, "FreqFuncReport");
        }
        // This sweep spares only the editor and the main window, so it also closes the start-up,
        // status and report windows that were left open above. The pointers to them must not be
        // used after this point.
        for (kit::Window* window : kit::openWindows())
            if (window != editor && window != main) window->Close();
        settle();
        auto* statistics = dynamic_cast<FreqStatsAnalyticalConfirm*>(kit::loadWindow("FreqStatsAnalytical"));
        statistics->SetFunction(editor->GetFrequencyFunction());
        statistics->Open();
        save(statistics, "FreqStatsAnalytical");
        statistics->Close();
        editor->IssueCommand("Analytical");
        if (FrequencyAnalyticalDialog* analytical = editor->GetAnalyticalEditor()) {
            save(analytical, "FrequencyAnalyticalDialog-statistics");
            // The transform is added to a copy, so the function that the editor and the study hold
            // stays as it is.
            FrequencyFunction regulated(*analytical->GetFunction());
            regulated.allocateTransform(4, 1);
            const double in[4] = {500, 2000, 5000, 10000}, out[4] = {500, 1500, 3500, 6000}, sd[4] = {50, 150, 350, 600};
            // Room for four rows was taken above, and each is written with a deviation of a tenth
            // of its outflow: 5000 in gives 3500 out with 350.
            for (int i = 0; i < 4; ++i) REQUIRE_SUCCESS(regulated.setTransformRow(i, in[i], out[i], sd[i], -901));
            // The analytical editor is prepared again with the copy, so that TransformButton opens
            // on the four rows just written.
            analytical->Prepare(regulated, editor->GetKey(), editor);
            analytical->Open();
            analytical->IssueCommand("TransformButton");
            for (kit::Window* window : kit::openWindows()) {
                auto* transform = qobject_cast<TransformFlowDialog*>(window);
                if (!transform) continue;
                save(transform, "TransformFlow-normal");
                transform->IssueCommand("viewPlot");
                transform->IssueCommand("viewReport");
                // The open windows are asked for again here, because the plot and the report came
                // up only after the outer loop had begun.
                for (kit::Window* shown : kit::openWindows()) {
                    if (qobject_cast<TransformFlowPlot*>(shown)) save(shown, "TransformFlowPlot");
                    if (qobject_cast<TransformFlowReport*>(shown)) save(shown, "TransformFlowReport");
                }
                transform->CanClose(0);
                transform->Close();
            }
            FrequencyFunction synthetic;
            // This function gets a name, a type and a data type but no statistics, and the same
            // editor is prepared with it once more for the last picture.
            REQUIRE_SUCCESS(synthetic.setName("Synthetic"));
            REQUIRE_SUCCESS(synthetic.setFunctionType(FrequencyFunction::kAnalytical));
            REQUIRE_SUCCESS(synthetic.setDataType(FrequencyFunction::kDischarge));
            analytical->Prepare(synthetic, editor->GetKey(), editor);
            analytical->Open();
            save(analytical, "FrequencyAnalyticalDialog-synthetic");
            analytical->CanClose(0);
            analytical->Close();
        }
        // Only the reach changes, to the third in the list; plan, year and stream stay as chosen
        // for the analytical pictures.
        editor->GetList(FunctionEditorDialog::kReachLevel)->SelectIndex(2);
        save(editor, "FreqFunc-graphical");
        editor->IssueCommand("Plot");
        editor->IssueCommand("viewReport");
        for (kit::Window* window : kit::openWindows()) {
            if (qobject_cast<FreqFuncPlotDialog*>(window)) save(window, "FreqFuncPlot-graphical");
            if (qobject_cast<FrequencyTabulateDialog*>(window)) save(window, "FreqFuncGraphicalReport");
        }
        for (kit::Window* window : kit::openWindows())
            if (window != editor && window != main) window->Close();
        settle();
        editor->IssueCommand("Graphical");
        if (FreqFuncGraphicalDialog* graphical = editor->GetGraphicalEditor()) {
            save(graphical, "FrequencyGraphicalDialog");
            graphical->SetModified(1);
            graphical->IssueCommand("Tabulate");
            for (kit::Window* window : kit::openWindows())
                if (qobject_cast<FreqFuncGraphicalTable*>(window)) save(window, "FreqFuncGraphicalReport-graphical-editor");
            graphical->CanClose(0);
            graphical->Close();
        }
        auto* graphicalStatistics = dynamic_cast<FreqStatsGraphicalConfirm*>(kit::loadWindow("freqstatsgraphical"));
        graphicalStatistics->SetFunction(editor->GetFrequencyFunction());
        graphicalStatistics->Open();
        save(graphicalStatistics, "freqstatsgraphical");
        graphicalStatistics->Close();
        auto* recordLength = dynamic_cast<freqequivnConfirm*>(kit::loadWindow("freqequivn"));
        recordLength->SetFunction(editor->GetFrequencyFunction());
        recordLength->Open();
        save(recordLength, "freqequivn");
        recordLength->Close();
        auto* copyConfirm = dynamic_cast<FFCopyConfirm*>(kit::loadWindow("CopyFF"));
        copyConfirm->SetSource(&FrequencyKind::instance(), editor->GetKey());
        copyConfirm->Open();
        save(copyConfirm, "CopyFF");
        copyConfirm->Close();
        editor->CanClose(0);
        editor->IssueCommand("fileClose");
    }

    // The windows of the profiles, stage-discharge functions and levees on the demo study.
    galleryOfProfilesAndLevees(main);

    // The economic data windows on the demo study.
    saveEconomicDataWindows(main);

    // The structure inventory: the form on the first structure, its companions, the table.
    main->IssueCommand("economicInventory");
    if (auto* inventory = dynamic_cast<StructureInventoryDialog*>(main->KeptWindow("StructureInventory"))) {
        inventory->IssueCommand("editFirst");
        save(inventory, "StructureInventory-form");
        // This is a reference to the inventory's own current structure, so anything changed
        // through it would show in the form.
        Structure& shown = inventory->CurrentStructure();
        if (auto* stages = dynamic_cast<StructStagesConfirm*>(kit::loadWindow("StructureStages"))) {
            stages->SetStructure(&shown);
            stages->Open();
            save(stages, "StructureStages");
            stages->Close();
        }
        if (auto* optional = dynamic_cast<StructOptionalConfirm*>(kit::loadWindow("OptionalStructureInfo"))) {
            optional->SetStructure(&shown);
            optional->Open();
            save(optional, "OptionalStructureInfo");
            optional->Close();
        }
        // The note text goes into a copy, so the structure on the form keeps its own. The copy
        // lives until the end of this block, longer than the notes window is open.
        Structure noted(shown);
        noted.setMetaData("Finished basement; flood vents on the north wall.");
        if (auto* notes = dynamic_cast<StructNotesConfirm*>(kit::loadWindow("StructureNotes"))) {
            notes->SetStructure(&noted);
            notes->Open();
            save(notes, "StructureNotes");
            notes->Close();
        }
        if (auto* image = dynamic_cast<StructImageConfirm*>(kit::loadWindow("Image"))) {
            image->Open();
            // The picture is drawn in memory, so the window has something to show without an image
            // file. The darker block, 80 by 55 starting at height 45, stands on the lower edge of
            // the 100 pixels.
            QImage picture(160, 100, QImage::Format_RGB32);
            picture.fill(QColor(170, 200, 230));
            QPainter painter(&picture);
            painter.fillRect(40, 45, 80, 55, QColor(150, 90, 60));
            painter.end();
            image->GetImageItem()->SetImage(picture);
            save(image, "Image");
            image->Close();
        }
        save(kit::loadWindow("NameDlg"), "NameDlg");
        // The direct depth-dollar table confirm, which no command opens, with a triangular table.
        if (auto* direct = dynamic_cast<StructDirectConfirm*>(load("DirectDepthDollar"))) {
            direct->FindItem<QAbstractButton>("Triangular")->click();
            // Watch the order of the limits: here the upper one comes before the lower, as in
            // 30000, 36000, 24000, while the triangular rows of the depth-percent table give the
            // lower one first.
            const char* const rows[3][4] = {{"0", "12000", "15000", "9000"}, {"2", "30000", "36000", "24000"},
                                            {"6", "52000", "60000", "45000"}};
            for (int row = 0; row < 3; ++row)
                for (int column = 0; column < 4; ++column) direct->GetTable()->SetCellText(row, column, rows[row][column]);
            save(direct, "DirectDepthDollar");
            direct->Close();
        }
        // A new structure with a damage function of its own, and its structure table's editor.
        inventory->IssueCommand("editInsertRecord");
        // The occupancy type "Direct" is the choice that gives the structure a damage table of its
        // own, which the button further down opens. Each entry is looked up by its text, so the
        // positions in the lists do not matter.
        for (auto [list, entry] : {std::pair{inventory->GetCategoryList(), "Residential"},
                                   std::pair{inventory->GetOccupancyTypeList(), "Direct"},
                                   std::pair{inventory->GetStreamList(), "Bear Creek"},
                                   std::pair{inventory->GetModuleList(), "Base"}})
            list->SelectIndex(list->FindValueByText(entry));
        inventory->GetNameList()->setEditText("B091");
        inventory->FindItem<QLineEdit>("FirstFloorStageSurveyError")->setText("0.250");
        save(inventory, "StructureInventory-direct");
        // The table's editor holds up the command that opens it, so the timer is started first and
        // leaves 300 ms for the window to come up. It asks the inventory for the editor and
        // presses Cancel, which lets the command return. The filter window below is handled in the
        // same way.
        QTimer::singleShot(300, [inventory] {
            if (auto* editor = inventory->GetTableEditor()) {
                save(editor, "StructureInventory-directTable");
                editor->IssueCommand("CancelCmd");
            }
        });
        inventory->IssueCommand("DepthDollarStructureButton");
        inventory->CanClose(0);
        inventory->IssueCommand("CancelCmd");
        QTimer::singleShot(300, [inventory] {
            if (auto* filter = inventory->GetFilterWindow()) {
                save(filter, "StructureFilter");
                filter->IssueCommand("CancelCmd");
            }
        });
        inventory->IssueCommand("StructureFilter");
        inventory->IssueCommand("TableCmd");
        // A progress window that is still open after the table was loaded is closed before the
        // inventory's picture is taken.
        for (kit::Window* window : kit::openWindows())
            if (qobject_cast<ProgressDialog*>(window)) window->Close();
        save(inventory, "StructureInventory-table");
        // A load whose progress window was closed: the page says so.
        QTimer::singleShot(0, [] {
            // This runs while sortID loads the table again: the load handles events, the timer
            // fires among them, finds the progress window and presses its button. The inventory is
            // then left with a load that was broken off.
            for (kit::Window* window : kit::openWindows())
                if (auto* loading = qobject_cast<ProgressDialog*>(window)) loading->IssueCommand("CloseButton");
        });
        inventory->IssueCommand("sortID");
        save(inventory, "StructureInventory-tableCanceled");
        // The table is loaded once more, so the menu appears over a full page and not over the
        // cancelled one. popup returns at once, which leaves time for the picture before the menu
        // is hidden.
        inventory->IssueCommand("TableCmd");
        inventory->GetDirectMenu()->popup(inventory->mapToGlobal(QPoint(200, 200)));
        settle();
        save(inventory->GetDirectMenu(), "StructureInventory-directMenu");
        inventory->GetDirectMenu()->hide();
        inventory->CanClose(0);
        inventory->IssueCommand("fileClose");
    }

    // Only notices that went to the scripted runner are counted and listed. The boxes shown on
    // purpose in the blocks with a MessageBoxRunner are not among them.
    std::printf("zebgallery: %d notices came while the windows opened\n", notices.count());
    for (const QString& text : notices.texts()) std::printf("  notice: %s\n", qPrintable(text));
    programStudy().close();
    // The study is closed while the main window still exists, and the window goes next. The host,
    // the notice runner and the application are locals made earlier, so they outlive both and are
    // taken down after the return.
    delete main;
    return 0;
}
