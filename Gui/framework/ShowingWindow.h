#pragma once
// The plot and report windows of the hydrology and levee functions: each keeps its own copy of what
// it shows (given before it opens, with the names of the editor's selection) and takes everything
// it draws or lists from that copy while it opens.

#include "Notices.h"

#include <QString>

#include <memory>

// The names of the selection an editor shows, for the headers of its plots and reports.
struct SelectionNames {
    QString plan;
    QString stream;
    QString reach;
    QString year;
};

template <class Base, class Object>
class ShowingWindow : public Base {
public:
    void LoadInit(QWidget* form) override
    {
        Base::LoadInit(form);
        m_shown.reset();
        m_names = {};
    }
    void SetShown(const Object& object, const SelectionNames& names = {})
    {
        m_shown = std::make_unique<Object>(object);
        m_names = names;
    }

protected:
    // Whether the window was given what to show; without it the beep, and the window goes unopened.
    bool HasShown()
    {
        if (m_shown) return true;
        kit::beep();
        this->DeferDelete();
        return false;
    }
    Object& Shown() { return *m_shown; }
    const SelectionNames& Names() const { return m_names; }

private:
    std::unique_ptr<Object> m_shown;
    SelectionNames m_names;
};
