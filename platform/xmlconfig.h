// The XML settings store: a document of groups and values bound to one file. Each group is an
// element under the root "CONFIG" and each value an attribute of its group, addressed by a path
// such as "Window/Pos_X" (the elements, then the attribute) relative to the open group.
//
// The store keeps what it does not know: elements, attributes, comments, processing
// instructions and text of the file survive a save in their order. It writes only when a value
// was added or got a different text, and it replaces the file atomically: the new document goes
// to a temporary file in the same directory, which then takes the file's place by a rename, so a
// crash or a full disk leaves either the old file or the new one, never a truncated one. A file
// whose folder takes no new file is written in place (see ReplaceWholeFile).
//
// Only a regular file of at most MaxFileSize bytes is read, and elements nest at most MaxDepth
// levels (the root is level 1); the tree is freed and written without recursion, and the
// written indentation stops growing past a few levels, so no file can exhaust the stack, the
// memory or the disk.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace zorevik {

// Thrown by every operation of XmlConfig that fails; what() says why.
class XmlConfigError : public std::runtime_error {
public:
    explicit XmlConfigError(const std::string &message) : std::runtime_error(message) {}
};

class XmlConfig {
public:
    // The largest file the store reads.
    static constexpr std::size_t MaxFileSize = 1024 * 1024;
    // The deepest nesting of elements a file may have; a deeper one is not well-formed here.
    static constexpr int MaxDepth = 256;

    XmlConfig();
    ~XmlConfig();
    XmlConfig(const XmlConfig &) = delete;
    XmlConfig &operator=(const XmlConfig &) = delete;

    // Binds the store to `fileName` (made absolute now, so a later change of the working
    // directory does not move it) and reads the file when it exists; a missing file gives an
    // empty document with the root "CONFIG". Any earlier document and open groups are dropped.
    //
    // A file that is not well-formed XML (nesting deeper than MaxDepth included) or whose root
    // is not "CONFIG" throws XmlConfigError. The store is bound all the same, to an empty
    // "CONFIG" document; the file itself is left as it is until the next Flush that has
    // something to write replaces it. A file that is there but cannot be read, is no regular
    // file (a directory, a device, a pipe) or is larger than MaxFileSize throws and leaves the
    // store unbound, so that nothing ever replaces settings that could not be read. Nothing here
    // waits for a writer of a pipe.
    void Bind(const QString &fileName);
    bool IsBound() const { return bound_; }
    // The absolute file name, empty while not bound.
    const QString &FileName() const { return fileName_; }

    // Opens a group (a path of elements, "Window" or "A/B") below the open one; values are then
    // addressed relative to it. CloseKey returns to the group opened before.
    void OpenKey(const QString &path);
    void CloseKey();

    // The text of the attribute at `path`, or `defaultValue` when the attribute or one of its
    // elements is missing.
    QString GetString(const QString &path, const QString &defaultValue) const;
    // A decimal integer (an optional sign and digits, within 32 bits); any other text, or a
    // missing attribute, gives `defaultValue`.
    int GetInt(const QString &path, int defaultValue) const;
    // "True" or "False" in any case; any other text, or a missing attribute, gives
    // `defaultValue`.
    bool GetBool(const QString &path, bool defaultValue) const;

    // Writes the attribute at `path`, creating its elements as needed (appended after the
    // existing children, attributes after the existing ones). Notes a change when the attribute
    // was added or its text differs.
    void SetString(const QString &path, const QString &value);
    void SetInt(const QString &path, int value);
    // Written "True" or "False".
    void SetBool(const QString &path, bool value);

    // Whether a value changed since the document was read or last written.
    bool Modified() const { return modified_; }

    // Writes the document to the file when a value changed; otherwise does nothing. Throws
    // XmlConfigError when the store is not bound or the file cannot be written; the file is
    // then as it was and the changes stay pending.
    void Flush();

    // Called by Flush after the new document has been written to the temporary file and before
    // it replaces the file (or, where the file is written in place, once its room is reserved
    // and before its first byte changes). Used by tests to interrupt a save at that point (by
    // throwing).
    void SetBeforeReplaceHook(std::function<void()> hook) { beforeReplace_ = std::move(hook); }

    // The document as Flush writes it (UTF-8, with the XML declaration, indented outside text).
    QByteArray Serialize() const;

    // A node of the document (defined with the store's code).
    struct Node;

private:
    // The element named by the path's element part, relative to the open group; the attribute
    // name is stored in `attribute`. With `create`, missing elements are added.
    Node *Resolve(const QString &path, QString *attribute, bool create) const;
    const QString *FindAttribute(const QString &path) const;

    QString fileName_;
    bool bound_ = false;
    bool modified_ = false;
    QStringList openKeys_;
    std::unique_ptr<Node> document_;  // children: the prolog, the root, what follows it
    Node *root_ = nullptr;
    QString doctype_;
    std::function<void()> beforeReplace_;
};

}  // namespace zorevik
