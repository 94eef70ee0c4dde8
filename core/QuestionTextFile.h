#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorvia {

/// A plain text file holding question texts, as a clinic types it in any editor: UTF-8 with or
/// without a byte-order mark, CR LF or LF line ends, texts separated by blank lines, or one text
/// a line when the file has exactly as many non-empty lines as there are items. A text may begin
/// with its own item number ("12." "12-" "۱۲)"), which is not part of the text.
class QuestionTextFile {
public:
    /// The texts found in the bytes, in file order; nullopt when the bytes are not UTF-8.
    static std::optional<QStringList> parse(const QByteArray& bytes);

    /// The texts as such a file: UTF-8 with a byte-order mark, CR LF, each text numbered and
    /// followed by a blank line. Blank lines inside a text are dropped, since they would split it.
    static QByteArray compose(const QStringList& texts);
};

} // namespace quorvia
