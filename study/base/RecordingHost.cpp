/*
 * Keeps each message, percentage and question in one list in order of arrival, which texts and
 * count then filter by kind. Answers and the cancel flag are set beforehand by the test, and
 * nothing here waits for a user.
 */
#include "RecordingHost.h"

#include <algorithm>

void RecordingHost::showNotice(std::string_view text)
{
    m_calls.push_back({Kind::Notice, std::string(text)});
}

void RecordingHost::showNoticeOverMain(std::string_view text)
{
    m_calls.push_back({Kind::NoticeOverMain, std::string(text)});
}

int RecordingHost::showCaution(std::string_view text)
{
    // With 2 and 0 queued and a default of 1, three questions get 2, 0 and 1.
    int answer = m_defaultAnswer;
    if (!m_answers.empty()) {
        answer = m_answers.front();
        m_answers.pop_front();
    }
    m_calls.push_back({Kind::Caution, std::string(text), static_cast<double>(answer)});
    return answer;
}

void RecordingHost::conversionStatusMessage(std::string_view text)
{
    m_calls.push_back({Kind::ConversionMessage, std::string(text)});
}

void RecordingHost::conversionStatusPercent(float percent)
{
    m_calls.push_back({Kind::ConversionPercent, {}, percent});
}

void RecordingHost::conversionStatusPercentInt(int percent)
{
    // Stored under the same kind as the float form, so a count covers both.
    m_calls.push_back({Kind::ConversionPercent, {}, static_cast<double>(percent)});
}

void RecordingHost::progressLine(std::string_view text)
{
    m_calls.push_back({Kind::ProgressLine, std::string(text)});
}

int RecordingHost::importStatusAppend(std::string_view text)
{
    m_calls.push_back({Kind::ImportStatus, std::string(text)});
    return 0;
}

int RecordingHost::exportStatusAppend(std::string_view text)
{
    m_calls.push_back({Kind::ExportStatus, std::string(text)});
    return 0;
}

// Polling leaves no entry in the list.
bool RecordingHost::cancelRequested() { return m_cancel; }

void RecordingHost::queueAnswers(std::initializer_list<int> answers)
{
    // New answers go behind those not yet used; clear empties only the recorded calls, so leftover
    // answers carry over.
    m_answers.insert(m_answers.end(), answers.begin(), answers.end());
}

std::vector<std::string> RecordingHost::texts(Kind kind) const
{
    std::vector<std::string> result;
    for (const Call& call : m_calls)
        if (call.kind == kind)
            result.push_back(call.text);
    return result;
}

int RecordingHost::count(Kind kind) const
{
    return static_cast<int>(std::count_if(m_calls.begin(), m_calls.end(),
                                          [kind](const Call& call) { return call.kind == kind; }));
}
