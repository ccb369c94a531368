#pragma once
// The filter window of the structure inventory editor: three lists (damage category with
// occupancy type, stream, structure module), each switched on or off by its toggle. For each list
// that is on, the rows selected say what the inventory shows; a list that is off, or on with no
// row selected, does not restrict. The window runs modally: Run returns when it has closed.

#include "WindowBases.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QAbstractButton;
class QListWidget;

// A row of the category list: a category and "Direct" or an occupancy type of it.
struct CategoryTypePair {
    QString category;
    QString type;
    bool operator==(const CategoryTypePair&) const = default;
};

// The inventory editor's filters; none (nullopt) is a filter that is off.
struct StructureFilters {
    std::optional<std::vector<CategoryTypePair>> pairs;
    std::optional<QStringList> streams;
    std::optional<QStringList> modules;
};

class StructureFilterDlg : public Dialog {
    Q_OBJECT
public:
    void LoadInit(QWidget* form) override;
    void SetModified(int flag) override;

    // Fills the lists from the study, shows the filters given, opens the window and returns when
    // it has closed; then IsAccepted tells whether the user confirmed.
    void Run(const StructureFilters& current);
    int IsAccepted() const { return m_accepted; }
    // The filters of the window: for each toggle that is on, what its selected rows stand for in
    // row order (empty when none is selected); none for a toggle that is off.
    StructureFilters GetFilters() const;

    // The row text of a pair: the category left-justified in 31 characters, a blank, the type.
    static QString PairText(const CategoryTypePair& pair);

    // ---- The commands (each answers 1) --------------------------------------------------------
    int OkCmd();
    int CancelCmd();

private:
    struct Filter {
        QAbstractButton* toggle = nullptr;
        QListWidget* list = nullptr;
    };
    void ToggleChanged(const Filter& filter);

    Filter m_pairs;
    Filter m_streams;
    Filter m_modules;
    int m_accepted = 0;
    bool m_filling = false;
};
