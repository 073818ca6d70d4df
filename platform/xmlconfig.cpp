#include "platform/xmlconfig.h"

#include "platform/wholefile.h"

#include <QFileInfo>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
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

    Node() = default;
    Node(const Node &) = delete;
    Node &operator=(const Node &) = delete;
    // Frees the subtree without recursion: a deep one would otherwise use a stack frame per
    // level.
    ~Node()
    {
        std::vector<std::unique_ptr<Node>> pending = std::move(children);
        while (!pending.empty()) {
            std::unique_ptr<Node> node = std::move(pending.back());
            pending.pop_back();
            for (auto &child : node->children)
                pending.push_back(std::move(child));
            node->children.clear();
        }
    }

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

// Beyond this many levels the written file is no longer indented further, so that its size
// stays proportional to the document's however deep it nests.
constexpr std::size_t kIndentLevels = 16;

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
            // open holds the document and the element's ancestors: its size is the depth.
            if (open.size() > static_cast<std::size_t>(XmlConfig::MaxDepth))
                throw XmlConfigError("not well-formed XML (line " + std::to_string(reader.lineNumber()) +
                                     "): elements nested deeper than " +
                                     std::to_string(XmlConfig::MaxDepth) + " levels");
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

// Whether an element holds text of its own: then whitespace around its children would become
// part of that text, so they are written without layout.
bool HoldsText(const XmlConfig::Node &element)
{
    using Kind = XmlConfig::Node::Kind;
    return std::any_of(element.children.begin(), element.children.end(), [](const auto &child) {
        return child->kind == Kind::Text || child->kind == Kind::CData || child->kind == Kind::EntityReference;
    });
}

// Writes a text node. The writer leaves a carriage return as it is, which the next read would turn
// into a line feed (the end-of-line rule of XML): it goes as a character reference instead.
void WriteText(QXmlStreamWriter &writer, const QString &text)
{
    qsizetype from = 0;
    for (qsizetype cr = text.indexOf(u'\r'); cr >= 0; cr = text.indexOf(u'\r', from)) {
        if (cr > from)
            writer.writeCharacters(text.mid(from, cr - from));
        writer.writeEntityReference(QStringLiteral("#13"));
        from = cr + 1;
    }
    if (from < text.size() || text.isEmpty())
        writer.writeCharacters(text.mid(from));
}

// Writes the document without recursion: each node outside text starts a line of its own,
// indented by two spaces a level up to kIndentLevels levels.
void WriteDocument(QXmlStreamWriter &writer, const XmlConfig::Node &document)
{
    using Kind = XmlConfig::Node::Kind;
    auto newLine = [&writer](std::size_t level) {
        const auto indent = static_cast<qsizetype>(2 * std::min(level, kIndentLevels));
        writer.writeCharacters(QStringLiteral("\n") + QString(indent, u' '));
    };
    struct Open {
        const XmlConfig::Node *node;
        std::size_t next;  // the next child to write
        bool layout;       // its children stand on lines of their own
    };
    std::vector<Open> open{{&document, 0, true}};
    while (!open.empty()) {
        Open &parent = open.back();
        const std::size_t level = open.size() - 1;
        if (parent.next == parent.node->children.size()) {
            if (parent.node->kind == Kind::Element) {
                if (parent.layout)
                    newLine(level - 1);
                writer.writeEndElement();
            }
            open.pop_back();
            continue;
        }
        const XmlConfig::Node &node = *parent.node->children[parent.next++];
        const bool layout = parent.layout;
        if (layout)
            newLine(level);
        switch (node.kind) {
        case Kind::Document:
            break;
        case Kind::Element:
            if (node.children.empty()) {
                writer.writeEmptyElement(node.name);
                for (const auto &[name, value] : node.attributes)
                    writer.writeAttribute(name, value);
            } else {
                writer.writeStartElement(node.name);
                for (const auto &[name, value] : node.attributes)
                    writer.writeAttribute(name, value);
                // May move the entries: `parent` is not used after this.
                open.push_back({&node, 0, layout && !HoldsText(node)});
            }
            break;
        case Kind::Text:
            WriteText(writer, node.text);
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

    // A file that is there but cannot be read (or is no regular file, or is larger than any
    // settings file) stays unbound: a save would otherwise replace it, and with it every
    // setting it holds, by a document made of the changes alone.
    QByteArray bytes;
    WholeFileRead found = WholeFileRead::Missing;
    try {
        found = ReadWholeFile(fileName_, MaxFileSize, &bytes);
    } catch (const WholeFileError &failure) {
        throw XmlConfigError(failure.what());
    }
    bound_ = true;
    if (found == WholeFileRead::Missing)
        return;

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
    writer.writeStartDocument();
    WriteDocument(writer, *document_);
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

    try {
        ReplaceWholeFile(fileName_, bytes, beforeReplace_);
    } catch (const WholeFileError &failure) {
        throw XmlConfigError(failure.what());
    }
    modified_ = false;
}

}  // namespace zorevik
