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
#include "FileChooser.h"
#include "FileOps.h"
#include "FreqFuncDialog.h"
#include "FreqFuncGraphicalDialog.h"
#include "FreqFuncPlotDialog.h"
#include "FrequencyAnalyticalDialog.h"
#include "FrequencyStatisticsConfirms.h"
#include "FrequencyTables.h"
#include "TransformFlowDialog.h"
#include "Comboboxes.h"
#include "Table.h"
#include "TableViews.h"
#include "HostWindows.h"
#include "MainDialog.h"
#include "Messages.h"
#include "Notices.h"
#include "Resources.h"
#include "StartUp.h"
#include "StatusWindows.h"
#include "StudyInfoConfirm.h"
#include "CopyGlobalDialog.h"
#include "DamageReachDialog.h"
#include "ZebResources.h"
#include "ZebWindows.h"

#include "Study.h"
#include "FreqFuncAssignManager.h"

#include "qt_test_support.h"
#include "test_folders.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include <cstdio>

namespace {

QString g_folder;

void settle()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::sendPostedEvents();
    }
}

// The widget's picture with a title strip above it.
void save(QWidget* widget, const QString& name)
{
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
    painter.end();
    const QString path = g_folder + "/" + name + ".png";
    framed.save(path);
    std::printf("%s  %dx%d  \"%s\"\n", qPrintable(path), picture.width(), picture.height(), qPrintable(widget->windowTitle()));
}

void saveMenu(MainDialog* main, const char* menuName)
{
    auto* menu = main->FindItem<QMenu>(menuName);
    if (!menu) return;
    main->UpdateCommandStates();
    menu->popup(main->mapToGlobal(QPoint(20, 20)));
    settle();
    save(menu, QString("menu-") + menuName);
    menu->hide();
}

