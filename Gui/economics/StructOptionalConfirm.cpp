/*
 * Edits a structure's optional data and, through two companion confirms, its notes and picture
 * file. Open copies the structure's values into the items, with unset numbers mostly shown as
 * empty texts; Accept checks the entries that can be refused on copies and then writes them all
 * back. Notes and picture names take another path: the companions' results go into the structure
 * as soon as they are accepted, and the toggles here only tell Accept whether to delete them. The
 * caller hands over the structure after LoadInit, which resets it to none.
 */
#include "StructOptionalConfirm.h"

#include "KeptCompanion.h"
#include "StructImageConfirm.h"
#include "StructureTexts.h"

#include "HostWindows.h"
#include "Messages.h"
#include "TextItem.h"

#include "KitFailure.h"
#include "Notices.h"

#include "DamageReach.h"
#include "DamageReachList.h"
#include "KeptListPosition.h"
#include "Structure.h"
#include "Study.h"
#include "Year.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QPlainTextEdit>

bool isValidYear(int year)
{
    // The range is left to Year::validate, where 0 means valid, so the rule is not repeated here.
    Year probe(year);
    return probe.validate() == 0;
}


// ---- Notes -----------------------------------------------------------------------------------------

void StructNotesConfirm::LoadInit(QWidget* form)
{
    m_notes = form->findChild<QPlainTextEdit*>("notes_textitemNotes");
    Confirm::LoadInit(form);
    m_structure = nullptr;
}

void StructNotesConfirm::Open()
{
    // Without a structure the text is emptied, so notes of an earlier one do not stay on show.
    m_notes->setPlainText(m_structure ? QString::fromStdString(m_structure->getMetaData()) : QString());
    Confirm::Open();
}

int StructNotesConfirm::Accept()
{
    if (m_structure) m_structure->setMetaData(m_notes->toPlainText().toStdString());
    return Confirm::CanClose(1);
}

// ---- Optional data --------------------------------------------------------------------------------

void StructOptionalConfirm::LoadInit(QWidget* form)
{
    Confirm::LoadInit(form);
    m_street = TextItem::FromTag(this, "Street");
    m_city = TextItem::FromTag(this, "City");
    m_state = TextItem::FromTag(this, "State");
    m_zip = TextItem::FromTag(this, "ZIP");
    // The three map items are looked up inside their container, not in the whole window.
    QWidget* coordinates = FindItem("Container");
    m_northing = TextItem::FromTag(coordinates, "Northing");
    m_easting = TextItem::FromTag(coordinates, "Easting");
    m_zone = TextItem::FromTag(coordinates, "Zone");
    m_count = TextItem::FromTag(this, "NumStructures");
    m_year = TextItem::FromTag(this, "Year");
    m_notesCheck = FindItem<QAbstractButton>("NotesCheck");
    m_imageCheck = FindItem<QAbstractButton>("ImageCheck");
    m_reachGroup = FindItem<QGroupBox>("SID");
    m_reach = TextItem::FromTag(m_reachGroup, "DamageReachID");
    m_referenceFlood = TextItem::FromTag(m_reachGroup, "RefFloodElev");
    InstallCommands({
        {"Notes", [this](kit::Window&) { return Notes(); }, {}},
        {"Image", [this](kit::Window&) { return Image(); }, {}},
    });
    // The reach group stays hidden and disabled until Open shows it.
    m_reachGroup->setEnabled(false);
    m_reachGroup->hide();
    m_structure = nullptr;
    m_notesConfirm = nullptr;
    m_imageConfirm = nullptr;
}

void StructOptionalConfirm::ShowNotesState()
{
    m_notesCheck->setChecked(m_structure && !m_structure->getMetaData().empty());
}

void StructOptionalConfirm::ShowImageState()
{
    m_imageCheck->setChecked(m_structure && !m_structure->getImageFileName().empty());
}

void StructOptionalConfirm::Open()
{
    if (m_structure) {
        Structure& s = *m_structure;
        m_street->setText(shownText(s.getStreet()));
        m_city->setText(shownText(s.getCity()));
        m_state->setText(shownText(s.getState()));
        m_zip->setText(shownText(s.getZipCode()));
        m_northing->setText(unlessUnset(s.northing, "%.3f"));
        m_easting->setText(unlessUnset(s.easting, "%.3f"));
        m_zone->setText(unlessUnset(s.zone, "%.2f"));
        // An unset count shows as 1, so accepting the untouched item stores 1 in place of kUnset.
        m_count->setText(s.numberOfStructures == static_cast<int>(Structure::kUnset) ? QString("1")
                                                                                      : QString::number(s.numberOfStructures));
        m_year->setText(QString::number(isValidYear(s.getYearInPlace()) ? s.getYearInPlace() : Structure::kDefaultYear));
        ShowNotesState();
        ShowImageState();
        QString reachName;
        if (s.getUserReachId() > 0) {
            DamageReach reach;
            Study* study = getStudy();
            DamageReachList* reaches = study ? study->mp_damageReachList.get() : nullptr;
            const KeptListPosition kept(reaches);
            // When the id cannot be read the name stays empty; Accept relies on the same test to
            // tell this from a name the user erased.
            if (reaches && reaches->readById(s.getUserReachId(), reach) == 0) reachName = shownText(reach.getName());
        }
        m_reach->setText(reachName);
    }
    m_reachGroup->setEnabled(true);
    m_reachGroup->show();
    m_referenceFlood->clear();
    Confirm::Open();
}

