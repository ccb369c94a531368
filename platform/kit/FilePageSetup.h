#pragma once
// The page setup of a print job whose printer is not a native one (none is installed: the job
// prints to a PDF file), where Qt's own page setup dialog cannot be used: the paper size and the
// orientation, set into the printer when the user confirms.

#include <QDialog>
#include <QPageSize>

#include <vector>

class QComboBox;
class QPrinter;
class QRadioButton;

namespace kit {

class FilePageSetupDialog : public QDialog {
    Q_OBJECT
public:
    // The printer must outlive the dialog.
    FilePageSetupDialog(QPrinter* printer, QWidget* parent);

public slots:
    void accept() override;

private:
    QPrinter* m_printer;
    std::vector<QPageSize> m_sizes;
    QComboBox* m_size = nullptr;
    QRadioButton* m_landscape = nullptr;
};

} // namespace kit
