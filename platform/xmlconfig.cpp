#include "platform/xmlconfig.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <climits>
#include <utility>
#include <vector>

namespace zorevik {

// One node of the document. The document itself is a node of kind Document whose children are
// the prolog, the root element and what follows the root.
//
// The store keeps its own tree rather than a QDomDocument because the DOM holds an element's
// attributes in a hash: it would write them in an order of its own, changing from run to run,
// where the file must keep the order it was read in (and a new file the order of writing).
struct XmlConfig::Node {
    enum class Kind { Document, Element, Text, CData, Comment, Instruction, EntityReference, Doctype };

    Kind kind = Kind::Element;
    QString name;  // element name, instruction target, entity name
    QString text;  // text, comment, instruction data, document type declaration
    std::vector<std::pair<QString, QString>> attributes;  // in document order
    std::vector<std::unique_ptr<Node>> children;

    Node *Append(Kind childKind, QString childName = {}, QString childText = {})
    {
        auto child = std::make_unique<Node>();
        child->kind = childKind;
        child->name = std::move(childName);
        child->text = std::move(childText);
        children.push_back(std::move(child));
        return children.back().get();
    }

    Node *ChildElement(const QString &childName) const
    {
        for (const auto &child : children)
            if (child->kind == Kind::Element && child->name == childName)
                return child.get();
        return nullptr;
    }
};

namespace {

constexpr const char *kRootName = "CONFIG";

std::string Utf8(const QString &text) { return text.toStdString(); }

// Element and attribute names the store writes: a letter or "_", then letters, digits, "_",
// "-" or ".". Anything else would not make a well-formed file.
bool IsPlainName(const QString &name)
{
    if (name.isEmpty())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        const bool ok = c.isLetter() || c == u'_' ||
                        (i > 0 && (c.isDigit() || c == u'-' || c == u'.'));
        if (!ok)
            return false;
    }
    return true;
}

}  // namespace

XmlConfig::XmlConfig() = default;
XmlConfig::~XmlConfig() = default;

namespace {

std::unique_ptr<XmlConfig::Node> EmptyDocument(XmlConfig::Node **root)
{
    auto document = std::make_unique<XmlConfig::Node>();
    document->kind = XmlConfig::Node::Kind::Document;
    *root = document->Append(XmlConfig::Node::Kind::Element, kRootName);
    return document;
}

// Parses `bytes` into a document; throws XmlConfigError when it is not well-formed or its root
// is not "CONFIG".
std::unique_ptr<XmlConfig::Node> ParseDocument(const QByteArray &bytes, XmlConfig::Node **root)
{
    using Kind = XmlConfig::Node::Kind;
    auto document = std::make_unique<XmlConfig::Node>();
    document->kind = Kind::Document;
    *root = nullptr;

    QXmlStreamReader reader(bytes);
    reader.setNamespaceProcessing(false);
    std::vector<XmlConfig::Node *> open{document.get()};
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
            open.back()->Append(Kind::Doctype, {}, reader.text().toString().trimmed());
            break;
        case QXmlStreamReader::StartElement: {
            XmlConfig::Node *element = open.back()->Append(Kind::Element, reader.qualifiedName().toString());
            for (const QXmlStreamAttribute &attribute : reader.attributes())
                if (!attribute.isDefault())
                    element->attributes.emplace_back(attribute.qualifiedName().toString(),
                                                     attribute.value().toString());
            if (open.size() == 1)
                *root = element;
            open.push_back(element);
            break;
        }
        case QXmlStreamReader::EndElement:
            open.pop_back();
            break;
        case QXmlStreamReader::Characters:
            // Whitespace between elements is layout, which the writer makes anew.
            if (reader.isCDATA())
                open.back()->Append(Kind::CData, {}, reader.text().toString());
            else if (!reader.isWhitespace())
                open.back()->Append(Kind::Text, {}, reader.text().toString());
            break;
        case QXmlStreamReader::Comment:
            open.back()->Append(Kind::Comment, {}, reader.text().toString());
            break;
        case QXmlStreamReader::ProcessingInstruction:
            open.back()->Append(Kind::Instruction, reader.processingInstructionTarget().toString(),
                                reader.processingInstructionData().toString());
            break;
        case QXmlStreamReader::EntityReference:
            open.back()->Append(Kind::EntityReference, reader.name().toString());
            break;
        default:
            break;
        }
    }
    if (reader.hasError())
        throw XmlConfigError("not well-formed XML (line " + std::to_string(reader.lineNumber()) +
                             "): " + Utf8(reader.errorString()));
    if (*root == nullptr || (*root)->name != QLatin1String(kRootName))
        throw XmlConfigError("the root element is not " + std::string(kRootName));
    return document;
}

