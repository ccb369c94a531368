#pragma once
// The test body of the host services: records every call and answers questions as the test
// says (a queue of answers, then a default answer).

#include "HostServices.h"

#include <deque>
#include <string>
#include <vector>

class RecordingHost : public HostServices {
public:
    enum class Kind {
        Notice,
        NoticeOverMain,
        Caution,
        ConversionMessage,
        ConversionPercent,
        ProgressLine,
        ImportStatus,
        ExportStatus,
    };

    struct Call {
        Kind kind;
        std::string text;   // empty for the percent calls
        double value = 0.0; // the percent, or the answer given to a question
    };

    void showNotice(std::string_view text) override;
    void showNoticeOverMain(std::string_view text) override;
    [[nodiscard]] int showCaution(std::string_view text) override;
    void conversionStatusMessage(std::string_view text) override;
    void conversionStatusPercent(float percent) override;
    void conversionStatusPercentInt(int percent) override;
    void progressLine(std::string_view text) override;
    int importStatusAppend(std::string_view text) override;
    int exportStatusAppend(std::string_view text) override;
    bool cancelRequested() override;

    // The next questions get these answers in turn; afterwards the default answer.
    void queueAnswers(std::initializer_list<int> answers);
    void setDefaultAnswer(int answer) { m_defaultAnswer = answer; }
    void setCancel(bool cancel) { m_cancel = cancel; }

    const std::vector<Call>& calls() const { return m_calls; }
    // The texts of the calls of one kind, in order.
    std::vector<std::string> texts(Kind kind) const;
    int count(Kind kind) const;
    void clear() { m_calls.clear(); }

private:
    std::vector<Call> m_calls;
    std::deque<int> m_answers;
    int m_defaultAnswer = 1;
    bool m_cancel = false;
};
