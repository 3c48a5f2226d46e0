/*
 * Finds the deadline named in a text and prints it as a local time with its offset. The command
 * has its own option reader and two modes: one TEXT argument, or a stream of JSON lines from
 * standard input. Both build a Moment from the current time and zone, pass it to deadline(), and
 * print the answer. In stream mode the command-line values serve as defaults that a line can
 * override, and errors become part of the output instead of ending the run.
 */
#include "Commands.h"

#include "DeadlineParser/DeadlineParser.h"
#include "DeadlineParser/UserCalendar.h"
#include "IsoTime.h"
#include "Storage/LoneSurrogates.h"

#include <QFile>
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <unicode/calendar.h>
#include <unicode/timezone.h>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr auto usage =
    "usage: tuvelle-cli parse [--now TIME] [--tz ZONE] TEXT\n"
    "       tuvelle-cli parse [--now TIME] [--tz ZONE] --jsonl < LINES\n"
    "\n"
    "Prints the deadline TEXT names as a local time with its UTC offset, or 'none'.\n"
    "  --now TIME   the current time, a wall time in ZONE such as 2025-06-11T10:00:00\n"
    "               (default: now)\n"
    "  --tz ZONE    an IANA time zone such as Asia/Shanghai (default: the system's)\n"
    "  --jsonl      read one JSON object per line, {\"text\": ..., \"now\": ..., \"tz\": ...}\n"
    "               (now and tz optional), and write {\"text\": ..., \"result\": ...} per line;\n"
    "               a malformed line gets {\"error\": ...} and the rest still run\n"
    "\n"
    "Exit status: 0; 1 when a JSON line was malformed; 2 for wrong arguments.\n";

// The parsed command line. An empty `now` or `zone` means the current time or the system's zone;
// momentFor() resolves them. After readOptions() succeeds, `texts` holds exactly one entry in
// plain mode and none with --jsonl.
struct Options {
    QString now;
    QString zone;
    bool jsonl = false;
    QStringList texts;
};

// Where and when a text is read: the zone, and the current time in it.
struct Moment {
    std::unique_ptr<icu::TimeZone> zone;
    Instant now;
};

std::optional<Moment> momentFor(const QString &now, const QString &zoneId, QString &error)
{
    Moment moment;
    // The zone is settled first, because a `now` without an offset is a wall time in that zone.
    moment.zone = zoneId.isEmpty() ? std::unique_ptr<icu::TimeZone>(icu::TimeZone::createDefault()) : zoneNamed(zoneId);
    if (!moment.zone) {
        error = u"unknown time zone '%1'"_s.arg(zoneId);
        return std::nullopt;
    }
    moment.now = currentInstant();
    if (!now.isEmpty()) {
        const std::optional<Instant> parsed = parseIsoTime(now, *moment.zone, error);
        if (!parsed)
            return std::nullopt;
        moment.now = *parsed;
    }
    return moment;
}

// The deadline as printed: a local time with its offset, or nothing.
std::optional<QString> deadline(const QString &text, const Moment &moment)
{
    const std::optional<Instant> due = DeadlineParser::infer(text, moment.now, *userCalendar(*moment.zone));
    if (!due)
        return std::nullopt;
    return formatIsoTime(*due, *moment.zone);
}

// Builds one JSON object whose members `fill` writes. The writer adds no line breaks and escapes
// those inside strings, so the result always fits on one line, as the line-by-line protocol needs.
QString jsonLine(const std::function<void(rapidjson::Writer<rapidjson::StringBuffer> &)> &fill)
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    fill(writer);
    writer.EndObject();
    return QString::fromUtf8(buffer.GetString(), qsizetype(buffer.GetSize()));
}

QString errorLine(const QString &message)
{
    return jsonLine([&](auto &writer) {
        writer.Key("error");
        const QByteArray text = message.toUtf8();
        writer.String(text.constData(), rapidjson::SizeType(text.size()));
    });
}

// The string member `name`, absent when missing; `error` is set when it is not a string.
std::optional<QString> stringMember(const rapidjson::Value &object, const char *name, QString &error)
{
    // A missing member and one of the wrong type both return nothing; only `error` tells them
    // apart. A JSON null counts as the wrong type, so "now": null makes the line malformed.
    const auto member = object.FindMember(name);
    if (member == object.MemberEnd())
        return std::nullopt;
    if (!member->value.IsString()) {
        error = u"\"%1\" is not a string"_s.arg(QLatin1String(name));
        return std::nullopt;
    }
    return QString::fromUtf8(member->value.GetString(), qsizetype(member->value.GetStringLength()));
}

// One output line, and whether its input was malformed, which runLines() needs for the exit
// status.
struct Answer {
    QString line;
    bool malformed;
};

