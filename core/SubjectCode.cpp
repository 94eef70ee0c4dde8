#include "core/SubjectCode.h"

#include "core/Digits.h"

namespace quorvia {

QString normalizeSubjectCode(const QString& typed)
{
    QString code;
    code.reserve(typed.size());
    for (const QChar c : typed) {
        const QChar::Category category = c.category();
        if (category == QChar::Other_Format || category == QChar::Other_Control)
            continue; // shows nothing, yet would make a look-alike code
        code.append(c);
    }
    return toAsciiDigits(code.trimmed());
}

} // namespace quorvia
