// The settings store on arbitrary file bytes, read through Bind as the program reads them. Reading
// must never crash, hang or exhaust memory; a file it takes must survive a round trip: what the
// store writes reads back to the same values and writes the same bytes again, and a save of
// changed settings keeps everything of the file the program does not know.
#include "platform/xmlconfig.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {

void Check(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

// The values the program reads and writes (see mainwindow/form/settings.cpp), and a few that no
// program writes.
const char *const kPaths[] = {
    "Location/Place", "Location/Latitude", "Location/Longitude", "Time_Zone/GMT",
    "Sound/Enabled",  "Window/OnTop",      "Window/Compact",     "Window/Pos_X",
    "Window/Pos_Y",   "Window/Scale",      "OldClock/Enabled",   "A/B/C",
    "Unknown",
};

// A private folder for the file of each input, on a memory file system where there is one.
const QString &WorkFile()
{
    static const QString file = [] {
        const QString base = QDir("/dev/shm").exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
        const QString dir = base + "/zorevik-fuzz-xmlconfig-" + QString::number(::getpid());
        QDir().mkpath(dir);
        return dir + "/zorevik.xml";
    }();
    return file;
}

void WriteFile(const QByteArray &bytes)
{
    QFile file(WorkFile());
    Check(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "the work file opens");
    Check(file.write(bytes) == bytes.size(), "the work file takes the input");
}

QByteArray ReadFile()
{
    QFile file(WorkFile());
    Check(file.open(QIODevice::ReadOnly), "the saved file opens");
    return file.readAll();
}

std::map<std::string, std::pair<bool, std::string>> Values(const zorevik::XmlConfig &store)
{
    std::map<std::string, std::pair<bool, std::string>> values;
    for (const char *path : kPaths) {
        const QString missing = QStringLiteral("\x01missing");
        const QString text = store.GetString(path, missing);
        values[path] = {text != missing, text.toStdString()};
        // The typed readers agree with the text.
        const int a = store.GetInt(path, 7), b = store.GetInt(path, -7);
        Check(a == b || (a == 7 && b == -7), "GetInt gives a value or the default");
        if (a == b)
            Check(text.toLongLong() == a, "GetInt gives the number the text says");
    }
    return values;
}

// The parts of a document that are not layout: every token but whitespace between elements,
// with the elements' attributes.
struct Content {
    std::vector<std::string> others;      // texts, CDATA, comments, instructions, entities, DTD
    std::vector<std::string> elements;    // element names in document order
    std::multimap<std::string, std::string> attributes;  // name -> value, of all elements
};

Content ContentOf(const QByteArray &bytes)
{
    Content content;
    QXmlStreamReader reader(bytes);
    reader.setNamespaceProcessing(false);
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            content.elements.push_back(reader.qualifiedName().toString().toStdString());
            for (const QXmlStreamAttribute &a : reader.attributes())
                if (!a.isDefault())
                    content.attributes.emplace(a.qualifiedName().toString().toStdString(),
                                               a.value().toString().toStdString());
            break;
        case QXmlStreamReader::Characters:
            if (reader.isCDATA() || !reader.isWhitespace())
                content.others.push_back((reader.isCDATA() ? "C:" : "T:") + reader.text().toString().toStdString());
            break;
        case QXmlStreamReader::Comment:
            content.others.push_back("!:" + reader.text().toString().toStdString());
            break;
        case QXmlStreamReader::ProcessingInstruction:
            content.others.push_back("?:" + reader.processingInstructionTarget().toString().toStdString() + " " +
                                     reader.processingInstructionData().toString().toStdString());
            break;
        case QXmlStreamReader::EntityReference:
            content.others.push_back("&:" + reader.name().toString().toStdString());
            break;
        default:
            break;
        }
    }
    Check(!reader.hasError(), "what the store wrote is well-formed");
    return content;
}

