// The framework's classes in the class registry, each with the resource tags its code uses.

#include "StartUp.h"

#include "ClassRegistry.h"
#include "Comboboxes.h"
#include "LabelItems.h"
#include "MainDialog.h"
#include "RecordNavigator.h"
#include "ResultWindowBases.h"
#include "StatusWindows.h"
#include "TableClasses.h"
#include "Table.h"
#include "TextItem.h"

void registerFrameworkClasses()
{
    using kit::registerClass;
    registerClass<kit::Window>("vdialog", "");
    registerClass<kit::ConfirmWindow>("vconfirm", "vdialog");
    registerClass<Dialog>("Dialog", "vdialog");
    registerClass<Confirm>("Confirm", "vconfirm");
    registerClass<OkConfirm>("OkConfirm", "Confirm");
    registerClass<ErrorConfirm>("ErrorConfirm", "Confirm");
    registerClass<PlotDialog>("PlotDialog", "Dialog");
    registerClass<ReportDialog>("ReportDialog", "vdialog",
                                {{}, {"Header", "Table"}, {"SaveToDisk", "Plot", "CloseCmd", "PrintReport", "PrintSetup"},
                                 {"PrintFailed"}});

    // The table widget's classes, and the program's text item as the input tables' text entry.
    registerTableClasses();
    setTableTextEntryMaker({
        [](QWidget* parent) -> QLineEdit* { return new TextItem(parent); },
        [](QLineEdit& entry, const QString& spec) {
            TextItem* item = TextItem::Cast(&entry);
            if (!item) return;
            if (spec.isEmpty()) item->ClearFilterSpec();
            else item->SetFilterSpec(spec);
        },
    });

    QStringList mainCommands = MainDialog::CommandTags();
    for (const char* unlisted : {"fileClone", "fileManagement", "importOld", "economicEAD"})
        mainCommands.removeAll(unlisted);
    mainCommands << "helpAbout" << "helpContents" << "helpSearch" << "helpUsing" << "Cut" << "Copy" << "Paste";
    registerClass<MainDialog>("MainDialog", "Dialog",
                              {{"MainDialog"},
                               {"FileName", "Title", "Description", "menubar", "File", "Configure", "Hydrology",
                                "Economics", "View", "Evaluation"},
                               mainCommands,
                               {"ChangesLost"}});
    registerClass<AboutBox>("AboutBox", "Dialog", {{"AboutBox"}, {"Container", "OK", "viewLicenseButton", "Image"}, {}, {}});
    registerClass<LicenseAbout>("LicenseAbout", "Dialog",
                                {{"LicenseAbout"}, {"LicenseTextContainer", "OK", "Cancel"}, {}, {"PreferenceNotStored"}});
    registerClass<LicenseOnly>("LicenseOnly", "Dialog", {{"LicenseOnly"}, {"OK"}, {}, {}});
    registerClass<HelpPage>("HelpPage", "Dialog", {{"HelpPage"}, {"HelpText", "OK"}, {}, {}});
    registerClass<ConversionStatusDialog>("ConversionStatusDialog", "Dialog",
                                          {{"ConversionStatus"}, {"Text", "Percent", "Calculation"}, {"CloseCmd", "Cancel"}, {}});
    registerClass<ExportStatusDialog>("ExportStatusDialog", "Dialog",
                                      {{"ExportStatus"}, {"Text"}, {"CloseCmd", "Cancel"}, {}});
    registerClass<ProgressDialog>("ProgressDialog", "Dialog",
                                  {{"ProgressDialog"}, {"DialogLabel", "ProgressGauge"}, {"CloseButton", "CancelButton"}, {}});
    registerClass<RenameFunctionConfirm>("RenameFunctionConfirm", "Confirm",
                                         {{"RenameFunctionConfirm"}, {"Name", "NameLabel", "MessageLabel", "OK", "Cancel"}, {}, {}});

    registerClass<LabelItem>("LabelItem", "vdialogLabelItem");
    registerClass<DistanceLabelItem>("DistanceLabelItem", "LabelItem", {{}, {}, {}, {"EnglishDistance", "OtherDistance"}});
    registerClass<QLabelItem>("QLabelItem", "LabelItem", {{}, {}, {}, {"EnglishQ", "OtherQ"}});
    registerClass<MonetaryLabelItem>("MonetaryLabelItem", "LabelItem");
    registerClass<TextItem>("TextItem", "filteredTextitem");
    registerClass<ComboboxPopdown>("ComboboxPopdown", "vcomboboxPopdown");
    registerClass<DescriptionCombobox>("DescriptionCombobox", "vcomboboxPopdown");
    registerClass<Choicebox>("Choicebox", "vlistitem");
    registerClass<RecordNavigator>("RecordNavigator", "vcontainer");
    registerClass<recnavButton>("recnavButton", "vbutton");
    registerClass<recnavInsertButton>("recnavInsertButton", "vbutton");
    registerClass<ProgressPercentGauge>("ProgressPercentGauge", "vdialogBoxItem");
}
