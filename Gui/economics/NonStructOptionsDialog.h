#pragma once
// The non-structural options window: it reads and writes nothing of the study. Its commands are
// accepted and do nothing, apart from closing.

#include "WindowBases.h"

class NonStructOptionsDialog : public Dialog {
    Q_OBJECT
public:
    void LoadInit(QWidget* form) override;
    int HookClose() override { return 0; }
};