void WriteNode(QXmlStreamWriter &writer, const XmlConfig::Node &node)
{
    using Kind = XmlConfig::Node::Kind;
    switch (node.kind) {
    case Kind::Document:
        for (const auto &child : node.children)
            WriteNode(writer, *child);
        break;
    case Kind::Element:
        if (node.children.empty())
            writer.writeEmptyElement(node.name);
        else
            writer.writeStartElement(node.name);
        for (const auto &[name, value] : node.attributes)
            writer.writeAttribute(name, value);
        if (!node.children.empty()) {
            for (const auto &child : node.children)
                WriteNode(writer, *child);
            writer.writeEndElement();
        }
        break;
    case Kind::Text:
        writer.writeCharacters(node.text);
        break;
    case Kind::CData:
        writer.writeCDATA(node.text);
        break;
    case Kind::Comment:
        writer.writeComment(node.text);
        break;
    case Kind::Instruction:
        writer.writeProcessingInstruction(node.name, node.text);
        break;
    case Kind::EntityReference:
        writer.writeEntityReference(node.name);
        break;
    case Kind::Doctype:
        writer.writeDTD(node.text);
        break;
    }
}

}  // namespace

void XmlConfig::Bind(const QString &fileName)
{
    bound_ = false;
    modified_ = false;
    openKeys_.clear();
    fileName_.clear();
    document_ = EmptyDocument(&root_);
    if (fileName.isEmpty())
        throw XmlConfigError("no file name");
    fileName_ = QFileInfo(fileName).absoluteFilePath();

    const QFileInfo info(fileName_);
    if (!info.exists()) {
        bound_ = true;
        return;
    }
    // A file that is there but cannot be read stays unbound: a save would otherwise replace
    // it, and with it every setting it holds, by a document made of the changes alone.
    if (info.isDir())
        throw XmlConfigError(Utf8(fileName_) + " is a directory");
    QFile file(fileName_);
    if (!file.open(QIODevice::ReadOnly))
        throw XmlConfigError("cannot read " + Utf8(fileName_) + ": " + Utf8(file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw XmlConfigError("cannot read " + Utf8(fileName_) + ": " + Utf8(file.errorString()));
    bound_ = true;

    Node *root = nullptr;
    auto document = ParseDocument(bytes, &root);  // throws, leaving the empty document bound
    document_ = std::move(document);
    root_ = root;
}

void XmlConfig::OpenKey(const QString &path)
{
    for (const QString &name : path.split(u'/', Qt::SkipEmptyParts))
        if (!IsPlainName(name))
            throw XmlConfigError("not a group name: " + Utf8(path));
    openKeys_.append(path);
}

void XmlConfig::CloseKey()
{
    if (!openKeys_.isEmpty())
        openKeys_.removeLast();
}

XmlConfig::Node *XmlConfig::Resolve(const QString &path, QString *attribute, bool create) const
{
    if (!bound_)
        throw XmlConfigError("the settings store is not bound to a file");
    QStringList names;
    for (const QString &key : openKeys_)
        names += key.split(u'/', Qt::SkipEmptyParts);
    names += path.split(u'/', Qt::SkipEmptyParts);
    if (names.isEmpty())
        throw XmlConfigError("no value name in " + Utf8(path));
    for (const QString &name : names)
        if (!IsPlainName(name)) {
            if (create)
                throw XmlConfigError("not a value path: " + Utf8(path));
            return nullptr;
        }

    *attribute = names.takeLast();
    Node *element = root_;
    for (const QString &name : names) {
        Node *child = element->ChildElement(name);
        if (child == nullptr) {
            if (!create)
                return nullptr;
            child = element->Append(Node::Kind::Element, name);
        }
        element = child;
    }
    return element;
}

const QString *XmlConfig::FindAttribute(const QString &path) const
{
    QString attribute;
    const Node *element = Resolve(path, &attribute, false);
    if (element == nullptr)
        return nullptr;
    for (const auto &[name, value] : element->attributes)
        if (name == attribute)
            return &value;
    return nullptr;
}

QString XmlConfig::GetString(const QString &path, const QString &defaultValue) const
{
    const QString *text = FindAttribute(path);
    return text != nullptr ? *text : defaultValue;
}

int XmlConfig::GetInt(const QString &path, int defaultValue) const
{
    const QString *text = FindAttribute(path);
    if (text == nullptr || text->isEmpty())
        return defaultValue;
    qsizetype digits = 0;
    for (qsizetype i = 0; i < text->size(); ++i) {
        const QChar c = (*text)[i];
        if (i == 0 && (c == u'+' || c == u'-'))
            continue;
        if (c < u'0' || c > u'9')
            return defaultValue;
        ++digits;
    }
    bool ok = false;
    const qlonglong value = text->toLongLong(&ok, 10);
    if (digits == 0 || !ok || value < INT_MIN || value > INT_MAX)
        return defaultValue;
    return static_cast<int>(value);
}

bool XmlConfig::GetBool(const QString &path, bool defaultValue) const
{
    const QString *text = FindAttribute(path);
    if (text == nullptr)
        return defaultValue;
    if (text->compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (text->compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    return defaultValue;
}

void XmlConfig::SetString(const QString &path, const QString &value)
{
    QString attribute;
    Node *element = Resolve(path, &attribute, true);
    for (auto &[name, text] : element->attributes)
        if (name == attribute) {
            if (text != value) {
                text = value;
                modified_ = true;
            }
            return;
        }
    element->attributes.emplace_back(attribute, value);
    modified_ = true;
}

void XmlConfig::SetInt(const QString &path, int value) { SetString(path, QString::number(value)); }

void XmlConfig::SetBool(const QString &path, bool value)
{
    SetString(path, value ? QStringLiteral("True") : QStringLiteral("False"));
}

QByteArray XmlConfig::Serialize() const
{
    QByteArray bytes;
    QXmlStreamWriter writer(&bytes);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(2);
    writer.writeStartDocument();
    WriteNode(writer, *document_);
    writer.writeEndDocument();
    if (writer.hasError())
        throw XmlConfigError("the settings contain text that XML cannot hold");
    return bytes;
}

void XmlConfig::Flush()
{
    if (!bound_)
        throw XmlConfigError("the settings store is not bound to a file");
    if (!modified_)
        return;
    const QByteArray bytes = Serialize();

    // The temporary file lives beside the file; without a commit it is removed again.
    QSaveFile file(fileName_);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        throw XmlConfigError("cannot write " + Utf8(fileName_) + ": " + Utf8(file.errorString()));
    if (file.write(bytes) != bytes.size())
        throw XmlConfigError("cannot write " + Utf8(fileName_) + ": " + Utf8(file.errorString()));
    if (beforeReplace_)
        beforeReplace_();
    if (!file.commit())
        throw XmlConfigError("cannot write " + Utf8(fileName_) + ": " + Utf8(file.errorString()));
    modified_ = false;
}

}  // namespace zorevik
