#include "StudyInfoConfirm.h"

#include "HostWindows.h"
#include "MainDialog.h"
#include "Messages.h"
#include "TextItem.h"
#include "WindowTextFields.h"
#include "WindowTexts.h"

#include "Notices.h"
#include "NumberFormat.h"

#include "StatusCodes.h"
#include "StoreOutcome.h"
#include "Study.h"
#include "StudyParameters.h"
#include "TextUtil.h"
#include "Year.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace {

StudyParameters* parametersOfStudy()
{
    Study* study = getStudy();
    return study ? study->mp_studyParameters.get() : nullptr;
}

// Puts the text into the item the way its kind shows one: a list selects it (added when it has
// no such entry), a group takes it as its title.
void showText(QWidget* item, const QString& text)
{
    if (auto* notes = qobject_cast<QPlainTextEdit*>(item)) {
        notes->setPlainText(text);
    } else if (auto* list = qobject_cast<QComboBox*>(item)) {
        if (list->findText(text, Qt::MatchExactly) < 0) list->addItem(text);
        list->setCurrentIndex(list->findText(text, Qt::MatchExactly));
    } else if (auto* group = qobject_cast<QGroupBox*>(item)) {
        group->setTitle(text);
    } else if (item) {
        item->setProperty("text", text);
    }
}

// What the study information window stores, as the study held it before: put back when the
// store is refused, so that the study goes on with what its table holds.
struct StoredInformation {
    explicit StoredInformation(const StudyParameters& p)
        : name(p.getStudyName()), description(p.getStudyDescription()), notes(p.getStudyNotes()),
          monetaryUnits(p.getMonetaryUnits()), systemUnits(p.getSystemUnits()), priceYear(p.getPriceYear()),
          basePriceYear(p.getBasePriceYear()), priceIndex(p.getPriceIndex())
    {
    }
    // Set without writing: the values the table still holds.
    void putBack(StudyParameters& p) const
    {
        const int writeThrough = p.getWriteThrough();
        p.setWriteThrough(0);
        static_cast<void>(p.setStudyName(name));
        static_cast<void>(p.setStudyDescription(description));
        static_cast<void>(p.setStudyNotes(notes));
        static_cast<void>(p.setMonetaryUnits(monetaryUnits));
        static_cast<void>(p.setSystemUnits(systemUnits));
        static_cast<void>(p.setPriceYear(priceYear));
        static_cast<void>(p.setBasePriceYear(basePriceYear));
        static_cast<void>(p.setPriceIndex(priceIndex));
        p.setWriteThrough(writeThrough);
    }
    std::string name, description, notes, monetaryUnits;
    int systemUnits, priceYear, basePriceYear;
    double priceIndex;
};

// A year entry as a whole number; 0 when it does not read.
int yearOf(const TextItem* item)
{
    int year = 0;
    return item && kit::readInteger(item->text(), year) ? year : 0;
}

} // namespace

void StudyInfoConfirm::LoadInit(QWidget* form)
{
    Confirm::LoadInit(form);
    m_name = TextItem::FromTag(this, "StudyName");
    m_description = TextItem::FromTag(this, "StudyDescription");
    m_notes = FindItem<QPlainTextEdit>("StudyNotes");
    if (QWidget* prices = FindItem("PriceInfo")) {
        m_basePriceYear = TextItem::FromTag(prices, "BasePriceYear");
        m_priceYear = TextItem::FromTag(prices, "PriceYear");
        m_priceIndex = TextItem::FromTag(prices, "PriceIndex");
    }
    m_units = FindItem<QComboBox>("MonetaryUnits");
    m_si = FindItem<QRadioButton>("SIToggle");
    m_english = FindItem<QRadioButton>("EnglishToggle");
    // Edits outside the text items mark the window modified too.
    if (m_notes) connect(m_notes, &QPlainTextEdit::textChanged, this, [this] {
            if (m_notes->document()->isModified()) SetModified(1);
        });
    if (m_units) connect(m_units, qOverload<int>(&QComboBox::activated), this, [this] { SetModified(1); });
    for (QRadioButton* toggle : {m_si, m_english})
        if (toggle) connect(toggle, &QRadioButton::clicked, this, [this] { SetModified(1); });
    m_newStudy = 1;
}

int StudyInfoConfirm::CanClose(int flag)
{
    if (flag == 0) {
        fillForm();
        return Confirm::CanClose(0);
    }
    return storeForm();
}

