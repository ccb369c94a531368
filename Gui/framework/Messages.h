#pragma once
// The message facility: message texts looked up by tag in a resource dictionary registered under
// a facility name ("Messages"), formatted with the caller's arguments by the printf directives
// the text holds (%s, %d, %f, %.3f, %lf, %g, %%).

#include <QString>

#include <vector>
#include <optional>
#include <string>
#include <variant>

class MessageArg {
public:
    MessageArg(int value) : m_value(static_cast<long long>(value)) {}
    MessageArg(long long value) : m_value(value) {}
    MessageArg(double value) : m_value(value) {}
    MessageArg(const char* text) : m_value(QString::fromUtf8(text)) {}
    MessageArg(const std::string& text) : m_value(QString::fromStdString(text)) {}
    MessageArg(const QString& text) : m_value(text) {}
    const std::variant<long long, double, QString>& value() const { return m_value; }

private:
    std::variant<long long, double, QString> m_value;
};

using MessageArgs = std::vector<MessageArg>;

inline const QString kMessageFacility = QStringLiteral("Messages");

// Adds or replaces the facility: its texts are the entries of the resource dictionary.
void registerMessageFacility(const QString& facility, const QString& dictionaryName);
// Forgets every facility (the end of the program).
void releaseMessageFacilities();

// The formatted message; none when the facility has no such tag (the caller decides, so nothing
// is recorded). kit::Failure with "Could not
// find the resource in the facility" when the facility is not registered.
std::optional<QString> getMessage(const QString& facility, const QString& tag, const MessageArgs& args = {});
std::optional<std::string> getMessageText(const QString& facility, const QString& tag, const MessageArgs& args = {});

// The message of "Messages" for window code: the formatted text, or the tag itself when the
// dictionary lacks it (so a missing text still says something; the miss is recorded, Lookups.h).
QString messageText(const QString& tag, const MessageArgs& args = {});

// printf-style formatting of a text with the arguments (a directive without an argument left
// as written).
QString formatMessage(const QString& format, const MessageArgs& args);
