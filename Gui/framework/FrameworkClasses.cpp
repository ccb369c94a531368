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

// Enters the framework's window and item classes in the kit's class registry and gives the table
// widget its text entry. Where a second tag is itself entered in this function, its line comes
// first: vdialog, then vconfirm, then Confirm, then OkConfirm. Keep that order when adding a
// class.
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
    registerClass<ReportDialog>("ReportDialog", "vdialog");

    // The table widget's classes, and the program's text item as the input tables' text entry.
    registerTableClasses();
    // The table knows its entries as plain QLineEdit objects. The first function makes a TextItem
    // owned by the parent it is given, and the second gets that entry back through the base class
    // together with a filter specification.
    setTableTextEntryMaker({
        [](QWidget* parent) -> QLineEdit* { return new TextItem(parent); },
        [](QLineEdit& entry, const QString& spec) {
            // The cast gives null for an entry that is no TextItem; such an entry is left as it
            // is.
            TextItem* item = TextItem::Cast(&entry);
            if (!item) return;
            // An empty specification takes the filter away, so an entry that served a filtered
            // cell before does not keep the old filter.
            if (spec.isEmpty()) item->ClearFilterSpec();
            else item->SetFilterSpec(spec);
        },
    });

    registerClass<MainDialog>("MainDialog", "Dialog");
    registerClass<AboutBox>("AboutBox", "Dialog");
    registerClass<LicenseAbout>("LicenseAbout", "Dialog");
    registerClass<LicenseOnly>("LicenseOnly", "Dialog");
    registerClass<HelpPage>("HelpPage", "Dialog");
    registerClass<ConversionStatusDialog>("ConversionStatusDialog", "Dialog");
    registerClass<ExportStatusDialog>("ExportStatusDialog", "Dialog");
    registerClass<ProgressDialog>("ProgressDialog", "Dialog");
    registerClass<RenameFunctionConfirm>("RenameFunctionConfirm", "Confirm");

    // LabelItem stands before the three label kinds that name it as their second tag.
    registerClass<LabelItem>("LabelItem", "vdialogLabelItem");
    registerClass<DistanceLabelItem>("DistanceLabelItem", "LabelItem");
    registerClass<QLabelItem>("QLabelItem", "LabelItem");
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
