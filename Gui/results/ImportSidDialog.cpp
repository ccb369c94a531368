/*
 * Imports a structure inventory file into the module and stream named in two boxes. Open refills
 * the boxes from the study, and each change in them has the "Import" command checked again through
 * CanImport. Import runs the chooser while this window stays open, and ImportFile hands the file
 * and both names to the importer. The result code, the number of records not stored and the state
 * of the output file are then turned into at most one notice.
 */
#include "ImportSidDialog.h"

#include "ResultChoosers.h"

#include "Comboboxes.h"
#include "Messages.h"

#include "ClassRegistry.h"
#include "FileChooser.h"

#include "HostServices.h"
#include "NextSteps.h"
#include "SidImport.h"
#include "StatusCodes.h"
#include "StreamList.h"
#include "StructureModuleAssignManager.h"
#include "StructureModuleData.h"
#include "Study.h"
#include "TextUtil.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QSignalBlocker>

namespace {

// Takes the text shown, not the selected entry, so a typed name counts too. A missing box or one
// holding just blanks gives an empty name.
QString shownName(const DescriptionCombobox* box) { return box ? box->currentText().trimmed() : QString(); }

} // namespace

void ImportSidDialog::LoadInit(QWidget* form)
{
    m_modules = DescriptionCombobox::FromTag(form, "StructureModules");
    m_streams = DescriptionCombobox::FromTag(form, "Streams");
    Dialog::LoadInit(form);
    // Both boxes must be in the form. Two signals are needed: the notification covers choices from
    // the list, with kind 0 ignored, and editTextChanged covers typing.
    for (DescriptionCombobox* box : {m_modules, m_streams}) {
        box->SetNotify([this](ComboboxBase&, int kind) {
            if (kind != 0) UpdateCommandStates();
        });
        connect(box, &QComboBox::editTextChanged, this, [this] { UpdateCommandStates(); });
    }
    // "Import" alone has a third entry, the rule that decides whether it is enabled.
    InstallCommands({
        {"CloseCmd", [this](kit::Window&) { return Close(), 1; }, {}},
        {"Import", [this](kit::Window&) { return Import(); }, [this](kit::Window&) { return CanImport(); }},
    });
    m_chooser.reset();
    m_chosen.clear();
}

void ImportSidDialog::fill()
{
    Study* study = getStudy();
    // The manager is reached through the study and either can be absent, in which case the box is
    // filled from a null list.
    StructureModuleData* modules =
        study && study->mp_structureModuleAssignedManager ? study->mp_structureModuleAssignedManager->getModuleData() : nullptr;
    fillDescriptionBox(m_streams, study ? study->mp_streamList.get() : nullptr, DbfFileZbDataManager::kOrderName);
    fillDescriptionBox(m_modules, modules, DbfFileZbDataManager::kOrderId);
}

void ImportSidDialog::Open()
{
    fill();
    // Nothing chosen: "Import" is disabled by its rule.
    UpdateCommandStates();
    Dialog::Open();
}

// With a module "Base" and a stream of two blanks this is false, because the blanks are trimmed
// away.
bool ImportSidDialog::CanImport() const { return !shownName(m_modules).isEmpty() && !shownName(m_streams).isEmpty(); }

int ImportSidDialog::Import()
{
    if (!m_chooser) m_chooser = std::make_unique<kit::FileChooser>("SID", "File Types SID");
    // A path left from an earlier choice is cleared first, so m_chosen stays empty if the chooser
    // is left without a file.
    m_chosen.clear();
    m_chooser->SetMode(kit::FileChooser::Mode::OpenFile);
    m_chooser->SetTitle("Import Structure Inventory Data");
    const QString chosen = m_chooser->Run(this);
    if (!chosen.isEmpty()) ImportFile(chosen);
    return 1;
}

void ImportSidDialog::ImportFile(const QString& path)
{
    m_chosen = path;
    // The names are read when the import starts, so they are what the boxes show at that moment.
    const std::string module = shownName(m_modules).toStdString();
    const std::string stream = shownName(m_streams).toStdString();
    {
        SidImport importer;
        const int rc = importer.import(QFileInfo(m_chosen).absoluteFilePath().toStdString(), stream, module);
        // An output file cut short (a full disk, a file-size limit) tells only part of the run: the
        // box says so, and sends no one to it for what it lacks.
        const bool whole = importer.outputWritten();
        const std::string cut = whole ? std::string() : importer.outputFailureText();
        QString told;
        // The order matters: records not stored are a narrower case of a non-zero code and must be
        // tested before the general failure. A non-zero code with 3 records not stored and a whole
        // output gives "SidImportNotStored"; with none it gives "SidImportFailed". A zero code
        // tells something just when the output was cut.
        if (rc != 0 && importer.getNotStoredCount() > 0)
            told = whole ? messageText("SidImportNotStored", {importer.notStoredText()})
                         : messageText("SidImportNotStoredOutputCut", {importer.notStoredText(), cut, module, stream});
        else if (rc != 0)
            told = whole ? messageText("SidImportFailed", {std::string(statusCodeText(rc))})
                         : messageText("SidImportFailedOutputCut", {std::string(statusCodeText(rc)), cut});
        else if (!whole)
            told = messageText("SidImportOutputCut", {cut});
        // The categories its records added are stored whatever their number, and told.
        if (const std::string limit = categoryLimitStep(StepAudience::Window); !limit.empty())
            told += (told.isEmpty() ? QString() : QString("\n\n")) + QString::fromStdString(limit);
        // A zero code, a whole output and no category limit leave the text empty, and no box
        // appears. When there are both an outcome and a limit, a blank line parts them in one box.
        if (!told.isEmpty()) showNotice(told.toStdString());
    }
    m_chosen.clear();
}

void registerImportSidWindow()
{
    kit::registerClass<ImportSidDialog>("ImportSidDialog", "Dialog");
}
