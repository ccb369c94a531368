/*
 * Turns a tag into a finished text: the facility name leads to a resource dictionary, the
 * dictionary to a template, and formatMessage fills in the arguments. A facility must be
 * registered before its texts are asked for, or getMessage throws. Window code goes through
 * messageText, which falls back to the tag instead of failing.
 */
#include "Messages.h"

#include "KitFailure.h"
#include "Lookups.h"
#include "Resources.h"

#include <QJsonObject>

#include <cctype>
#include <cstdio>
#include <map>
#include <vector>

namespace {

std::map<QString, QString>& facilities()
{
    static std::map<QString, QString> registry;
    return registry;
}

// Converts the argument to what the conversion needs, so a mismatch never reaches snprintf: 12
// under %s gives "12", and the text "7" under %d gives 7. Text that is no number counts as 0.
QString formatOne(const std::string& directive, char conversion, const MessageArg& arg)
{
    char buffer[512];
    const auto& value = arg.value();
    if (conversion == 's') {
        QString text;
        if (const auto* s = std::get_if<QString>(&value)) text = *s;
        else if (const auto* i = std::get_if<long long>(&value)) text = QString::number(*i);
        else text = QString::number(std::get<double>(value), 'g', 15);
        // A bare %s skips the buffer, so long texts such as paths are not cut to its 511 bytes.
        if (directive == "%") return text;
        const std::string utf8 = text.toStdString();
        std::snprintf(buffer, sizeof buffer, (directive + "s").c_str(), utf8.c_str());
        return QString::fromUtf8(buffer);
    }
    if (conversion == 'd' || conversion == 'i' || conversion == 'u' || conversion == 'x' || conversion == 'c') {
        long long number = 0;
        if (const auto* i = std::get_if<long long>(&value)) number = *i;
        else if (const auto* d = std::get_if<double>(&value)) number = static_cast<long long>(*d);
        else number = std::get<QString>(value).toLongLong();
        // The "ll" fits the long long passed here: "%5" and 'd' become "%5lld", and 42 prints with
        // three leading spaces.
        std::snprintf(buffer, sizeof buffer, (directive + "ll" + conversion).c_str(), number);
        return QString::fromUtf8(buffer);
    }
    double number = 0;
    if (const auto* d = std::get_if<double>(&value)) number = *d;
    else if (const auto* i = std::get_if<long long>(&value)) number = static_cast<double>(*i);
    else number = std::get<QString>(value).toDouble();
    std::snprintf(buffer, sizeof buffer, (directive + conversion).c_str(), number);
    return QString::fromUtf8(buffer);
}

} // namespace

QString formatMessage(const QString& format, const MessageArgs& args)
{
    const std::vector<MessageArg>& list = args;
    std::size_t next = 0;
    QString result;
    const std::string text = format.toStdString();
    std::size_t at = 0;
    std::string plain;
    // Plain text is gathered as bytes and converted in one piece, because a UTF-8 character of
    // several bytes would break if converted byte by byte.
    auto flushPlain = [&] {
        result += QString::fromStdString(plain);
        plain.clear();
    };
    while (at < text.size()) {
        if (text[at] != '%') {
            plain += text[at++];
            continue;
        }
        if (at + 1 < text.size() && text[at + 1] == '%') {
            plain += '%';
            at += 2;
            continue;
        }
        std::size_t end = at + 1;
        // Collects flags, width and precision, but skips length modifiers, as formatOne picks its
        // own: "%-8.2lf" gives the directive "%-8.2" and the conversion 'f'.
        std::string directive = "%";
        while (end < text.size() && std::string("-+ #0").find(text[end]) != std::string::npos) directive += text[end++];
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) directive += text[end++];
        if (end < text.size() && text[end] == '.') {
            directive += text[end++];
            while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) directive += text[end++];
        }
        while (end < text.size() && std::string("hlLqjzt").find(text[end]) != std::string::npos) ++end;
        if (end >= text.size() || std::string("sdiuxcfFeEgG").find(text[end]) == std::string::npos ||
            next >= list.size()) {
            // An unknown conversion, or one with no argument left, is copied as written and uses
            // up no argument, so "50% of" stays unchanged.
            plain += text.substr(at, end - at + (end < text.size() ? 1 : 0));
            at = end + 1;
            continue;
        }
        flushPlain();
        result += formatOne(directive, text[end], list[next++]);
        at = end + 1;
    }
    flushPlain();
    return result;
}

// Only the dictionary's name is stored; the dictionary itself is asked for at each lookup.
void registerMessageFacility(const QString& facility, const QString& dictionaryName)
{
    facilities()[facility] = dictionaryName;
}

void releaseMessageFacilities() { facilities().clear(); }

std::optional<QString> getMessage(const QString& facility, const QString& tag, const MessageArgs& args)
{
    auto found = facilities().find(facility);
    if (found == facilities().end()) throw kit::Failure("Could not find the resource in the facility");
    const QJsonValue entry = kit::dictionary(found->second).value(tag);
    // An entry that is not a string counts as missing, just like an absent tag.
    if (!entry.isString()) return std::nullopt;
    return formatMessage(entry.toString(), args);
}

std::optional<std::string> getMessageText(const QString& facility, const QString& tag, const MessageArgs& args)
{
    std::optional<QString> message = getMessage(facility, tag, args);
    if (!message) return std::nullopt;
    return message->toStdString();
}

QString messageText(const QString& tag, const MessageArgs& args)
{
    try {
        if (std::optional<QString> message = getMessage(kMessageFacility, tag, args)) return *message;
    } catch (const kit::Failure&) {
    }
    // Reached both for a missing tag and for an unregistered facility; the arguments are then
    // ignored.
    kit::recordMissedLookup(kit::LookupKind::Message, tag, kMessageFacility);
    return tag;
}
