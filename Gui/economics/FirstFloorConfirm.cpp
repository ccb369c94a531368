/*
 * Edits a private copy of an error distribution, which the opener sets beforehand and fetches
 * afterwards. Open carries the copy's type to the buttons and its numbers to the fields, and
 * choosing another type relabels and refills those fields. Typed texts reach the copy only in
 * Accept, which reads the fields that the chosen type uses.
 */
#include "FirstFloorConfirm.h"

#include "Notices.h"
#include "NumberFormat.h"
#include "TextItem.h"

#include "UnsetValue.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>

namespace {

// The position of a tag is both its button id and the distribution type, so the order must stay in
// step with the type numbers used in the switches below.
const char* const kTypeTags[] = {"None", "Normal", "LogNormal", "Triangular"};

QString printed(const char* format, double value) { return isMissing(value) ? QString() : QString::asprintf(format, value); }

} // namespace

void FirstFloorConfirm::LoadInit(QWidget* form)
{
    m_label = kit::findItem<QLabel>(form, "Label");
    m_error1 = TextItem::FromTag(form, "Error1");
    m_error2 = TextItem::FromTag(form, "Error2");
    m_errorLabel1 = kit::findItem<QLabel>(form, "ErrorLabel1");
    m_errorLabel2 = kit::findItem<QLabel>(form, "ErrorLabel2");
    Confirm::LoadInit(form);
    m_type = new QButtonGroup(this);
    if (QWidget* group = FindItem("Type"))
        for (int type = 0; type < 4; ++type)
            if (auto* button = kit::findItem<QAbstractButton>(group, kTypeTags[type])) m_type->addButton(button, type);
    // The signal comes for the button released as well as for the one pressed; the test refreshes
    // the fields only for the newly checked one.
    connect(m_type, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked) RefreshFields();
    });
    m_distribution = ErrorDistribution();
    m_distribution.setType(0);
    // A deviation of 0 is always taken.
    static_cast<void>(m_distribution.setStdDev(0.0));
}

void FirstFloorConfirm::SetLabelText(const QString& text)
{
    if (m_label) m_label->setText(text);
}

// With no button checked the group answers -1, which becomes 0, the type "None".
int FirstFloorConfirm::ChosenType() const { return m_type ? std::max(m_type->checkedId(), 0) : 0; }

void FirstFloorConfirm::ChooseType(int type)
{
    if (!m_type || type < 0 || type > 3) return;
    if (QAbstractButton* button = m_type->button(type)) button->setChecked(true);
}

void FirstFloorConfirm::Open()
{
    ChooseType(m_distribution.getType());
    Confirm::Open();
    // Choosing a type that is already checked sends no toggle, so without this call the fields
    // would keep the numbers of the distribution edited before.
    RefreshFields();
}

void FirstFloorConfirm::RefreshFields()
{
    const int type = ChosenType();
    // The number comes from the stored distribution, not from the field, so text typed before a
    // change of type is replaced. A log deviation gets 7 decimals: 0.0001234 would print as 0.000
    // with three.
    const QString deviation = printed(type == 2 ? "%.7lf" : "%.3lf", m_distribution.getStdDev());
    auto show = [](QWidget* item, bool shown) {
        if (item) item->setVisible(shown);
    };
    switch (type) {
    case 1:
    case 2:
        if (m_errorLabel1)
            m_errorLabel1->setText(m_valueName + (type == 1 ? " (stdev " : " (Log stdev ") + m_unitName + ")");
        if (m_error1) m_error1->setText(deviation);
        if (m_errorLabel2) m_errorLabel2->clear();
        if (m_error2) m_error2->clear();
        show(m_errorLabel1, true);
        show(m_error1, true);
        show(m_errorLabel2, false);
        show(m_error2, false);
        break;
    case 3:
        if (m_errorLabel1) m_errorLabel1->setText(m_valueName + " (Min Error " + m_unitName + ")");
        if (m_error1) m_error1->setText(printed("%.3lf", m_distribution.getTriangularLow()));
        if (m_errorLabel2) m_errorLabel2->setText(m_valueName + " (Max Error " + m_unitName + ")");
        if (m_error2) m_error2->setText(printed("%.3lf", m_distribution.getTriangularHigh()));
        for (QWidget* item : {static_cast<QWidget*>(m_errorLabel1), static_cast<QWidget*>(m_error1),
                              static_cast<QWidget*>(m_errorLabel2), static_cast<QWidget*>(m_error2)})
            show(item, true);
        break;
    default:
        for (QWidget* item : {static_cast<QWidget*>(m_errorLabel1), static_cast<QWidget*>(m_error1),
                              static_cast<QWidget*>(m_errorLabel2), static_cast<QWidget*>(m_error2)})
            show(item, false);
    }
}

int FirstFloorConfirm::Accept()
{
    int type = ChosenType();
    double deviation = kUnsetValue;
    double low = kUnsetValue;
    double high = kUnsetValue;
    auto read = [](const TextItem* item, double& value) { return item && kit::readNumber(item->text(), value); };
    bool readAll = true;
    switch (type) {
    case 1:
    case 2: readAll = read(m_error1, deviation); break;
    case 3: readAll = read(m_error1, low) && read(m_error2, high); break;
    default: deviation = 0.0;
    }
    // One unreadable field is enough: a good minimum with a bad maximum also drops to type 0.
    if (!readAll) {
        kit::beep();
        type = 0;
        deviation = kUnsetValue;
    }
    // A typed 0 under "Normal" ends as type 0. A triangular type is untouched here, because its
    // deviation is still the unset value.
    if (deviation == 0.0) type = 0;
    m_distribution.setType(type);
    // Only a triangular type hands over bounds, and the deviation is set only once they have been
    // accepted.
    int rc = type == 3 ? m_distribution.setTriangularBounds(low, high) : 0;
    if (rc == 0) rc = m_distribution.setStdDev(deviation);
    if (rc != 0) {
        // The confirm stays open with what was typed.
        kit::beep();
        return 0;
    }
    return 1;
}
