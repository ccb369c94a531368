/*
 * Shows the numbers of one distribution on a notebook page and hands them back once accepted.
 * LoadInit binds the pages and items that the other methods reach through plain pointers, so it
 * comes first. SetValues fills only the page shown, so SelectPage has to run before it. Accept
 * parses that page into m_values, and GetValues returns m_values, not the text on the screen.
 */
#include "DistributionTypeConfirm.h"

#include "ResultWindowBases.h"
#include "TextItem.h"

#include "KitFailure.h"
#include "Notices.h"
#include "NumberFormat.h"

#include <QTabWidget>

namespace {

// Both tag arrays are indexed by Page and must keep its order: index 2 is "Triangular", whose
// spread is "Minimum".
const char* const kPageTags[DistributionTypeConfirm::kPageCount] = {"Normal", "LogNormal", "Triangular", "Uniform"};
const char* const kSpreadTags[DistributionTypeConfirm::kPageCount] = {"Standard", "Log", "Minimum", "Minimum"};

} // namespace

void DistributionTypeConfirm::LoadInit(QWidget* form)
{
    m_notebook = kit::findItem<QTabWidget>(form, "Notebook");
    if (!m_notebook) throw kit::Failure("The distribution window has no \"Notebook\".");
    for (int page = 0; page < kPageCount; ++page) {
        m_pages[page] = kit::findItem<QWidget>(m_notebook, kPageTags[page]);
        if (!m_pages[page]) throw kit::Failure(std::string("The distribution window has no page \"") + kPageTags[page] + "\".");
        m_items[page].reference = TextItem::FromTag(m_pages[page], "Discharge");
        m_items[page].spread = TextItem::FromTag(m_pages[page], kSpreadTags[page]);
        // On the first two pages upper stays null, and the loops over the items skip it.
        if (page >= kTriangularPage) m_items[page].upper = TextItem::FromTag(m_pages[page], "Maximum");
    }
    Confirm::LoadInit(form);
    // SetValues does not touch these, so GetValues gives kUnset until an Accept has read numbers.
    m_values[0] = m_values[1] = m_values[2] = kUnset;
}

void DistributionTypeConfirm::SelectPage(const QString& tag)
{
    for (int page = 0; page < kPageCount; ++page)
        if (tag == kPageTags[page]) m_notebook->setCurrentWidget(m_pages[page]);
}

int DistributionTypeConfirm::ShownIndex() const
{
    for (int page = 0; page < kPageCount; ++page)
        if (m_notebook->currentWidget() == m_pages[page]) return page;
    return -1;
}

QString DistributionTypeConfirm::ShownPage() const
{
    const int page = ShownIndex();
    return page >= 0 ? QString(kPageTags[page]) : QString();
}

void DistributionTypeConfirm::SetValues(double reference, double spread, double upper)
{
    for (PageItems& items : m_items)
        for (TextItem* item : {items.reference, items.spread, items.upper})
            if (item) item->clear();
    const int page = ShownIndex();
    if (page < 0) return;
    auto fill = [](TextItem* item, double value) {
        if (item && value != kUnset) item->setText(ErrorConfirm::FormatValue(value));
    };
    fill(m_items[page].reference, reference);
    fill(m_items[page].spread, spread);
    fill(m_items[page].upper, upper);
}

void DistributionTypeConfirm::GetValues(double& reference, double& spread, double& upper) const
{
    reference = m_values[0];
    spread = m_values[1];
    upper = m_values[2];
}

int DistributionTypeConfirm::Accept()
{
    const int page = ShownIndex();
    if (page < 0) return Confirm::Accept();
    const PageItems& items = m_items[page];
    // Parsing goes into a copy, so a second item that fails leaves the first one's old value in
    // m_values too. A value without an item, such as the third on "Normal", passes through
    // unchanged.
    double read[3] = {m_values[0], m_values[1], m_values[2]};
    for (int i = 0; i < 3; ++i) {
        TextItem* item = i == 0 ? items.reference : i == 1 ? items.spread : items.upper;
        if (!item) continue;
        if (!kit::readNumber(item->text(), read[i])) {
            kit::beep();
            return 0;
        }
    }
    for (int i = 0; i < 3; ++i) m_values[i] = read[i];
    return Confirm::Accept();
}
