/*
 * Labels that complete their title with a unit of the open study each time they are shown. The
 * title is a template; showEvent calls OpenItem, which looks up the unit and has ShowWith put it
 * in. Labels of one kind share a UnitTextCache that holds its texts while at least one of them
 * lives.
 */
#include "LabelItems.h"

#include "KitFailure.h"
#include "Messages.h"
#include "Window.h"

#include "Study.h"
#include "StudyParameters.h"

#include <QLayout>

namespace {

// The unit of the open study's system: the English text for system 1, the other otherwise; none
// without an open study.
const QString* unitOfStudy(const UnitTextCache& units)
{
    Study* study = getStudy();
    if (!study || !study->mp_studyParameters) return nullptr;
    return study->mp_studyParameters->getSystemUnits() == 1 ? &units.English() : &units.Other();
}

} // namespace

LabelItem::LabelItem(QWidget* parent) : QLabel(parent) {}

void LabelItem::SetTitle(const QString& title)
{
    setText(title);
    // Kept apart from the shown text, which ShowWith overwrites; without it the placeholder would
    // be gone at the next showing.
    m_template = title;
}

void LabelItem::showEvent(QShowEvent* event)
{
    OpenItem();
    QLabel::showEvent(event);
}

void LabelItem::ShowWith(const QString& text)
{
    QString shown = m_template;
    const int at = shown.indexOf("%s");
    // Only the first placeholder is filled: "Depth (%s)" with "ft" becomes "Depth (ft)". A title
    // without one is shown unchanged.
    if (at >= 0) shown.replace(at, 2, text);
    setText(shown);
}

QLabel* replaceLabel(QWidget* windowOrGroup, const QString& tag, LabelItem* replacement)
{
    auto* old = kit::findItem<QLabel>(windowOrGroup, tag);
    if (!old) {
        // The function owns the replacement from the call on, so it deletes it before throwing.
        delete replacement;
        throw kit::Failure("There is no label \"" + tag.toStdString() + "\".");
    }
    replacement->SetTitle(old->text());
    replacement->setAlignment(old->alignment());
    replacement->setWordWrap(old->wordWrap());
    replacement->setBuddy(old->buddy());
    kit::replaceItem(windowOrGroup, tag, replacement);
    return replacement;
}

void UnitTextCache::Acquire()
{
    // Only the step from 0 to 1 loads the texts.
    if (m_live++ == 0) {
        m_english = messageText(m_englishTag);
        m_other = messageText(m_otherTag);
    }
}

void UnitTextCache::Release()
{
    // The first test keeps the count from going below 0; the texts are dropped on the step from 1
    // to 0.
    if (m_live > 0 && --m_live == 0) {
        m_english.clear();
        m_other.clear();
    }
}

UnitLabelItem::UnitLabelItem(UnitTextCache& units, QWidget* parent) : LabelItem(parent), m_units(units)
{
    m_units.Acquire();
}

UnitLabelItem::~UnitLabelItem() { m_units.Release(); }

void UnitLabelItem::OpenItem()
{
    if (const QString* unit = unitOfStudy(m_units)) ShowWith(*unit);
}

UnitTextCache& DistanceLabelItem::Units()
{
    // Made on the first call and kept until the program ends, so the reference in each label stays
    // valid.
    static UnitTextCache units("EnglishDistance", "OtherDistance");
    return units;
}

UnitTextCache& QLabelItem::Units()
{
    static UnitTextCache units("EnglishQ", "OtherQ");
    return units;
}

void MonetaryLabelItem::OpenItem()
{
    Study* study = getStudy();
    if (study && study->mp_studyParameters) ShowWith(QString::fromStdString(study->mp_studyParameters->getMonetaryUnits()));
}