Answer answerLine(const QByteArray &line, const Options &options)
{
    const auto malformed = [](const QString &message) { return Answer{errorLine(message), true}; };
    // Iterative parsing keeps the stack flat however deeply a line nests, so a hostile line
    // gets its own error and the lines after it still run. Lone surrogates read as one
    // U+FFFD each, as in the data file.
    const QByteArray json = LoneSurrogates::replaceEscapes(line);
    rapidjson::Document document;
    // Encoding validation makes a line with invalid UTF-8 malformed instead of letting the bytes
    // through to the output.
    constexpr unsigned flags = rapidjson::kParseValidateEncodingFlag | rapidjson::kParseIterativeFlag;
    document.Parse<flags>(json.constData(), size_t(json.size()));
    if (document.HasParseError())
        return malformed(u"not JSON: %1 (at byte %2)"_s
                             .arg(QString::fromUtf8(rapidjson::GetParseError_En(document.GetParseError())))
                             .arg(document.GetErrorOffset()));
    if (!document.IsObject())
        return malformed(u"not a JSON object"_s);

    QString error;
    // The members share one `error`, checked after all three reads. If both "text" and "tz" have
    // the wrong type, the message names "tz", the last one read.
    const std::optional<QString> text = stringMember(document, "text", error);
    const std::optional<QString> now = stringMember(document, "now", error);
    const std::optional<QString> zone = stringMember(document, "tz", error);
    if (!error.isEmpty())
        return malformed(error);
    // Checked after `error`, so a "text" that isn't a string is reported as such and not as
    // missing.
    if (!text)
        return malformed(u"no \"text\""_s);
    // A value in the line wins over the command line, even an empty one: "tz": "" selects the
    // system's zone although --tz was given.
    const std::optional<Moment> moment = momentFor(now.value_or(options.now), zone.value_or(options.zone), error);
    if (!moment)
        return malformed(error);

    const std::optional<QString> due = deadline(*text, *moment);
    // The text is echoed from the parsed document, so a caller can match each answer to its
    // question.
    const rapidjson::Value &original = document["text"];
    return {jsonLine([&](auto &writer) {
                writer.Key("text");
                writer.String(original.GetString(), original.GetStringLength());
                writer.Key("result");
                if (due) {
                    const QByteArray result = due->toUtf8();
                    writer.String(result.constData(), rapidjson::SizeType(result.size()));
                } else {
                    // No deadline is a normal answer, written as null here and as "none" in plain
                    // mode; it doesn't affect the exit status.
                    writer.Null();
                }
            }),
            false};
}

// One answer per line, in order, each written at once so a caller can talk to us line by
// line. A malformed line gets an error object and the rest still run; the exit code then
// tells that something was wrong.
int runLines(const Options &options, QTextStream &out)
{
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly))
        return 1;
    bool anyMalformed = false;
    // atEnd() is not reliable on a pipe; an empty read is the end (an empty line still has
    // its newline).
    for (QByteArray line = input.readLine(); !line.isEmpty(); line = input.readLine()) {
        // The newline has to go first, or the carriage return of a "\r\n" ending would not be
        // last. A blank line becomes empty, which isn't JSON, and so gets an error object of its
        // own.
        if (line.endsWith('\n'))
            line.chop(1);
        if (line.endsWith('\r'))
            line.chop(1);
        const Answer answer = answerLine(line, options);
        anyMalformed = anyMalformed || answer.malformed;
        out << answer.line << '\n';
        out.flush();
    }
    return anyMalformed ? 1 : 0;
}

// Options may stand anywhere; "--now=X" and "--now X" both work.
bool readOptions(const QStringList &arguments, Options &options, QString &error)
{
    for (qsizetype index = 0; index < arguments.size(); ++index) {
        const QString &argument = arguments[index];
        // Returns true when the argument is this option, even if its value is missing; the caller
        // must therefore look at `error` after a match. For "--now=X" the value starts at position
        // 5 + 1 = 6. For "--now X" the index moves on, so the main loop doesn't read X as a text.
        const auto value = [&](const QString &name, QString &target) {
            if (argument.startsWith(name + u'=')) {
                target = argument.mid(name.size() + 1);
                return true;
            }
            if (argument != name)
                return false;
            if (index + 1 >= arguments.size()) {
                error = u"%1 needs a value"_s.arg(name);
                return true;
            }
            target = arguments[++index];
            return true;
        };
        if (value(u"--now"_s, options.now) || value(u"--tz"_s, options.zone)) {
            if (!error.isEmpty())
                return false;
        } else if (argument == u"--jsonl") {
            options.jsonl = true;
        } else if (argument == u"--") {
            // Everything after "--" is text, which allows a TEXT that itself starts with two
            // dashes.
            options.texts += arguments.mid(index + 1);
            break;
        } else if (argument.startsWith(u"--")) {
            error = u"unknown option '%1'"_s.arg(argument);
            return false;
        } else {
            // A single leading dash doesn't make an option here, so such an argument is taken as
            // text.
            options.texts.append(argument);
        }
    }
    if (options.jsonl && !options.texts.isEmpty())
        error = u"--jsonl reads its texts from standard input; give no TEXT"_s;
    else if (!options.jsonl && options.texts.size() != 1)
        error = options.texts.isEmpty() ? u"no TEXT given"_s : u"give one TEXT (quote it if it has spaces)"_s;
    return error.isEmpty();
}

} // namespace

int runParse(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    // Handled before readOptions(), which would refuse --help as unknown and take -h as a text.
    if (arguments.contains(u"--help") || arguments.contains(u"-h")) {
        out << usage;
        return 0;
    }
    Options options;
    QString error;
    if (!readOptions(arguments, options, error)) {
        err << "tuvelle-cli parse: " << error << "\n" << usage;
        return 2;
    }
    // Zone and time aren't checked up front in this mode: a bad --tz shows up as an error object
    // on each line that relies on it.
    if (options.jsonl)
        return runLines(options, out);

    const std::optional<Moment> moment = momentFor(options.now, options.zone, error);
    if (!moment) {
        err << "tuvelle-cli parse: " << error << "\n";
        return 2;
    }
    out << deadline(options.texts.first(), *moment).value_or(u"none"_s) << "\n";
    return 0;
}