bool IsSubsequence(const std::vector<std::string> &part, const std::vector<std::string> &whole)
{
    std::size_t i = 0;
    for (const std::string &item : whole)
        if (i < part.size() && part[i] == item)
            ++i;
    return i == part.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    WriteFile(input);

    zorevik::XmlConfig store;
    try {
        store.Bind(WorkFile());
    } catch (const zorevik::XmlConfigError &) {
        // A file it cannot take leaves the store bound to an empty document, which writes.
        Check(store.IsBound(), "a file of at most 1 MB binds even when it is no settings file");
        Check(store.GetString("Window/Pos_X", "x") == "x", "the empty document holds no value");
        Check(!store.Modified(), "nothing changed");
        return 0;
    }
    Check(store.IsBound() && !store.Modified(), "a read file binds unchanged");

    // Written once, the document is a fixed point: it reads back to the same values and writes
    // the same bytes.
    QByteArray first;
    try {
        first = store.Serialize();
    } catch (const zorevik::XmlConfigError &) {
        Check(false, "a document that was read can be written");
    }
    const auto values = Values(store);
    WriteFile(first);
    zorevik::XmlConfig again;
    try {
        again.Bind(WorkFile());
    } catch (const zorevik::XmlConfigError &) {
        Check(false, "what the store wrote reads back");
    }
    Check(Values(again) == values, "the written document holds the same values");
    Check(again.Serialize() == first, "the written document writes the same bytes");

    // A save of the program's settings: values from the tail of the input, some the same as
    // before, some new.
    const std::string tail(input.right(std::min<qsizetype>(input.size(), 24)).constData(),
                           static_cast<std::size_t>(std::min<qsizetype>(input.size(), 24)));
    const int number = tail.empty() ? 0 : static_cast<signed char>(tail[0]) * 1000 + static_cast<int>(size);
    const QString place = QString::fromUtf8(tail.data(), static_cast<qsizetype>(tail.size()));
    bool placeWritable = true;
    try {
        again.SetString("Location/Place", place);
        again.SetString("Location/Latitude", "55.75");
        again.SetString("Time_Zone/GMT", QString::number(number % 13));
        again.SetBool("Sound/Enabled", (number & 1) != 0);
        again.OpenKey("Window");
        again.SetInt("Pos_X", number);
        again.SetInt("Pos_Y", -number);
        again.SetBool("OnTop", true);
        again.CloseKey();
        again.SetString("OldClock/Enabled", "False");
    } catch (const zorevik::XmlConfigError &) {
        Check(false, "the program's values can always be set");
    }
    QByteArray saved;
    try {
        again.Flush();
        saved = ReadFile();
        Check(saved == again.Serialize(), "the file holds what the store writes");
    } catch (const zorevik::XmlConfigError &) {
        // Only a text that XML cannot hold may refuse the save; the file is then unchanged.
        placeWritable = false;
        Check(ReadFile() == first, "a refused save leaves the file as it was");
        Check(again.Modified(), "a refused save keeps its changes pending");
    }
    if (!placeWritable)
        return 0;

    zorevik::XmlConfig reread;
    try {
        reread.Bind(WorkFile());
    } catch (const zorevik::XmlConfigError &) {
        Check(false, "a saved file reads back");
    }
    Check(reread.GetString("Location/Place", "\x01") == place, "the place reads back");
    Check(reread.GetString("Location/Latitude", "") == "55.75", "the latitude reads back");
    Check(reread.GetInt("Time_Zone/GMT", 99) == number % 13, "the zone reads back");
    Check(reread.GetBool("Sound/Enabled", (number & 1) == 0) == ((number & 1) != 0), "the sound reads back");
    Check(reread.GetInt("Window/Pos_X", number + 1) == number, "Pos_X reads back");
    Check(reread.GetInt("Window/Pos_Y", number + 1) == -number, "Pos_Y reads back");
    Check(reread.GetBool("Window/OnTop", false), "OnTop reads back");
    Check(!reread.GetBool("OldClock/Enabled", true), "OldClock reads back");
    for (const char *path : {"Location/Longitude", "Window/Compact", "Window/Scale", "A/B/C", "Unknown"}) {
        const QString before = values.at(path).first ? QString::fromStdString(values.at(path).second) : "\x01";
        Check(reread.GetString(path, "\x01") == before, "a value the save did not touch stays");
    }
    Check(reread.Serialize() == saved, "the saved file writes the same bytes again");

    // What the program does not know survives the save: every text, comment and instruction in
    // order, every element in order, every attribute the save did not write.
    const Content before = ContentOf(first);
    const Content after = ContentOf(saved);
    Check(before.others == after.others, "texts, comments and instructions survive");
    Check(IsSubsequence(before.elements, after.elements), "the elements survive in order");
    static const QStringList written = {"Place", "Latitude", "GMT", "Enabled", "Pos_X", "Pos_Y", "OnTop"};
    for (auto it = before.attributes.begin(); it != before.attributes.end();) {
        const auto range = before.attributes.equal_range(it->first);
        if (!written.contains(QString::fromStdString(it->first))) {
            std::multimap<std::string, std::string> left(range.first, range.second), right;
            const auto r = after.attributes.equal_range(it->first);
            right.insert(r.first, r.second);
            Check(left == right, "the attributes the save did not write survive");
        }
        it = range.second;
    }
    return 0;
}