kit::Window* load(const QString& tag)
{
    kit::Window* window = kit::loadWindow(tag);
    window->Open();
    return window;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::printf("Enter: zebgallery OUTPUT_FOLDER STUDY.sty\nExample: zebgallery /tmp/gallery build/demo/BearCreek.sty\n");
        return 2;
    }
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    QApplication::setStyle("Fusion");
    QCoreApplication::setOrganizationName("ZebGallery");
    QCoreApplication::setApplicationName("zebgallery");
    g_folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(g_folder);
    const QString styFile = QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath();
    testsupport::TempFolder config("zebgallery");
    kit::setConfigFolder(QString::fromStdString(config.str()));
    useZebResources();
    kit::ScriptedNotices notices;
    kit::ScopedNoticeRunner scoped(notices);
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
    info->SetNewStudy(0);
    info->Open();
    save(info, "StudyInfo-study");
    info->Close();
    info->SetNewStudy(1);
    info->Open();
    save(info, "StudyInfo-new");
    info->Close();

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
    QTimer::singleShot(0, [] {
        if (auto* copy = dynamic_cast<CopyGlobalDialog*>(QApplication::activeModalWidget())) {
            save(copy, "CopyGlobal");
            copy->IssueCommand("CancelCmd");
        }
    });
    CopyGlobalDialog::Run(*main, CopyGlobalDialog::kLevees);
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
        if (kit::isKindOf(window, "ReportDialog")) {
            save(window, window->GetTag());
            window->Close();
        }
    }
    settle();

    // Status, progress and choice windows.
    ::conversionStatusMessage("ZEB Study Conversion start...");
    ::conversionStatusMessage("Converting the table Plan.dbf");
    ::conversionStatusPercent(42.0f);
    if (conversionStatusWindow()) save(conversionStatusWindow(), "ConversionStatus");
    auto* exportStatus = dynamic_cast<ExportStatusDialog*>(load("ExportStatus"));
    exportStatus->AppendText("Exporting File - ZEB_ExportASCII.txt\n");
    save(exportStatus, "ExportStatus");
    auto* progress = new ProgressDialog(main, "Structure Inventory Table");
    progress->Open();
    progress->SetMessage("Loading Table ...");
    progress->SetPercent(0.45);
    save(progress, "ProgressDialog");
    save(load("RenameFunctionConfirm"), "RenameFunctionConfirm");

    // A question as the notice box shows it.
    QMessageBox question;
    question.setWindowTitle(messageText("DeleteStudyTitle"));
    question.setText(messageText("DeleteStudyText", {"Bear Creek", paths.studyFolder}));
    question.setIcon(QMessageBox::Question);
    question.addButton("Yes", QMessageBox::AcceptRole);
    question.addButton("No", QMessageBox::NoRole);
    save(&question, "Notice-DeleteStudy");

    // The study chooser for a new study.
    kit::FileChooserDialog studyChooser;
    studyChooser.setWindowTitle(messageText("NewStudy"));
    studyChooser.setNameFilter("Study files (*.sty)");
    studyChooser.setDirectory(QFileInfo(styFile).absolutePath());
    studyChooser.setAcceptMode(QFileDialog::AcceptSave);
    save(&studyChooser, "StudyChooser");

    // The computation windows, their status and options windows, and the reports chooser with its
    // summary reports (the study's stored results).
    auto* stage = dynamic_cast<CompAggregateStageDialog*>(load("CompAggregateStage"));
    save(stage, "CompAggregateStage");
    auto* options = dynamic_cast<SdOptionsConfirm*>(kit::loadWindow("SdOptions"));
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
    eadStatus->AppendText("\nCalculating Plan: Without  - Year: 2025\n\nNumber of Simulations = 500\n");
    eadStatus->SetPercent(37.0f);
    eadStatus->SetCount(1, 4);
    save(eadStatus, "EADStatus");
    save(load("EquivalAnnualDamg"), "EquivalAnnualDamg");
    auto* chooser = dynamic_cast<ExpectDamageReportsDialog*>(load("ExpectedDamageReports"));
    save(chooser, "ExpectedDamageReports");
    const ReportSelection selection{"Levee", "Earthen levee along the lower reach", "2025", "Bear Creek", "Lower"};
    for (const char* report : {"ExpectReport1", "ExpectReport5", "ExpectReport6", "ExpectReport8", "ExpectReport9",
                               "ExpectReport10", "ExpectReport11", "ExpectReport12", "ExpectReport13"}) {
        auto* window = dynamic_cast<ExpectReportWindow*>(kit::loadWindow(report));
        window->SetSelection(selection);
        window->Open();
        save(window, report);
    }

    // The frequency function windows on the demo study's first reach and its graphical reach.
    main->IssueCommand("FreqFuncCmd");
    if (auto* editor = dynamic_cast<FreqFuncDialog*>(main->KeptWindow("FreqFunc"))) {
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
            FrequencyFunction regulated(*analytical->GetFunction());
            regulated.allocateTransform(4, 1);
            const double in[4] = {500, 2000, 5000, 10000}, out[4] = {500, 1500, 3500, 6000}, sd[4] = {50, 150, 350, 600};
            for (int i = 0; i < 4; ++i) regulated.setTransformRow(i, in[i], out[i], sd[i], -901);
            analytical->Prepare(regulated, editor->GetKey(), editor);
            analytical->Open();
            analytical->IssueCommand("TransformButton");
            for (kit::Window* window : kit::openWindows()) {
                auto* transform = qobject_cast<TransformFlowDialog*>(window);
                if (!transform) continue;
                save(transform, "TransformFlow-normal");
                transform->IssueCommand("viewPlot");
                transform->IssueCommand("viewReport");
                for (kit::Window* shown : kit::openWindows()) {
                    if (qobject_cast<TransformFlowPlot*>(shown)) save(shown, "TransformFlowPlot");
                    if (qobject_cast<TransformFlowReport*>(shown)) save(shown, "TransformFlowReport");
                }
                transform->CanClose(0);
                transform->Close();
            }
            FrequencyFunction synthetic;
            synthetic.setName("Synthetic");
            synthetic.setFunctionType(FrequencyFunction::kAnalytical);
            synthetic.setDataType(FrequencyFunction::kDischarge);
            analytical->Prepare(synthetic, editor->GetKey(), editor);
            analytical->Open();
            save(analytical, "FrequencyAnalyticalDialog-synthetic");
            analytical->CanClose(0);
            analytical->Close();
        }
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
        auto* chooser = dynamic_cast<FFCopyConfirm*>(kit::loadWindow("CopyFF"));
        chooser->SetSource(&FrequencyKind::instance(), editor->GetKey());
        chooser->Open();
        save(chooser, "CopyFF");
        chooser->Close();
        editor->CanClose(0);
        editor->IssueCommand("fileClose");
    }

    std::printf("zebgallery: %d notices came while the windows opened\n", notices.count());
    for (const QString& text : notices.texts()) std::printf("  notice: %s\n", qPrintable(text));
    if (Study* study = getStudy()) {
        delete study;
        setStudy(nullptr);
    }
    delete main;
    return 0;
}