void StudyInfoConfirm::fillForm()
{
    StudyParameters* parameters = parametersOfStudy();
    const bool blank = m_newStudy != 0 || !parameters;
    // A unit text that no entry holds was added for one study; it goes with the next filling.
    if (m_units) {
        for (int i = m_units->count() - 1; i >= 0; --i)
            if (m_units->itemData(i).toString() == "added") m_units->removeItem(i);
    }
    if (blank) {
        for (TextItem* item : {m_name, m_description, m_priceYear, m_basePriceYear})
            if (item) item->clear();
        if (m_notes) m_notes->clear();
        if (m_priceIndex) m_priceIndex->setText(QString::asprintf("%.3f", 1.0));
        if (m_units) m_units->setCurrentIndex(m_units->count() > 1 ? 1 : 0);
        if (m_english) m_english->setChecked(true);
    } else {
        if (m_name) m_name->setText(QString::fromStdString(parameters->getStudyName()));
        if (m_description) m_description->setText(QString::fromStdString(parameters->getStudyDescription()));
        if (m_notes) m_notes->setPlainText(QString::fromStdString(parameters->getStudyNotes()));
        if (m_priceYear) m_priceYear->setText(QString::number(parameters->getPriceYear()));
        if (m_basePriceYear) m_basePriceYear->setText(QString::number(parameters->getBasePriceYear()));
        if (m_priceIndex) m_priceIndex->setText(QString::asprintf("%.3f", parameters->getPriceIndex()));
        if (m_units) {
            const QString stored = QString::fromStdString(parameters->getMonetaryUnits());
            int index = m_units->findText(stored, Qt::MatchExactly);
            if (index < 0) {
                // A unit text of the study that no entry holds is shown and kept as it is.
                m_units->addItem(stored, QStringLiteral("added"));
                index = m_units->count() - 1;
            }
            m_units->setCurrentIndex(index);
        }
        const bool english = parameters->getSystemUnits() == 1;
        if (m_english) m_english->setChecked(english);
        if (m_si) m_si->setChecked(!english);
    }
    for (TextItem* item : {m_name, m_description}) if (item) item->setCursorPosition(0);
    if (m_notes) m_notes->document()->setModified(false);
}

int StudyInfoConfirm::storeForm()
{
    QString message;
    if (!m_name || m_name->text().trimmed().isEmpty()) message = messageText("NeedTitle");

    const int basePriceYear = yearOf(m_basePriceYear);
    if (message.isEmpty() && Year(basePriceYear).validate() != 0)
        message = messageText("BadYear", {m_basePriceYear ? m_basePriceYear->text() : QString()});

    int priceYear = yearOf(m_priceYear);
    if (priceYear == 0) priceYear = basePriceYear;
    if (message.isEmpty() && Year(priceYear).validate() != 0)
        message = messageText("BadYear", {m_priceYear ? m_priceYear->text() : QString()});

    double priceIndex = 1.0;
    if (!m_priceIndex || !kit::readNumber(m_priceIndex->text(), priceIndex)) priceIndex = 1.0;

    int answer = 0;
    if (!message.isEmpty()) {
        kit::beep();
        showMessageBox(this, "ZEB Notice", message);
    } else if (StudyParameters* parameters = parametersOfStudy()) {
        // One record written once: the values are set with the write-through off, and what any
        // of them or the write refuses puts back every value the table still holds. The index
        // first: a mark it makes that is refused leaves the whole record as it was.
        const StoredInformation before(*parameters);
        std::string cause;
        const int rc = storeNotingCause(
            [&] {
                const int writeThrough = parameters->getWriteThrough();
                parameters->setWriteThrough(0);
                int step = parameters->storePriceIndex(priceIndex);
                if (step == 0) step = parameters->setStudyName(trimmedTrailingBlanks(m_name->text().toStdString()));
                if (step == 0)
                    step = parameters->setStudyDescription(
                        trimmedTrailingBlanks(m_description ? m_description->text().toStdString() : ""));
                if (step == 0)
                    step = parameters->setStudyNotes(
                        trimmedTrailingBlanks(m_notes ? m_notes->toPlainText().toStdString() : ""));
                if (step == 0) step = parameters->setPriceYear(priceYear);
                if (step == 0) step = parameters->setBasePriceYear(basePriceYear);
                if (step == 0 && m_units) step = parameters->setMonetaryUnits(m_units->currentText().toStdString());
                if (step == 0) step = parameters->setSystemUnits(m_si && m_si->isChecked() ? 0 : 1);
                parameters->setWriteThrough(writeThrough);
                return step == 0 ? parameters->writeRecord() : step;
            },
            cause);
        if (rc != 0) before.putBack(*parameters);
        if (rc == 0) {
            SetModified(0);
            answer = 1;
        } else {
            // The window stays open with what was typed; the study keeps what it had stored.
            kit::beep();
            showMessageBox(this, "ZEB Notice", "The study information was not stored.\n\n" + toQt(cause));
        }
    }
    if (MainDialog* main = MainDialog::Instance()) main->UpdateStudyItems();
    return answer;
}

// ---- The trial form ---------------------------------------------------------------------------------

void StudyConfigReport::LoadInit(QWidget* form)
{
    OkConfirm::LoadInit(form);
    for (QLineEdit* line : findChildren<QLineEdit*>())
        if (line->isReadOnly()) drawAsWindowText(line);
    for (QPlainTextEdit* lines : findChildren<QPlainTextEdit*>())
        if (lines->isReadOnly()) drawAsWindowText(lines);
}

int StudyConfigReport::CanClose(int flag)
{
    if (flag == 0) {
        const QString trial = QStringLiteral("Testing");
        for (const char* tag : {"StudyName", "MonetaryUnits", "StudyDescription", "StudyNotes"})
            showText(FindItem(tag), trial);
        if (QWidget* prices = FindItem("PriceInfo"))
            for (const char* tag : {"BasePriceYear", "PriceYear", "PriceIndex"})
                showText(kit::findItem<QWidget>(prices, tag), trial);
        showText(FindItem("SystemUnits"), QStringLiteral("English"));
    }
    return Confirm::CanClose(flag);
}