int StructOptionalConfirm::Accept()
{
    if (!m_structure) return Confirm::CanClose(1);
    Structure& s = *m_structure;
    // The damage reach and the lengths of the address are the entries that can be refused: they
    // are checked before anything is written, so a refusal leaves the structure as it was.
    const std::string reachName = storedText(m_reach->text());
    int userReach = s.getUserReachId();
    // An empty name drops the user's reach only if its id can be read, since then Open showed a
    // name and the user erased it. With id 7 readable the result is -1; with id 7 unreadable the
    // item was empty from the start, and 7 is kept.
    if (reachName.empty()) {
        DamageReach reach;
        Study* study = getStudy();
        DamageReachList* reaches = study ? study->mp_damageReachList.get() : nullptr;
        const KeptListPosition kept(reaches);
        if (userReach > 0 && reaches && reaches->readById(userReach, reach) == 0) userReach = -1;
    } else {
        // A reach name is looked up within the structure's stream, so without a stream name there
        // is nothing to search.
        const std::string streamName = s.getStreamName();
        if (streamName.empty()) {
            kit::beep();
            showMessageBox(this, "ZEB Notice", messageText("NoValidStreamName"));
            return 0;
        }
        // The setter runs on a copy, from which only the resulting id is taken; the structure
        // itself is still unchanged if a later check refuses.
        Structure probe(s);
        if (probe.setUserReachByNames(streamName, reachName) != 0) {
            kit::beep();
            showMessageBox(this, "ZEB Notice", messageText("InvalidDamageReachName", {reachName, streamName}));
            return 0;
        }
        userReach = probe.getUserReachId();
    }

    // A street, city or ZIP code longer than its field is refused as the reach is, before anything
    // is written: the setters would keep its first characters only.
    const std::string street = storedText(m_street->text());
    const std::string city = storedText(m_city->text());
    const std::string zip = storedText(m_zip->text());
    // A second copy takes the three address texts just to obtain the setters' answers.
    Structure address(s);
    const std::pair<int, const std::string*> checks[] = {
        {address.setStreet(street), &street}, {address.setCity(city), &city}, {address.setZipCode(zip), &zip}};
    // The first text refused, in the order street, city, ZIP code, is named in the message and
    // ends the attempt.
    for (const auto& [rc, text] : checks)
        if (rc != 0) {
            kit::beep();
            showMessageBox(this, "ZEB Notice", messageText("TextTooLong", {*text}));
            return 0;
        }

    static_cast<void>(s.setStreet(street));  // checked above
    static_cast<void>(s.setCity(city));
    s.setState(storedText(m_state->text()));
    static_cast<void>(s.setZipCode(zip));
    // A text that does not read as a number, an empty one included, becomes kUnset, which Open
    // shows as empty again.
    s.northing = numberOr(m_northing->text(), Structure::kUnset);
    s.easting = numberOr(m_easting->text(), Structure::kUnset);
    s.zone = numberOr(m_zone->text(), Structure::kUnset);
    // Only deletion happens here: with the toggle on, the structure already holds the notes that
    // the notes confirm wrote.
    if (!m_notesCheck->isChecked()) s.setMetaData("");
    // The picture file name and the year in place take any value.
    if (!m_imageCheck->isChecked()) static_cast<void>(s.setImageFileName(""));
    s.numberOfStructures = integerOr(m_count->text(), static_cast<int>(Structure::kUnset));
    const int year = integerOr(m_year->text(), Structure::kDefaultYear);
    // A year outside the valid range is replaced without a message: 1500 is stored as
    // kDefaultYear.
    static_cast<void>(s.setYearInPlace(isValidYear(year) ? year : Structure::kDefaultYear));
    // The id was settled by the checks above, so it is written directly, and only when it differs.
    if (userReach != s.getUserReachId()) s.setUserReachIdRaw(userReach);
    return Confirm::CanClose(1);
}

int StructOptionalConfirm::Notes()
{
    if (!keptCompanion(*this, m_notesConfirm, "StructureNotes")) return 1;
    // Handed over on each run because the companion is kept between runs while the structure may
    // have changed.
    m_notesConfirm->SetStructure(m_structure);
    m_notesConfirm->PlaceOver(this);
    if (m_notesConfirm->RunModal() == kit::kAnswerOk) SetModified(1);
    // The toggle must follow the notes just written: left off, it would make Accept delete them.
    ShowNotesState();
    return 1;
}

int StructOptionalConfirm::Image()
{
    if (!keptCompanion(*this, m_imageConfirm, "Image")) return 1;
    m_imageConfirm->PlaceOver(this);
    // The path is set before the run, since the picture is read from it when the confirm opens.
    m_imageConfirm->SetImageFile(m_structure ? QString::fromStdString(m_structure->getImageFileName()) : QString());
    if (m_imageConfirm->RunModal() != kit::kAnswerOk) return 1;
    const QString file = m_imageConfirm->GetImageFile();
    // Any file name is taken.
    if (m_structure) static_cast<void>(m_structure->setImageFileName(file.toStdString()));
    // Switched on with the new name, or Accept would clear that name again.
    m_imageCheck->setChecked(!file.isEmpty());
    SetModified(1);
    return 1;
}
