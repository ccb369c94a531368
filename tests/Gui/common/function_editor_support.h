#pragma once
// What the tests of the function editors share: the rename confirm a refused store offers,
// answered as a user would.

#include "ResultWindowBases.h"

#include "Notices.h"
#include "qt_test_support.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace testsupport {

// Answers the rename confirm with the name once it runs; an empty name cancels it.
inline void answerRename(const QString& name)
{
    whenModalOf<RenameFunctionConfirm>([name](RenameFunctionConfirm* rename) {
        ASSERT_NE(rename, nullptr) << "no rename confirm";
        if (name.isEmpty()) {
            rename->Answer(kit::kAnswerCancel);
            return;
        }
        rename->FindItem<QLineEdit>("Name")->setText(name);
        rename->Answer(kit::kAnswerOk);
    });
}

} // namespace testsupport
