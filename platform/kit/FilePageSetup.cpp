/*
 * Builds a small dialog from the printer's current page layout and writes the chosen size and
 * orientation back only on OK, so Cancel leaves the printer as it was. The rows of the combo box
 * and the entries of m_sizes are filled in the same order, and accept() relies on it: the index of
 * a row is also the index of its page size.
 */
#include "FilePageSetup.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPrinter>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kit {

FilePageSetupDialog::FilePageSetupDialog(QPrinter* printer, QWidget* parent) : QDialog(parent), m_printer(printer)
{
    setWindowTitle(tr("Page Setup"));
    const QPageLayout layout = printer->pageLayout();
    m_size = new QComboBox(this);
    for (const QPageSize::PageSizeId id : {QPageSize::Letter, QPageSize::Legal, QPageSize::Tabloid, QPageSize::A4, QPageSize::A3})
        m_sizes.emplace_back(id);
    int current = -1;
    for (int i = 0; i < static_cast<int>(m_sizes.size()); ++i)
        if (m_sizes[static_cast<std::size_t>(i)].isEquivalentTo(layout.pageSize())) current = i;
    // None of the five listed sizes (rows 0 to 4) matches the printer's own, so that one is added
    // as row 5 and selected. Without it, an OK with nothing changed would switch the paper.
    if (current < 0) {
        m_sizes.push_back(layout.pageSize());
        current = static_cast<int>(m_sizes.size()) - 1;
    }
    for (const QPageSize& size : m_sizes) m_size->addItem(size.name());
    m_size->setCurrentIndex(current);

    auto* portrait = new QRadioButton(tr("&Portrait"), this);
    m_landscape = new QRadioButton(tr("&Landscape"), this);
    (layout.orientation() == QPageLayout::Landscape ? m_landscape : portrait)->setChecked(true);
    auto* orientation = new QHBoxLayout();
    orientation->addWidget(portrait);
    orientation->addWidget(m_landscape);

    auto* form = new QFormLayout();
    form->addRow(tr("Paper &size:"), m_size);
    form->addRow(tr("Orientation:"), orientation);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &FilePageSetupDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &FilePageSetupDialog::reject);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(form);
    outer->addWidget(buttons);
}

void FilePageSetupDialog::accept()
{
    m_printer->setPageSize(m_sizes[static_cast<std::size_t>(m_size->currentIndex())]);
    // The two radio buttons share a parent and so exclude each other: reading one is enough.
    m_printer->setPageOrientation(m_landscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait);
    QDialog::accept();
}

} // namespace kit
